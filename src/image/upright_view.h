#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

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

  // Stored rows first .. first + count - 1, in increasing order; row i at rows + i * stride.
  void AddStoredRows(int first, int count, const uint8_t* rows, size_t stride);

  // Turns the view upright; whether every row of it was made.
  bool Finish();

 private:
  Orientation orientation_;
  Bitmap& view_;
  Bitmap storedView_;  // the view as stored, for a photo not stored upright
  std::unique_ptr<StreamingAreaResampler> resampler_;
};

}  // namespace framix::image
