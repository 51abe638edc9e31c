// The frame editor's keyboard changes at the photo's edges and with odd proportions, and
// what a drag leaves of the photo rectangle (the whole drags are in tests/app).
#include "crop/frame_editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "geometry/rect_mapping.h"

namespace framix {
namespace {

using Photo = geometry::PhotoRectangle;

constexpr geometry::PixelSize kPhoto{400, 300};

geometry::ViewTransform ZoomOne() {
  geometry::ViewTransform t;
  t.Zoom = 1;
  t.ViewWidth = 400;
  t.ViewHeight = 300;
  return t;
}

RequestedProportion Locked(double width, double height) {
  return {width, height, true};
}

TEST(FrameEditorKeys, EdgesOfThePhotoAndOddProportions) {
  const geometry::ViewTransform t = ZoomOne();
  struct Case {
    const char* name;
    Photo start;
    std::function<bool(FrameEditor&)> act;
    bool changed;
    Photo end;
  } const cases[] = {
      {"fractional edges go to the pixels a save cuts, then move",
       {10.4, 20.6, 109.5, 119.5},
       [&](FrameEditor& e) { return e.Nudge(3, 0, t, kPhoto); },
       true,
       {13, 21, 113, 120}},
      {"a right edge past the photo (above zoom 1) comes onto it, and stays",
       {300, 10, 399.5, 50},
       [&](FrameEditor& e) { return e.Nudge(1, 0, t, kPhoto); },
       true,
       {300, 10, 399, 50}},
      {"at the left edge a move left goes nowhere, never right",
       {0.4, 0, 50, 50},
       [&](FrameEditor& e) { return e.Nudge(-5, -5, t, kPhoto); },
       true,
       {0, 0, 50, 50}},
      {"already on whole pixels at the edge: no change",
       {0, 0, 50, 50},
       [&](FrameEditor& e) { return e.Nudge(-1, 0, t, kPhoto); },
       false,
       {0, 0, 50, 50}},
      {"no frame of 1 : 1000 fits above the bottom: the edge stays",
       {0, 290, 10, 299},
       [&](FrameEditor& e) { return e.MoveEdge(FrameEdge::Right, 1, Locked(1, 1000), t, kPhoto); },
       false,
       {0, 290, 10, 299}},
      {"a tall proportion frames one centred column",
       {0, 0, 0, 0},
       [&](FrameEditor& e) { return e.FrameWholePhoto(Locked(0.00001, 1000000), t, kPhoto); },
       true,
       {199, 0, 199, 299}},
      {"a wide one a centred row",
       {0, 0, 0, 0},
       [&](FrameEditor& e) { return e.FrameWholePhoto(Locked(1000000, 0.00001), t, kPhoto); },
       true,
       {0, 149, 399, 149}},
  };
  for (const Case& c : cases) {
    FrameEditor e;
    e.Frame = {geometry::PhotoRectToView(c.start, t), c.start, true};
    EXPECT_EQ(c.act(e), c.changed) << c.name;
    EXPECT_EQ(e.Frame.PhotoRect, c.end) << c.name;
    EXPECT_EQ(e.Frame.ViewRect, geometry::PhotoRectToView(c.end, t)) << c.name;
  }
}

TEST(FrameEditorDrag, TheReleaseTakesThePhotoRectangleOnlyFromAFrameThatMoved) {
  geometry::ViewTransform t = ZoomOne();
  t.Zoom = 0.47;  // the view rectangle is rounded: (10.4 ..) comes back as (10.64 ..)
  FrameEditor e;
  const Photo start{10.4, 20.6, 109.5, 119.5};
  e.Frame = {geometry::PhotoRectToView(start, t), start, true};

  e.Press(t, kPhoto, false, 28, 33);  // inside, away from the handles
  EXPECT_EQ(e.PhotoRectNow(t, kPhoto), start);
  e.Release(t, kPhoto);
  EXPECT_EQ(e.Frame.PhotoRect, start) << "a click inside moves nothing";

  // A new frame drawn up and to the left: ordered while it is drawn, as the release orders it.
  e.Press(t, kPhoto, false, 100, 100);
  e.Move(20, 30, {});
  const Photo drawing = e.PhotoRectNow(t, kPhoto);
  EXPECT_LT(drawing.Left, drawing.Right);
  EXPECT_LT(drawing.Top, drawing.Bottom);
  e.Release(t, kPhoto);
  EXPECT_EQ(e.Frame.PhotoRect, drawing);

  EXPECT_FALSE(e.CancelDrag()) << "no drag to cancel";
  e.Press(t, kPhoto, false, 200, 10);
  e.Move(250, 60, {});
  EXPECT_TRUE(e.CancelDrag());
  EXPECT_FALSE(e.Dragging());
  EXPECT_EQ(e.Frame.PhotoRect, drawing);
  EXPECT_EQ(e.Frame.ViewRect, geometry::PhotoRectToView(drawing, t));
}

}  // namespace
}  // namespace framix
