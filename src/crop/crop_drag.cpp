#include "crop/crop_drag.h"

#include <utility>

#include "geometry/rect_mapping.h"

namespace framix {
namespace {

// The lower bound first, then the upper one, which wins when the bounds cross: how a drag
// step holds the moving corner.
int32_t Limit(int64_t v, int32_t lo, int32_t hi) {
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return static_cast<int32_t>(v);
}

// One bound or the other, the lower one first: how a press places a new frame's first
// corner. The two differ only where the bounds cross, on a photo thinner than a view pixel.
int32_t LimitPress(int32_t v, int32_t lo, int32_t hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

}  // namespace

void CropDrag::Press(CropFrame& frame, const geometry::ViewTransform& view,
                     geometry::PixelSize photo, bool locked, int32_t X, int32_t Y,
                     int handleReach) {
  Bounds = CropBoundsFor(view, photo);
  LastX = X;
  LastY = Y;
  ButtonHeld = true;
  if (frame.Exists) {
    const PressHit hit = HitTestPress(frame.ViewRect, locked, X, Y, handleReach);
    if (hit.Handle != FrameHandle::None) {
      ActiveHandle = hit.Handle;
      GrabDX = hit.GrabDX;
      GrabDY = hit.GrabDY;
      return;
    }
    if (ActiveHandle != FrameHandle::None || PointInRectInclusive(frame.ViewRect, X, Y)) return;
  }
  frame.Exists = true;
  DrawingNew = true;
  frame.ViewRect.Left = LimitPress(X, Bounds.MinX, Bounds.MaxX);
  frame.ViewRect.Top = LimitPress(Y, Bounds.MinY, Bounds.MaxY);
}

void CropDrag::Step(CropFrame::ViewRectangle& r, int32_t X, int32_t Y,
                    const RequestedProportion& p) {
  if (!ButtonHeld) return;
  if (ActiveHandle != FrameHandle::None) {
    Resize(r, X, Y, p);
  } else if (DrawingNew) {
    Draw(r, X, Y, p);
  } else {
    Move(r, X, Y);
  }
}

void CropDrag::Resize(CropFrame::ViewRectangle& r, int32_t X, int32_t Y,
                      const RequestedProportion& p) {
  const int32_t x = Limit(int64_t{X} - GrabDX, Bounds.MinX, Bounds.MaxX);
  const int32_t y = Limit(int64_t{Y} - GrabDY, Bounds.MinY, Bounds.MaxY);
  // Anchor, corner written, pointer; the frame's values as they stand before the call.
  auto fit = [&](int32_t ax, int32_t ay, int32_t& ox, int32_t& oy, int32_t px, int32_t py) {
    FitCornerToProportion(ax, ay, ox, oy, px, py, p.Width, p.Height, p.Locked);
  };
  switch (ActiveHandle) {
    case FrameHandle::TopLeft:
      fit(r.Right, r.Bottom, r.Left, r.Top, x, y);
      break;
    case FrameHandle::TopRight:
      fit(r.Left, r.Bottom, r.Right, r.Top, x, y);
      break;
    case FrameHandle::BottomRight:
      fit(r.Left, r.Top, r.Right, r.Bottom, x, y);
      break;
    case FrameHandle::BottomLeft:
      fit(r.Right, r.Top, r.Left, r.Bottom, x, y);
      break;
    case FrameHandle::TopMiddle:
      fit(r.Right, r.Bottom, r.Left, r.Top, r.Left, y);
      break;
    case FrameHandle::RightMiddle:
      fit(r.Left, r.Top, r.Right, r.Bottom, x, r.Bottom);
      break;
    case FrameHandle::BottomMiddle:
      fit(r.Left, r.Top, r.Right, r.Bottom, r.Right, y);
      break;
    case FrameHandle::LeftMiddle:
      fit(r.Right, r.Bottom, r.Left, r.Top, x, r.Top);
      break;
    case FrameHandle::None:
      break;
  }
}

void CropDrag::Draw(CropFrame::ViewRectangle& r, int32_t X, int32_t Y,
                    const RequestedProportion& p) {
  const int32_t x = Limit(X, Bounds.MinX, Bounds.MaxX);
  const int32_t y = Limit(Y, Bounds.MinY, Bounds.MaxY);
  FitCornerToProportion(r.Left, r.Top, r.Right, r.Bottom, x, y, p.Width, p.Height, p.Locked);
}

void CropDrag::Move(CropFrame::ViewRectangle& r, int32_t X, int32_t Y) {
  int64_t dx = int64_t{X} - LastX, dy = int64_t{Y} - LastY;
  if (r.Left + dx < Bounds.MinX) {
    dx = int64_t{Bounds.MinX} - r.Left;
  } else if (r.Right + dx > Bounds.MaxX) {
    dx = int64_t{Bounds.MaxX} - r.Right;
  }
  if (r.Top + dy < Bounds.MinY) {
    dy = int64_t{Bounds.MinY} - r.Top;
  } else if (r.Bottom + dy > Bounds.MaxY) {
    dy = int64_t{Bounds.MaxY} - r.Bottom;
  }
  // The reference advances by what the frame moved, not by what the pointer did, so a
  // frame stopped at an edge follows as soon as the pointer turns back.
  LastX = static_cast<int32_t>(LastX + dx);
  LastY = static_cast<int32_t>(LastY + dy);
  r.Left = static_cast<int32_t>(r.Left + dx);
  r.Right = static_cast<int32_t>(r.Right + dx);
  r.Top = static_cast<int32_t>(r.Top + dy);
  r.Bottom = static_cast<int32_t>(r.Bottom + dy);
}

void CropDrag::Release(CropFrame& frame, const geometry::ViewTransform& view,
                       geometry::PixelSize photo) {
  auto& r = frame.ViewRect;
  if (DrawingNew || ActiveHandle != FrameHandle::None) {
    if (r.Right < r.Left) std::swap(r.Left, r.Right);
    if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
  }
  End();
  if (frame.Exists) frame.PhotoRect = geometry::ViewRectToPhoto(r, view, photo);
}

void CropDrag::End() {
  ButtonHeld = false;
  DrawingNew = false;
  ActiveHandle = FrameHandle::None;
}

}  // namespace framix
