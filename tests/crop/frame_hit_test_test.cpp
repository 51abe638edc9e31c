#include "crop/frame_hit_test.h"

#include <gtest/gtest.h>

#include <set>

namespace framix {
namespace {

using H = FrameHandle;
using ui::Cursor;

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
  for (const Case& c : cases) {
    EXPECT_EQ(HandlePoint(c.r, c.handle), c.at)
        << "handle " << static_cast<int>(c.handle) << " of " << c.r.Left << "," << c.r.Top << ","
        << c.r.Right << "," << c.r.Bottom;
  }
}

// Frame (100, 100)-(300, 200): handle points at the corners, top middle (200, 100),
// right middle (300, 150).
TEST(FrameHitTest, ZonesReachSixPixelsAndTheFrameIncludesItsEdges) {
  const CropFrame f = Frame(100, 100, 300, 200);
  struct Case {
    int x, y;
    bool locked;
    PressHit hit;
    Cursor cursor;
  } const cases[] = {
      {94, 94, true, {H::TopLeft, -6, -6}, Cursor::SizeNWSE},
      {106, 106, true, {H::TopLeft, 6, 6}, Cursor::SizeNWSE},
      {93, 100, true, {H::None, 0, 0}, Cursor::Default},
      {107, 107, true, {H::None, 0, 0}, Cursor::SizeAll},
      {104, 103, true, {H::TopLeft, 4, 3}, Cursor::SizeNWSE},
      {306, 94, true, {H::TopRight, 6, -6}, Cursor::SizeNESW},
      {307, 94, true, {H::None, 0, 0}, Cursor::Default},
      {296, 207, true, {H::None, 0, 0}, Cursor::Default},
      {294, 206, true, {H::BottomRight, -6, 6}, Cursor::SizeNWSE},
      {100, 206, true, {H::BottomLeft, 0, 6}, Cursor::SizeNESW},
      {300, 150, true, {H::None, 0, 0}, Cursor::SizeAll},  // right edge is inside
      {200, 200, true, {H::None, 0, 0}, Cursor::SizeAll},  // bottom edge is inside
      {301, 150, true, {H::None, 0, 0}, Cursor::Default},
      {200, 201, true, {H::None, 0, 0}, Cursor::Default},
      {300, 150, false, {H::RightMiddle, 0, 0}, Cursor::SizeWE},
      {305, 156, false, {H::RightMiddle, 5, 0}, Cursor::SizeWE},  // only the x offset
      {203, 96, false, {H::TopMiddle, 0, -4}, Cursor::SizeNS},    // only the y offset
      {194, 206, false, {H::BottomMiddle, 0, 6}, Cursor::SizeNS},
      {93, 150, false, {H::None, 0, 0}, Cursor::Default},
      {94, 144, false, {H::LeftMiddle, -6, 0}, Cursor::SizeWE},
  };
  for (const Case& c : cases) {
    const PressHit hit = HitTestPress(f.ViewRect, c.locked, c.x, c.y);
    EXPECT_EQ(hit.Handle, c.hit.Handle) << c.x << "," << c.y << " locked " << c.locked;
    EXPECT_EQ(hit.GrabDX, c.hit.GrabDX) << c.x << "," << c.y;
    EXPECT_EQ(hit.GrabDY, c.hit.GrabDY) << c.x << "," << c.y;
    EXPECT_EQ(HoverCursor(f, c.locked, c.x, c.y), c.cursor) << c.x << "," << c.y;
  }
}

TEST(FrameHitTest, OverlappingZonesPressTakesTheLaterHandleCursorTheFirstMatch) {
  struct Case {
    const char* name;
    CropFrame f;
    bool locked;
    int x, y;
    H pressed;
    Cursor cursor;
  } const cases[] = {
      // 8 pixels wide: the top corners' zones overlap in columns 102..106.
      {"top edge in the middle", Frame(100, 100, 108, 140), true, 104, 100, H::TopRight,
       Cursor::SizeNWSE},
      {"bottom edge in the middle", Frame(100, 100, 108, 140), true, 104, 140, H::BottomLeft,
       Cursor::SizeNWSE},
      // 10 x 10, unlocked: top-left, top middle and left middle all reach (100, 100).
      {"corner of a tiny frame", Frame(100, 100, 110, 110), false, 100, 100, H::LeftMiddle,
       Cursor::SizeNS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTestPress(c.f.ViewRect, c.locked, c.x, c.y).Handle, c.pressed) << c.name;
    EXPECT_EQ(HoverCursor(c.f, c.locked, c.x, c.y), c.cursor) << c.name;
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
        EXPECT_LE(static_cast<int>(h), 4) << x << "," << y;
        const Cursor c = HoverCursor(f, true, x, y);
        EXPECT_NE(c, Cursor::SizeNS) << x << "," << y;
        EXPECT_NE(c, Cursor::SizeWE) << x << "," << y;
        unlockedHandles.insert(HitTestPress(f.ViewRect, false, x, y).Handle);
      }
    }
    // Unlocked, the big frame offers every handle; the check above is not vacuous.
    if (f.ViewRect.Right == 300) {
      EXPECT_EQ(unlockedHandles.size(), 9u);
    }
  }
}

TEST(FrameHitTest, NoFrameShowsTheDefaultCursor) {
  CropFrame f = Frame(100, 100, 300, 200);
  f.Exists = false;
  EXPECT_EQ(HoverCursor(f, false, 150, 150), Cursor::Default);
  EXPECT_EQ(HoverCursor(f, false, 100, 100), Cursor::Default);
}

}  // namespace
}  // namespace framix
