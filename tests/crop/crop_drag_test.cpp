// The drag's own rules, on a view at the zoom the photographer's 3640 x 2400 photo fits at
// (20.88 %): a press is no drag until the pointer leaves its zone, and a move never changes
// the frame's size, whatever the view's rounding.
#include "crop/crop_drag.h"

#include <gtest/gtest.h>

#include "geometry/rect_printers.h"

#include <utility>

#include "geometry/rect_mapping.h"
#include "geometry/view_transforms.h"

namespace framix {
namespace {

constexpr geometry::PixelSize kPhoto{3640, 2400};

geometry::ViewTransform FitZoom() {
  geometry::ViewTransform t;
  t.Zoom = 0.2088;
  t.ViewWidth = 760;
  t.ViewHeight = 501;
  t.ViewOffsetX = 3;
  return t;
}

CropFrame FrameOn(const geometry::PixelRect& pixels, const geometry::ViewTransform& t) {
  return {geometry::PhotoRectToView(pixels.InPhoto(), t), pixels.InPhoto(), true};
}

TEST(CropDrag, APressIsNoDragUntilThePointerLeavesItsZone) {
  const geometry::ViewTransform t = FitZoom();
  const CropFrame frame = FrameOn({479, 283, 2395, 1360}, t);
  const RequestedProportion free{};
  struct Case {
    const char* name;
    int pressX, pressY;
  } const cases[] = {
      {"outside the frame", 700, 400},
      {"inside it", 200, 150},
      {"on its bottom-right handle", geometry::PhotoRectToView(frame.PhotoRect, t).Right,
       geometry::PhotoRectToView(frame.PhotoRect, t).Bottom},
  };
  for (const Case& c : cases) {
    CropDrag drag;
    drag.Press(frame, t, kPhoto, /*locked=*/false, c.pressX, c.pressY);
    for (const auto& [dx, dy] : {std::pair{2, 0}, {0, -2}, {-2, 2}, {1, 1}})
      EXPECT_FALSE(drag.Step(c.pressX + dx, c.pressY + dy, free)) << c.name;
    EXPECT_FALSE(drag.Started) << c.name;
    EXPECT_TRUE(drag.Step(c.pressX + 3, c.pressY, free)) << c.name;
    // Once it is a drag, the pointer may come back: the frame follows it there.
    EXPECT_TRUE(drag.Step(c.pressX + 1, c.pressY, free)) << c.name;
  }
}

TEST(CropDrag, AMoveKeepsTheSizeAndTheGrabbedPointUnderThePointer) {
  const geometry::ViewTransform t = FitZoom();
  const geometry::PixelRect start{479, 283, 2395, 1360};
  CropDrag drag;
  drag.Press(FrameOn(start, t), t, kPhoto, /*locked=*/true, 200, 150);
  struct Step {
    const char* name;
    int x, y;
    int64_t left, top;
  } const steps[] = {
      {"right and down", 213, 157, 479 + 62, 283 + 34},  // Round(13 / 0.2088) = 62
      {"to the left edge and beyond", -300, 150, 0, 283},
      {"back, short of the point held at the edge", 99, 150, 0, 283},  // 200 - 479 x 0.2088
      {"past it: follows", 110, 150, 479 - 431, 283},                  // Round(-90 / 0.2088)
      {"to the bottom and beyond", 110, 900, 48, 2400 - 1078},
      {"to the right edge", 2000, 900, 3640 - 1917, 2400 - 1078},
  };
  for (const Step& s : steps) {
    const auto r = drag.Step(s.x, s.y, {});
    ASSERT_TRUE(r) << s.name;
    EXPECT_EQ(r->Left, s.left) << s.name;
    EXPECT_EQ(r->Top, s.top) << s.name;
    EXPECT_EQ(r->Width(), start.Width()) << s.name;
    EXPECT_EQ(r->Height(), start.Height()) << s.name;
  }
}

// Alt held: a handle resizes about the frame's centre at the press, as far as the nearer
// side has room on the photo. At zoom 1 on a 400 x 300 photo.
TEST(CropDrag, AltResizesAboutTheCentre) {
  const geometry::ViewTransform t = geometry::testing::AtZoomOne(400, 300);
  const geometry::PixelSize photo{400, 300};
  struct Case {
    const char* name;
    geometry::PixelRect start;
    int pressX, pressY, toX, toY;
    RequestedProportion proportion;
    geometry::PixelRect end;
  } const cases[] = {
      // 20 right and 10 down from the corner: 40 wider and 20 higher about (149.5, 124.5).
      {"a corner, free", {100, 100, 199, 149}, 199, 149, 219, 159, {}, {80, 90, 219, 159}},
      {"the top-left corner goes the same way out",
       {100, 100, 199, 149},
       100,
       100,
       80,
       90,
       {},
       {80, 90, 219, 159}},
      {"a corner, locked 2 : 1, off the proportion: covered",
       {100, 100, 199, 149},
       199,
       149,
       229,
       159,
       {2, 1, true},
       {70, 85, 229, 164}},
      {"an edge's middle moves both sides",
       {100, 100, 199, 149},
       199,
       124,
       209,
       124,
       {},
       {90, 100, 209, 149}},
      {"past the centre the frame grows again, mirrored",
       {100, 100, 199, 149},
       199,
       149,
       99,
       149,
       {},
       {99, 100, 200, 149}},
      {"the nearer photo edge stops both sides",
       {10, 100, 109, 149},
       109,
       149,
       209,
       149,
       {},
       {0, 100, 119, 149}},
      {"locked at the edge: the largest frame of the proportion with room",
       {10, 100, 109, 149},
       109,
       149,
       209,
       199,
       {2, 1, true},
       {0, 95, 119, 154}},
  };
  for (const Case& c : cases) {
    CropDrag drag;
    drag.Press(FrameOn(c.start, t), t, photo, c.proportion.Locked, c.pressX, c.pressY);
    ASSERT_NE(drag.ActiveHandle, FrameHandle::None) << c.name;
    const auto r = drag.Step(c.toX, c.toY, c.proportion, /*aboutCentre=*/true);
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(*r, c.end) << c.name;
  }
}

}  // namespace
}  // namespace framix
