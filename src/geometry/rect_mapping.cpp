/*
 * Maps photo rectangles to paint-box pixels through ViewTransform's rounding. The frame's variant
 * also clamps each edge between the view pixels of the photo's first and last pixels.
 */
#include "geometry/rect_mapping.h"

#include <algorithm>

#include "format/number_format.h"

namespace framix::geometry {

ViewRectangle PhotoRectToView(const PhotoRectangle& r, const ViewTransform& t) {
  return {t.PhotoToBoxX(r.Left), t.PhotoToBoxY(r.Top), t.PhotoToBoxX(r.Right),
          t.PhotoToBoxY(r.Bottom)};
}

ViewRectangle FrameRectToView(const PhotoRectangle& r, const ViewTransform& t, PixelSize photo) {
  using format::Round;
  // The view columns and rows of the photo's first and last pixels.
  const int64_t minX = Round(t.ViewOffsetX - t.ViewLeft * t.Zoom);
  const int64_t minY = Round(t.ViewOffsetY - t.ViewTop * t.Zoom);
  // With zoom 0.5, offset 0 and a photo 100 pixels wide, maxX is Round(49) = 49, while column 99
  // maps to Round(49.5) = 50, so the clamp takes it back. The max keeps the bounds in order for
  // std::clamp.
  const int64_t maxX =
      std::max(minX, Round((photo.Width - t.ViewLeft) * t.Zoom - 1 + t.ViewOffsetX));
  const int64_t maxY =
      std::max(minY, Round((photo.Height - t.ViewTop) * t.Zoom - 1 + t.ViewOffsetY));
  const ViewRectangle v = PhotoRectToView(r, t);
  auto x = [&](int32_t e) { return static_cast<int32_t>(std::clamp<int64_t>(e, minX, maxX)); };
  auto y = [&](int32_t e) { return static_cast<int32_t>(std::clamp<int64_t>(e, minY, maxY)); };
  return {x(v.Left), y(v.Top), x(v.Right), y(v.Bottom)};
}

}  // namespace framix::geometry
