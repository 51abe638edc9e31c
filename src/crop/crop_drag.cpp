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
                                                  const RequestedProportion& p, bool aboutCentre) {
  if (!ButtonHeld) return std::nullopt;
  if (!Started) {
    if (std::llabs(int64_t{X} - pressX_) <= dragThreshold_ &&
        std::llabs(int64_t{Y} - pressY_) <= dragThreshold_) {
      return std::nullopt;
    }
    Started = true;
  }
  if (ActiveHandle != FrameHandle::None)
    return aboutCentre ? ResizeAboutCentre(X, Y, p) : Resize(X, Y, p);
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

geometry::PixelRect CropDrag::ResizeAboutCentre(int32_t X, int32_t Y,
                                                const RequestedProportion& p) const {
  const double dx = (int64_t{X} - pressX_) / view_.Zoom;
  const double dy = (int64_t{Y} - pressY_) / view_.Zoom;
  const geometry::PixelRect& a = atPress_;
  // Twice the centre, in pixel edges: it stays whole between two pixels.
  const int64_t centreX2 = a.Left + a.Right + 1, centreY2 = a.Top + a.Bottom + 1;
  // A side reaching out to the grabbed pixel on one side of the centre and as far on the
  // other: the pixel's outer edge is |2 x + 1 - centre2| / 2 from the centre.
  auto across = [](int64_t pixel, int64_t centre2) {
    return std::llabs(2 * pixel + 1 - centre2) + 1;
  };
  int64_t width = a.Width(), height = a.Height();
  const FrameHandle h = ActiveHandle;
  const bool corner = h == FrameHandle::TopLeft || h == FrameHandle::TopRight ||
                      h == FrameHandle::BottomRight || h == FrameHandle::BottomLeft;
  const bool left =
      h == FrameHandle::TopLeft || h == FrameHandle::BottomLeft || h == FrameHandle::LeftMiddle;
  const bool top =
      h == FrameHandle::TopLeft || h == FrameHandle::TopRight || h == FrameHandle::TopMiddle;
  if (corner || h == FrameHandle::LeftMiddle || h == FrameHandle::RightMiddle)
    width = across(PixelX(static_cast<double>(left ? a.Left : a.Right) + dx), centreX2);
  if (corner || h == FrameHandle::TopMiddle || h == FrameHandle::BottomMiddle)
    height = across(PixelY(static_cast<double>(top ? a.Top : a.Bottom) + dy), centreY2);
  // The most each side can have about that centre on the photo.
  const int64_t roomX = std::max<int64_t>(1, std::min(centreX2, 2 * photo_.Width - centreX2));
  const int64_t roomY = std::max<int64_t>(1, std::min(centreY2, 2 * photo_.Height - centreY2));
  FrameSides sides{std::min(width, roomX), std::min(height, roomY)};
  if (corner && p.Holds()) {
    const FrameSides wanted = Covering(width, height, p);
    sides = LargestWithin(std::min(wanted.Width, roomX), std::min(wanted.Height, roomY), p);
  }
  // Where the parities differ, half a pixel towards the top left.
  const int64_t l = (centreX2 - sides.Width) / 2, t = (centreY2 - sides.Height) / 2;
  return {l, t, l + sides.Width - 1, t + sides.Height - 1};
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
