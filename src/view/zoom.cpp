#include "view/zoom.h"

#include <algorithm>

#include "format/number_format.h"

namespace framix::view {

using format::Round;

void FitToBox(geometry::ViewTransform& t, int photoWidth, int photoHeight, int boxWidth,
              int boxHeight) {
  const double w = photoWidth, h = photoHeight;
  if (static_cast<double>(boxWidth) / boxHeight > w / h) {
    t.ViewHeight = boxHeight;
    t.ViewWidth = static_cast<int32_t>(std::max<int64_t>(1, Round(w / h * boxHeight)));
    t.Zoom = t.ViewWidth / w;
    // The zoom comes from the rounded width, which lets the height overshoot the box by
    // a pixel. For a photo only a few pixels wide the rounding (and the one-pixel minimum)
    // would multiply the zoom instead: there the height, which bounds the fit, decides.
    if (Round(h * t.Zoom) > boxHeight + 1) t.Zoom = boxHeight / h;
  } else {
    t.ViewWidth = boxWidth;
    t.ViewHeight = static_cast<int32_t>(std::max<int64_t>(1, Round(h / w * boxWidth)));
    t.Zoom = t.ViewWidth / w;
  }
  t.ViewLeft = 0;
  t.ViewTop = 0;
  t.ViewCenterX = w / 2;
  t.ViewCenterY = h / 2;
}

void SizeViewForBox(geometry::ViewTransform& t, int photoWidth, int photoHeight, int boxWidth,
                    int boxHeight) {
  const double scaledWidth = photoWidth * t.Zoom, scaledHeight = photoHeight * t.Zoom;
  t.ViewWidth = boxWidth > scaledWidth
                    ? static_cast<int32_t>(std::max<int64_t>(1, Round(scaledWidth)))
                    : boxWidth;
  t.ViewHeight = boxHeight > scaledHeight
                     ? static_cast<int32_t>(std::max<int64_t>(1, Round(scaledHeight)))
                     : boxHeight;
}

void CenterViewInBox(geometry::ViewTransform& t, int boxWidth, int boxHeight) {
  t.ViewOffsetX = boxWidth > t.ViewWidth ? (boxWidth - t.ViewWidth) / 2 : 0;
  t.ViewOffsetY = boxHeight > t.ViewHeight ? (boxHeight - t.ViewHeight) / 2 : 0;
}

bool ClampVisibleRegion(double photoExtent, int viewExtent, double zoom, double& center,
                        double& origin) {
  const double visible = viewExtent / zoom;
  if (viewExtent < Round(photoExtent * zoom)) {
    if (visible / 2 > center) center = visible / 2;
    if (photoExtent - visible / 2 < center) center = photoExtent - visible / 2;
    origin = center - visible / 2;
    return true;
  }
  center = photoExtent / 2;
  origin = center - visible / 2;
  return false;
}

std::optional<double> NextZoomLevel(double zoom, int direction) {
  // Typed percentages come back through decimal text, a last bit away from the level.
  constexpr double kSameLevel = 1e-9;
  if (direction > 0) {
    for (const double level : ZoomLevels)
      if (level > zoom * (1 + kSameLevel)) return level;
  } else {
    for (auto it = ZoomLevels.rbegin(); it != ZoomLevels.rend(); ++it)
      if (*it < zoom * (1 - kSameLevel)) return *it;
  }
  return std::nullopt;
}

SliderPlacement SliderPlacementFor(double zoom) {
  for (int i = 0; i < static_cast<int>(ZoomLevels.size()); ++i) {
    if (zoom > ZoomLevels[i]) continue;
    if (zoom == ZoomLevels[i]) return {2 * i, 2};
    return {std::max(0, 2 * i - 1), 1};
  }
  return {kZoomSliderMax, 2};
}

bool OutsideZoomLevels(double zoom) {
  return zoom > kMaxZoom || zoom < kMinZoom;
}

}  // namespace framix::view
