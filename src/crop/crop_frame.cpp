/*
 * Turns a frame's fractional photo rectangle into the whole, ordered pixel rectangle a save cuts,
 * each edge kept on the photo.
 */
#include "crop/crop_frame.h"

#include <algorithm>
#include <utility>

#include "format/number_format.h"

namespace framix {

geometry::PixelRect FramePixels(const geometry::PhotoRectangle& r, geometry::PixelSize photo) {
  geometry::PixelRect p{format::Round(r.Left), format::Round(r.Top), format::Round(r.Right),
                        format::Round(r.Bottom)};
  // Edges are ordered before clamping, so a frame drawn right to left or bottom up still gives
  // Left <= Right.
  if (p.Right < p.Left) std::swap(p.Left, p.Right);
  if (p.Bottom < p.Top) std::swap(p.Top, p.Bottom);
  const int64_t lastX = photo.Width - 1, lastY = photo.Height - 1;
  p.Left = std::clamp<int64_t>(p.Left, 0, lastX);
  p.Right = std::clamp<int64_t>(p.Right, 0, lastX);
  p.Top = std::clamp<int64_t>(p.Top, 0, lastY);
  p.Bottom = std::clamp<int64_t>(p.Bottom, 0, lastY);
  return p;
}

}  // namespace framix
