#pragma once

#include <memory>
#include <vector>

#include "image/bitmap.h"
#include "image/orientation.h"
#include "image/resample.h"

namespace framix::image {

// The fitted view of a photo averaged from its rows as the decoder hands them out, for a
// photo stored in any orientation. The upright view is the stored view turned: area
// averages are exact, so averaging the stored rows over the stored rectangle and turning
// the small result gives byte for byte what AreaResample makes of the upright photo. A
// photo stored upright is averaged straight from its rows, as StreamingAreaResampler does.
class StreamingUprightView {
 public:
  // Whether the view of uprightRect at dst's size can be made this way (it shrinks both
  // ways).
  static bool Supports(const SourceRect& uprightRect, int viewWidth, int viewHeight) {
    return StreamingAreaResampler::Supports(uprightRect, viewWidth, viewHeight);
  }

  // view is sized by the caller, upright; the stored photo is storedWidth x storedHeight.
  StreamingUprightView(SourceRect uprightRect, Orientation o, int storedWidth, int storedHeight,
                       Bitmap& view);

  // Stored rows first .. first + count - 1 are in place in the upright photo whose pixels
  // and stride are given (read through these, never through the bitmap, which a failing
  // decode may empty meanwhile).
  void AddStoredRows(const uint8_t* upright, size_t uprightStride, int first, int count);

  // Turns the view upright; whether every row of it was made.
  bool Finish();

 private:
  Orientation orientation_;
  int storedWidth_, storedHeight_;
  Bitmap& view_;
  Bitmap storedView_;  // the view as stored, for a photo not stored upright
  std::unique_ptr<StreamingAreaResampler> resampler_;
  std::vector<uint8_t> rows_;  // stored rows read back from the upright photo
};

}  // namespace framix::image
