#pragma once

#include <cstdint>
#include <vector>

#include "crop/crop_frame.h"

namespace framix {

// The handle grabbed at a press; the numbers are what a drag dispatches on.
enum class FrameHandle : int32_t {
  None = 0,  // the interior, or outside the frame
  TopLeft = 1,
  TopRight = 2,
  BottomRight = 3,
  BottomLeft = 4,
  TopMiddle = 5,
  RightMiddle = 6,
  BottomMiddle = 7,
  LeftMiddle = 8,
};

struct ViewPoint {
  int64_t X = 0, Y = 0;
  friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

// Where a handle sits on the frame as it stands (not reordered). The top and bottom
// middles are measured from opposite ends, so for an odd width they are one column apart;
// the half extents are 16-bit, as the overlay draws them.
ViewPoint HandlePoint(const CropFrame::ViewRectangle& r, FrameHandle handle);

// The handles the frame has, in the order they are drawn: the four corners, then, unless
// the proportion is locked, the four edge middles, placed on the frame put in order.
std::vector<ViewPoint> HandlePoints(const CropFrame::ViewRectangle& r, bool locked);

// A rectangle that includes its right column and bottom row, unlike the system's PtInRect.
struct InclusiveRect {
  int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
bool PointInRectInclusive(const InclusiveRect& r, int64_t X, int64_t Y);
bool PointInRectInclusive(const CropFrame::ViewRectangle& r, int64_t X, int64_t Y);

// The square around a handle point in which a press takes the handle: reach pixels every
// way, 13 x 13 at 96 DPI (the window scales the reach to its DPI).
inline constexpr int kHandleReach = 6;
bool InHandleZone(const CropFrame::ViewRectangle& r, FrameHandle handle, int64_t X, int64_t Y,
                  int reach = kHandleReach);

// What a press at (X, Y) takes: a handle, with the pointer's offset from the handle point
// (along the edge's normal only, for a middle handle), or none. The edge middles exist only
// while the proportions are not locked. Where zones overlap, the later handle wins.
struct PressHit {
  FrameHandle Handle = FrameHandle::None;
  int32_t GrabDX = 0, GrabDY = 0;
};
PressHit HitTestPress(const CropFrame::ViewRectangle& r, bool locked, int32_t X, int32_t Y,
                      int reach = kHandleReach);

// What the pointer offers while no button is held, for the window to show as its cursor:
// a resize along one axis (the edge middles) or a diagonal (the corners), a move, or
// nothing. Its order differs from the press test's (middles first, then the corners by
// diagonal), so in a frame smaller than the zones it can name another handle than the one
// a press would take.
enum class HoverAction : uint8_t { None, ResizeNS, ResizeWE, ResizeNWSE, ResizeNESW, Move };
HoverAction HoverAt(const CropFrame& frame, bool locked, int32_t X, int32_t Y,
                    int reach = kHandleReach);

}  // namespace framix
