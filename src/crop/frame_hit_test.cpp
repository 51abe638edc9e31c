/*
 * Finds where the crop frame's handles sit in view pixels and what a press or a hovering pointer
 * takes. HandlePoint places each handle from the frame's edges. HandlePoints lists them for
 * drawing. InHandleZone tests the square of reach pixels around one. HitTestPress and HoverAt walk
 * the handles in their own orders and return the pressed handle with its grab offset, or the
 * cursor's action. While the proportion is locked, only the four corners count.
 */
#include "crop/frame_hit_test.h"

#include <cstdlib>
#include <utility>

#include "format/number_format.h"

namespace framix {
namespace {

// Half the distance between two edges in either order, rounded. For example, 10 and 16 give 3.
uint16_t HalfExtent(int32_t a, int32_t b) {
  return static_cast<uint16_t>(format::Round(std::llabs(int64_t{a} - b) / 2.0));
}

// Corners come first, so the locked case can stop at the first middle handle.
constexpr FrameHandle kPressOrder[] = {
    FrameHandle::TopLeft,      FrameHandle::TopRight,   FrameHandle::BottomRight,
    FrameHandle::BottomLeft,   FrameHandle::TopMiddle,  FrameHandle::RightMiddle,
    FrameHandle::BottomMiddle, FrameHandle::LeftMiddle,
};

// Relies on the four middle handles having the largest enumerator values (5 to 8).
bool IsMiddle(FrameHandle h) {
  return h >= FrameHandle::TopMiddle;
}

}  // namespace

ViewPoint HandlePoint(const CropFrame::ViewRectangle& r, FrameHandle handle) {
  switch (handle) {
    case FrameHandle::TopLeft:
      return {r.Left, r.Top};
    case FrameHandle::TopRight:
      return {r.Right, r.Top};
    case FrameHandle::BottomRight:
      return {r.Right, r.Bottom};
    case FrameHandle::BottomLeft:
      return {r.Left, r.Bottom};
    case FrameHandle::TopMiddle:
      // For Left 10 and Right 16, both middles land on x 13. With an odd width the top one counts
      // from Left and the bottom one from Right, so they can end up one column apart.
      return {int64_t{r.Left} + HalfExtent(r.Left, r.Right), r.Top};
    case FrameHandle::RightMiddle:
      return {r.Right, int64_t{r.Top} + HalfExtent(r.Top, r.Bottom)};
    case FrameHandle::BottomMiddle:
      return {int64_t{r.Right} - HalfExtent(r.Left, r.Right), r.Bottom};
    case FrameHandle::LeftMiddle:
      return {r.Left, int64_t{r.Bottom} - HalfExtent(r.Top, r.Bottom)};
    case FrameHandle::None:
      break;
  }
  return {};
}

std::vector<ViewPoint> HandlePoints(const CropFrame::ViewRectangle& r, bool locked) {
  CropFrame::ViewRectangle ordered = r;
  // HandlePoint does not reorder the rectangle, so a frame dragged inside out is flipped here
  // before its handles are drawn.
  if (ordered.Right < ordered.Left) std::swap(ordered.Left, ordered.Right);
  if (ordered.Bottom < ordered.Top) std::swap(ordered.Top, ordered.Bottom);
  std::vector<ViewPoint> points;
  for (const FrameHandle h : {FrameHandle::TopLeft, FrameHandle::TopRight, FrameHandle::BottomRight,
                              FrameHandle::BottomLeft})
    points.push_back(HandlePoint(ordered, h));
  if (locked) return points;
  for (const FrameHandle h : {FrameHandle::TopMiddle, FrameHandle::RightMiddle,
                              FrameHandle::BottomMiddle, FrameHandle::LeftMiddle})
    points.push_back(HandlePoint(ordered, h));
  return points;
}

bool PointInRectInclusive(const InclusiveRect& r, int64_t X, int64_t Y) {
  return r.Left <= X && X <= r.Right && r.Top <= Y && Y <= r.Bottom;
}

bool PointInRectInclusive(const CropFrame::ViewRectangle& r, int64_t X, int64_t Y) {
  return PointInRectInclusive(InclusiveRect{r.Left, r.Top, r.Right, r.Bottom}, X, Y);
}

bool InHandleZone(const CropFrame::ViewRectangle& r, FrameHandle handle, int64_t X, int64_t Y,
                  int reach) {
  const ViewPoint p = HandlePoint(r, handle);
  return PointInRectInclusive(InclusiveRect{p.X - reach, p.Y - reach, p.X + reach, p.Y + reach}, X,
                              Y);
}

PressHit HitTestPress(const CropFrame::ViewRectangle& r, bool locked, int32_t X, int32_t Y,
                      int reach) {
  PressHit hit;
  // No break on a hit: each later zone that holds the point overwrites the earlier one.
  for (const FrameHandle h : kPressOrder) {
    if (locked && IsMiddle(h)) break;
    if (!InHandleZone(r, h, X, Y, reach)) continue;
    const ViewPoint p = HandlePoint(r, h);
    const bool vertical = h == FrameHandle::TopMiddle || h == FrameHandle::BottomMiddle;
    const bool horizontal = h == FrameHandle::RightMiddle || h == FrameHandle::LeftMiddle;
    // A middle handle moves one edge only, so only the offset across that edge counts.
    hit = {h, vertical ? 0 : static_cast<int32_t>(X - p.X),
           horizontal ? 0 : static_cast<int32_t>(Y - p.Y)};
  }
  return hit;
}

HoverAction HoverAt(const CropFrame& frame, bool locked, int32_t X, int32_t Y, int reach) {
  if (!frame.Exists) return HoverAction::None;
  const auto& r = frame.ViewRect;
  auto in = [&](FrameHandle h) { return InHandleZone(r, h, X, Y, reach); };
  // The middles are tested before the corners, unlike the press order.
  if (!locked && (in(FrameHandle::TopMiddle) || in(FrameHandle::BottomMiddle)))
    return HoverAction::ResizeNS;
  if (!locked && (in(FrameHandle::RightMiddle) || in(FrameHandle::LeftMiddle)))
    return HoverAction::ResizeWE;
  if (in(FrameHandle::TopLeft) || in(FrameHandle::BottomRight)) return HoverAction::ResizeNWSE;
  if (in(FrameHandle::TopRight) || in(FrameHandle::BottomLeft)) return HoverAction::ResizeNESW;
  // Reached only outside every handle zone.
  if (PointInRectInclusive(r, X, Y)) return HoverAction::Move;
  return HoverAction::None;
}

}  // namespace framix
