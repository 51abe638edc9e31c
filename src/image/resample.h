#pragma once

#include <cstdint>
#include <memory>

#include "image/bitmap.h"

namespace framix::image {

// A rectangle of source pixels: origin and size. It may reach past the bitmap's edges
// (view and frame coordinates are rounded): pixels outside repeat the nearest edge pixel.
struct SourceRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const SourceRect&, const SourceRect&) = default;
};

// Stretches rect of src (Bgr24 or Pal8) onto the whole of dst, which the caller has sized
// (Bgr24, at most 65535 pixels each way). The stand-in for GDI's HALFTONE StretchBlt:
// - an axis that shrinks averages the source area each destination pixel covers, edge
//   pixels weighted by the fraction covered; the result is the exact average, rounded
//   half up;
// - an axis that enlarges or keeps its size shows each source pixel as a block: the
//   destination pixel d takes source pixel floor((d + 0.5) * source / destination).
// The axes are independent, so one may shrink while the other enlarges. A rect of zero
// width or height counts as one pixel. Costs one pass over the covered source rows, so a
// zoomed-in view costs the view's size, not the photo's.
// Throws std::invalid_argument for an empty src, a dst that is not Bgr24, or a rect
// wider or taller than 2^24 pixels.
void AreaResample(const Bitmap& src, SourceRect rect, Bitmap& dst);

// AreaResample fed one source row at a time, as a decoder finishes them, so a photo is
// averaged into its view while its rows are still in the cache instead of in a second
// pass over memory. The result is byte for byte AreaResample's. Only for a Bgr24 source
// that shrinks both ways (Supports), which is what fitting a photo into a window asks.
class StreamingAreaResampler {
 public:
  static bool Supports(const SourceRect& rect, int dstWidth, int dstHeight);

  // dst is sized by the caller; the source is srcWidth x srcHeight.
  StreamingAreaResampler(SourceRect rect, int srcWidth, int srcHeight, Bitmap& dst);
  ~StreamingAreaResampler();
  StreamingAreaResampler(const StreamingAreaResampler&) = delete;
  StreamingAreaResampler& operator=(const StreamingAreaResampler&) = delete;

  // Source rows y, y + 1, ... in increasing order, each srcWidth Bgr24 pixels.
  void AddRow(int y, const uint8_t* row);
  // Every destination row has been written.
  bool Complete() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace framix::image
