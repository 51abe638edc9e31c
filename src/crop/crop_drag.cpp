#include "crop/crop_drag.h"

#include <algorithm>
#include <cstdlib>

#include "format/number_format.h"

namespace framix {

void CropDrag::Press(const CropFrame& frame, const geometry::ViewTransform& view,
                     geometry::PixelSize photo, bool locked, int32_t X, int32_t Y, int handleReach,
                     int dragThreshold) {
  view_ = view;
  photo_ = photo;
  pressX_ = X;
  pressY_ = Y;
  dragThreshold_ = dragThreshold;
  ButtonHeld = true;
  Started = false;
  DrawingNew = false;
  ActiveHandle = FrameHandle::None;
  if (frame.Exists) {
    atPress_ = FramePixels(frame.PhotoRect, photo);
    const PressHit hit = HitTestPress(frame.ViewRect, locked, X, Y, handleReach);
    if (hit.Handle != FrameHandle::None) {
      ActiveHandle = hit.Handle;
      return;
    }
    if (PointInRectInclusive(frame.ViewRect, X, Y)) return;
  }
  DrawingNew = true;
  const int64_t x = PixelX(view.BoxToPhotoX(X)), y = PixelY(view.BoxToPhotoY(Y));
  atPress_ = {x, y, x, y};
}

int64_t CropDrag::PixelX(double photoX) const {
  return std::clamp<int64_t>(format::Round(photoX), 0, photo_.Width - 1);
}

int64_t CropDrag::PixelY(double photoY) const {
  return std::clamp<int64_t>(format::Round(photoY), 0, photo_.Height - 1);
}

std::optional<geometry::PixelRect> CropDrag::Step(int32_t X, int32_t Y,
                                                  const RequestedProportion& p) {
  if (!ButtonHeld) return std::nullopt;
  if (!Started) {
    if (std::llabs(int64_t{X} - pressX_) <= dragThreshold_ &&
        std::llabs(int64_t{Y} - pressY_) <= dragThreshold_) {
      return std::nullopt;
    }
    Started = true;
  }
  if (ActiveHandle != FrameHandle::None) return Resize(X, Y, p);
  if (DrawingNew) {
    return FitCornerToProportion(atPress_.Left, atPress_.Top, PixelX(view_.BoxToPhotoX(X)),
                                 PixelY(view_.BoxToPhotoY(Y)), p, photo_);
  }
  return Move(X, Y);
}

geometry::PixelRect CropDrag::Resize(int32_t X, int32_t Y, const RequestedProportion& p) const {
  // The grabbed corner or edge goes as far as the pointer has gone since the press, from
  // where it was: a press beside a handle does not make it jump to the pointer.
  const double dx = (int64_t{X} - pressX_) / view_.Zoom;
  const double dy = (int64_t{Y} - pressY_) / view_.Zoom;
  const geometry::PixelRect& a = atPress_;
  auto x = [&](int64_t edge) { return PixelX(static_cast<double>(edge) + dx); };
  auto y = [&](int64_t edge) { return PixelY(static_cast<double>(edge) + dy); };
  // A corner against the opposite one; an edge middle moves its edge alone, and may pass the
  // opposite edge.
  switch (ActiveHandle) {
    case FrameHandle::TopLeft:
      return FitCornerToProportion(a.Right, a.Bottom, x(a.Left), y(a.Top), p, photo_);
    case FrameHandle::TopRight:
      return FitCornerToProportion(a.Left, a.Bottom, x(a.Right), y(a.Top), p, photo_);
    case FrameHandle::BottomRight:
      return FitCornerToProportion(a.Left, a.Top, x(a.Right), y(a.Bottom), p, photo_);
    case FrameHandle::BottomLeft:
      return FitCornerToProportion(a.Right, a.Top, x(a.Left), y(a.Bottom), p, photo_);
    case FrameHandle::TopMiddle: {
      const int64_t top = y(a.Top);
      return {a.Left, std::min(top, a.Bottom), a.Right, std::max(top, a.Bottom)};
    }
    case FrameHandle::RightMiddle: {
      const int64_t right = x(a.Right);
      return {std::min(a.Left, right), a.Top, std::max(a.Left, right), a.Bottom};
    }
    case FrameHandle::BottomMiddle: {
      const int64_t bottom = y(a.Bottom);
      return {a.Left, std::min(a.Top, bottom), a.Right, std::max(a.Top, bottom)};
    }
    case FrameHandle::LeftMiddle: {
      const int64_t left = x(a.Left);
      return {std::min(left, a.Right), a.Top, std::max(left, a.Right), a.Bottom};
    }
    case FrameHandle::None:
      break;
  }
  return a;
}

geometry::PixelRect CropDrag::Move(int32_t X, int32_t Y) const {
  // The point grabbed stays under the pointer as far as the photo lets the frame go: held at
  // an edge, the frame follows again as soon as the pointer is back at that point.
  const geometry::PixelRect& a = atPress_;
  auto place = [&](int32_t pointer, int32_t press, int64_t start, int64_t size, int extent) {
    return std::clamp<int64_t>(start + format::Round((int64_t{pointer} - press) / view_.Zoom), 0,
                               extent - size);
  };
  const int64_t left = place(X, pressX_, a.Left, a.Width(), photo_.Width);
  const int64_t top = place(Y, pressY_, a.Top, a.Height(), photo_.Height);
  return {left, top, left + a.Width() - 1, top + a.Height() - 1};
}

void CropDrag::End() {
  ButtonHeld = false;
  DrawingNew = false;
  ActiveHandle = FrameHandle::None;
  Started = false;
}

}  // namespace framix
