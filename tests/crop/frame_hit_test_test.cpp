/*
 * Tests the crop frame's hit testing. HandlePoint places the eight handles on a view rectangle.
 * HitTestPress picks the handle a press grabs and the press's offset from that handle's point.
 * HoverAt picks the cursor action for a point. Each test walks a table and prints the failing
 * point, pinning down the six-pixel zones, the locked mode and how overlapping zones resolve.
 */
#include "crop/frame_hit_test.h"

#include <gtest/gtest.h>

#include <set>

namespace framix {
namespace {

using H = FrameHandle;
using A = HoverAction;

// Builds a CropFrame from four view edges, with the second member value-initialised and the last
// one true; HitTestPress reads only its view rectangle.
CropFrame Frame(int32_t l, int32_t t, int32_t r, int32_t b) {
  return {{l, t, r, b}, {}, true};
}

TEST(FrameHitTest, HandlePointsMeasureTheMiddlesFromOppositeEnds) {
  struct Case {
    CropFrame::ViewRectangle r;
    H handle;
    ViewPoint at;
  } const cases[] = {
      {{0, 0, 5, 9}, H::TopMiddle, {2, 0}},  // hw = Round(2.5) = 2
      {{0, 0, 5, 9}, H::BottomMiddle, {3, 9}},
      {{0, 0, 5, 9}, H::RightMiddle, {5, 4}},  // hh = Round(4.5) = 4
      {{0, 0, 5, 9}, H::LeftMiddle, {0, 5}},
      {{0, 0, 7, 9}, H::TopMiddle, {4, 0}},  // Round(3.5) = 4
      {{10, 20, 30, 40}, H::BottomLeft, {10, 40}},
      {{30, 40, 10, 20}, H::TopMiddle, {40, 40}},    // inverted: from Left towards the right
      {{0, 0, 140000, 0}, H::TopMiddle, {4464, 0}},  // 70000 held in 16 bits
  };
  // Top and left middles add the rounded half side to Left or Top, while bottom and right middles
  // subtract it from Right or Bottom. With an odd side and ties to even, the two middles differ:
  // on a width of 5 the top middle sits at x 2 and the bottom middle at x 3.
  for (const Case& c : cases) {
    EXPECT_EQ(HandlePoint(c.r, c.handle), c.at)
        << "handle " << static_cast<int>(c.handle) << " of " << c.r.Left << "," << c.r.Top << ","
        << c.r.Right << "," << c.r.Bottom;
  }
}

// Frame (100, 100)-(300, 200): handle points at the corners, top middle (200, 100),
// right middle (300, 150).
TEST(FrameHitTest, ZonesReachSixPixelsAndTheFrameIncludesItsEdges) {
  // A zone is a square: a point counts when it is within six pixels of a handle point along both
  // axes, so (94, 94) reaches the top left corner and (93, 100) misses it. Beyond the zones, any
  // point inside the frame hovers as Move.
  const CropFrame f = Frame(100, 100, 300, 200);
  struct Case {
    int x, y;
    bool locked;
    PressHit hit;
    HoverAction hover;
  } const cases[] = {
      {94, 94, true, {H::TopLeft, -6, -6}, A::ResizeNWSE},
      {106, 106, true, {H::TopLeft, 6, 6}, A::ResizeNWSE},
      {93, 100, true, {H::None, 0, 0}, A::None},
      {107, 107, true, {H::None, 0, 0}, A::Move},
      {104, 103, true, {H::TopLeft, 4, 3}, A::ResizeNWSE},
      {306, 94, true, {H::TopRight, 6, -6}, A::ResizeNESW},
      {307, 94, true, {H::None, 0, 0}, A::None},
      {296, 207, true, {H::None, 0, 0}, A::None},
      {294, 206, true, {H::BottomRight, -6, 6}, A::ResizeNWSE},
      {100, 206, true, {H::BottomLeft, 0, 6}, A::ResizeNESW},
      {300, 150, true, {H::None, 0, 0}, A::Move},  // right edge is inside
      {200, 200, true, {H::None, 0, 0}, A::Move},  // bottom edge is inside
      {301, 150, true, {H::None, 0, 0}, A::None},
      {200, 201, true, {H::None, 0, 0}, A::None},
      {300, 150, false, {H::RightMiddle, 0, 0}, A::ResizeWE},
      {305, 156, false, {H::RightMiddle, 5, 0}, A::ResizeWE},  // only the x offset
      {203, 96, false, {H::TopMiddle, 0, -4}, A::ResizeNS},    // only the y offset
      {194, 206, false, {H::BottomMiddle, 0, 6}, A::ResizeNS},
      {93, 150, false, {H::None, 0, 0}, A::None},
      {94, 144, false, {H::LeftMiddle, -6, 0}, A::ResizeWE},
  };
  for (const Case& c : cases) {
    // GrabDX and GrabDY are the pointer minus the handle point. A middle handle keeps only the
    // offset across its edge, so (305, 156) against the right middle at (300, 150) gives 5 and 0.
    const PressHit hit = HitTestPress(f.ViewRect, c.locked, c.x, c.y);
    EXPECT_EQ(hit.Handle, c.hit.Handle) << c.x << "," << c.y << " locked " << c.locked;
    EXPECT_EQ(hit.GrabDX, c.hit.GrabDX) << c.x << "," << c.y;
    EXPECT_EQ(hit.GrabDY, c.hit.GrabDY) << c.x << "," << c.y;
    EXPECT_EQ(HoverAt(f, c.locked, c.x, c.y), c.hover) << c.x << "," << c.y;
  }
}

TEST(FrameHitTest, OverlappingZonesPressTakesTheLaterHandleCursorTheFirstMatch) {
  struct Case {
    const char* name;
    CropFrame f;
    bool locked;
    int x, y;
    H pressed;
    HoverAction hover;
  } const cases[] = {
      // 8 pixels wide: the top corners' zones overlap in columns 102..106.
      {"top edge in the middle", Frame(100, 100, 108, 140), true, 104, 100, H::TopRight,
       A::ResizeNWSE},
      {"bottom edge in the middle", Frame(100, 100, 108, 140), true, 104, 140, H::BottomLeft,
       A::ResizeNWSE},
      // 10 x 10, unlocked: top-left, top middle and left middle all reach (100, 100).
      {"corner of a tiny frame", Frame(100, 100, 110, 110), false, 100, 100, H::LeftMiddle,
       A::ResizeNS},
  };
  // Where zones overlap, a press resolves to the last handle tested that reaches the point and the
  // cursor to the first, so the two can disagree. On the 8-pixel frame, (104, 100) presses the top
  // right corner yet shows the top left's diagonal.
  for (const Case& c : cases) {
    EXPECT_EQ(HitTestPress(c.f.ViewRect, c.locked, c.x, c.y).Handle, c.pressed) << c.name;
    EXPECT_EQ(HoverAt(c.f, c.locked, c.x, c.y), c.hover) << c.name;
  }
}

TEST(FrameHitTest, LockedNeverYieldsMiddleHandlesOrSingleArrows) {
  const CropFrame frames[] = {Frame(100, 100, 300, 200), Frame(100, 100, 108, 140),
                              Frame(100, 100, 101, 101), Frame(100, 100, 100, 100)};
  for (const CropFrame& f : frames) {
    std::set<H> unlockedHandles;
    for (int y = 80; y <= 220; ++y) {
      for (int x = 80; x <= 320; ++x) {
        const H h = HitTestPress(f.ViewRect, true, x, y).Handle;
        // This bound relies on None and the four corners being the handle values up to 4, so any
        // middle handle from a locked press fails here.
        EXPECT_LE(static_cast<int>(h), 4) << x << "," << y;
        const HoverAction c = HoverAt(f, true, x, y);
        EXPECT_NE(c, A::ResizeNS) << x << "," << y;
        EXPECT_NE(c, A::ResizeWE) << x << "," << y;
        unlockedHandles.insert(HitTestPress(f.ViewRect, false, x, y).Handle);
      }
    }
    // Unlocked, the big frame offers every handle; the check above is not vacuous.
    if (f.ViewRect.Right == 300) {
      // Nine is None plus all eight handles.
      EXPECT_EQ(unlockedHandles.size(), 9u);
    }
  }
}

TEST(FrameHitTest, NoFrameOffersNothing) {
  CropFrame f = Frame(100, 100, 300, 200);
  f.Exists = false;
  // With Exists cleared, HoverAt offers nothing, neither Move inside the rectangle nor a resize on
  // its corner.
  EXPECT_EQ(HoverAt(f, false, 150, 150), A::None);
  EXPECT_EQ(HoverAt(f, false, 100, 100), A::None);
}

}  // namespace
}  // namespace framix
