#pragma once

#include "image/bitmap.h"

namespace framix::image {

// A rectangle of source pixels: origin and size. It may reach past the bitmap's edges
// (view and frame coordinates are rounded): pixels outside repeat the nearest edge pixel.
struct SourceRect {
  int x = 0, y = 0, width = 0, height = 0;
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

}  // namespace framix::image
