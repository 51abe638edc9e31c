// The frame editor's keyboard changes at the photo's edges and with odd proportions, and
// what a drag leaves of the photo rectangle (the whole drags are in tests/app).
#include "crop/frame_editor.h"

#include <gtest/gtest.h>

#include "geometry/rect_printers.h"

#include <functional>
#include <optional>
#include <utility>

#include "geometry/rect_mapping.h"
#include "geometry/view_transforms.h"

namespace framix {
namespace {

using Photo = geometry::PhotoRectangle;

// Every test here uses this 400 x 300 photo, so pixel edges run 0 to 399 across and 0 to 299 down.
constexpr geometry::PixelSize kPhoto{400, 300};

geometry::ViewTransform ZoomOne() {
  return geometry::testing::AtZoomOne(400, 300);
}

// The two numbers are a ratio, not a size; true makes the editor keep it.
RequestedProportion Locked(double width, double height) {
  return {width, height, true};
}

TEST(FrameEditorKeys, EdgesOfThePhotoAndOddProportions) {
  const geometry::ViewTransform t = ZoomOne();
  // Worked example for the first case: 10.4, 20.6, 109.5, 119.5 become pixels 10, 21, 110, 120
  // with halves to even, then three to the right gives 13, 21, 113, 120.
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
    // The frame is set directly, with its view rectangle derived from the photo rectangle so the
    // two agree before the action.
    e.Frame = {geometry::PhotoRectToView(c.start, t), c.start, true};
    EXPECT_EQ(c.act(e), c.changed) << c.name;
    EXPECT_EQ(e.Frame.PhotoRect, c.end) << c.name;
    // After each action the view rectangle must again follow from the photo rectangle.
    EXPECT_EQ(e.Frame.ViewRect, geometry::PhotoRectToView(c.end, t)) << c.name;
  }
}

TEST(FrameEditorFit, AChangedProportionTakesTheLargestFrameInsideThePlacedOneAboutItsCentre) {
  const geometry::ViewTransform t = ZoomOne();
  // Worked example: 200 x 200 at (100, 50) as 16 : 9 is 200 wide and 112.5 rounded to 112 high;
  // about centre y 150 that runs from 94 to 94 + 112 - 1 = 205.
  struct Case {
    const char* name;
    Photo start;
    RequestedProportion proportion;
    bool changed;
    Photo end;
  } const cases[] = {
      {"a frame of the proportion stays",
       {100, 100, 259, 189},
       Locked(16, 9),
       false,
       {100, 100, 259, 189}},
      {"200 x 200 as 16 : 9: 200 x 112 (Round(112.5)) around (200, 150)",
       {100, 50, 299, 249},
       Locked(16, 9),
       true,
       {100, 94, 299, 205}},
      {"at the photo's corner", {0, 0, 99, 99}, Locked(2, 1), true, {0, 25, 99, 74}},
      {"fractional edges start from the pixels a save cuts",
       {99.6, 49.5, 299.4, 249.4},
       Locked(16, 9),
       true,
       {100, 94, 299, 205}},
      {"unlocked: the frame stays",
       {100, 50, 299, 249},
       {16, 9, false},
       false,
       {100, 50, 299, 249}},
      {"a zero gives no proportion", {100, 50, 299, 249}, Locked(0, 9), false, {100, 50, 299, 249}},
      {"so wide a proportion leaves one row of the frame",
       {100, 100, 199, 199},
       Locked(1000000, 0.00001),
       true,
       {100, 149, 199, 149}},
  };
  for (const Case& c : cases) {
    FrameEditor e;
    e.Frame = {geometry::PhotoRectToView(c.start, t), c.start, true};
    EXPECT_EQ(e.FitToProportion(c.proportion, t, kPhoto), c.changed) << c.name;
    EXPECT_EQ(e.Frame.PhotoRect, c.end) << c.name;
    EXPECT_EQ(e.Frame.ViewRect, geometry::PhotoRectToView(c.end, t)) << c.name;
  }

  // Fits start from the frame the user left, not from one another.
  FrameEditor e;
  // Six fits in a row, each started from this 200 x 200 frame, must end with the same rectangle as
  // a single 16 : 9 fit.
  const Photo start{100, 50, 299, 249};
  e.Frame = {geometry::PhotoRectToView(start, t), start, true};
  for (const double width : {1.0, 10.0, 100.0, 1000.0})
    e.FitToProportion(Locked(width, 1), t, kPhoto);
  e.FitToProportion(Locked(9, 16), t, kPhoto);
  e.FitToProportion(Locked(16, 9), t, kPhoto);
  EXPECT_EQ(e.Frame.PhotoRect, (Photo{100, 94, 299, 205}));

  // A default editor has no frame, so there is nothing to fit.
  EXPECT_FALSE(FrameEditor{}.FitToProportion(Locked(1, 1), t, kPhoto)) << "no frame";
  e.Press(t, kPhoto, true, 200, 150);
  // A press starts the drag even before any move, and a fit during it reports no change.
  EXPECT_FALSE(e.FitToProportion(Locked(1, 1), t, kPhoto)) << "a drag fits its own steps";
}

TEST(FrameEditorDrag, AClickChangesNothingAndEscapePutsTheFrameBack) {
  geometry::ViewTransform t = ZoomOne();
  t.Zoom = 0.47;  // the view rounds: photo column 10 is view column 5 (4.7)
  FrameEditor e;
  const Photo start{10, 21, 110, 120};
  e.Frame = {geometry::PhotoRectToView(start, t), start, true};

  // A press inside the frame and one outside both end as clicks, because each move stays within
  // the press point's zone.
  for (const auto& [x, y] : {std::pair{28, 33}, {150, 120}}) {  // inside, outside
    e.Press(t, kPhoto, false, x, y);
    EXPECT_FALSE(e.Move(x + 1, y - 2, {})) << "within the press point's zone";
    e.Release();
    EXPECT_EQ(e.Frame.PhotoRect, start) << x;
    EXPECT_FALSE(e.Dragging());
  }

  // A new frame drawn up and to the left is in order while it is drawn, in whole pixels.
  e.Press(t, kPhoto, false, 100, 100);
  // From (100, 100) to (20, 30) the corners are swapped into order; 100 / 0.47 = 212.77 rounds to
  // 213 and 30 / 0.47 = 63.8 to 64.
  EXPECT_TRUE(e.Move(20, 30, {}));
  EXPECT_EQ(e.Frame.PhotoRect, (Photo{43, 64, 213, 213}));  // Round(20 / 0.47) = 43 ...
  EXPECT_EQ(e.Frame.ViewRect, geometry::PhotoRectToView(e.Frame.PhotoRect, t));
  e.Release();
  const Photo drawn = e.Frame.PhotoRect;

  // CancelDrag returns true only while a drag is in progress, and puts back the frame from before
  // the press.
  EXPECT_FALSE(e.CancelDrag()) << "no drag to cancel";
  e.Press(t, kPhoto, false, 200, 10);
  e.Move(250, 60, {});
  EXPECT_NE(e.Frame.PhotoRect, drawn);
  EXPECT_TRUE(e.CancelDrag());
  EXPECT_FALSE(e.Dragging());
  EXPECT_EQ(e.Frame.PhotoRect, drawn);
  EXPECT_EQ(e.Frame.ViewRect, geometry::PhotoRectToView(drawn, t));
}

TEST(FrameEditorNumbers, ATypedFrameIsCutToThePhotoThenMovedOntoIt) {
  const geometry::ViewTransform t = ZoomOne();
  // Worked example: a typed 300-wide frame at 300 is moved left to 100..399; 800 x 450 locked 16 :
  // 9 shrinks to the largest 16 : 9 on the photo, 400 x 225.
  struct Case {
    const char* name;
    geometry::PixelRect typed;
    RequestedProportion proportion;
    std::optional<Photo> end;  // none: refused, the frame as it was
  } const cases[] = {
      {"inside, free", {10, 20, 109, 69}, {16, 9, false}, Photo{10, 20, 109, 69}},
      {"past the right edge: moved left",
       {300, 0, 599, 99},
       {16, 9, false},
       Photo{100, 0, 399, 99}},
      {"locked, past the corner", {200, 200, 519, 379}, Locked(16, 9), Photo{80, 120, 399, 299}},
      {"locked, larger than the photo: the largest of the proportion",
       {0, 0, 799, 449},
       Locked(16, 9),
       Photo{0, 0, 399, 224}},
      {"a side of no pixel", {10, 10, 9, 50}, {16, 9, false}, std::nullopt},
  };
  for (const Case& c : cases) {
    FrameEditor e;
    const Photo start{1, 1, 2, 2};
    e.Frame = {geometry::PhotoRectToView(start, t), start, true};
    // PlaceTyped returns whether it placed the frame; a refused one leaves the start frame in
    // place.
    EXPECT_EQ(e.PlaceTyped(c.typed, c.proportion, t, kPhoto), c.end.has_value()) << c.name;
    EXPECT_EQ(e.Frame.PhotoRect, c.end.value_or(start)) << c.name;
    EXPECT_EQ(e.Frame.ViewRect, geometry::PhotoRectToView(e.Frame.PhotoRect, t)) << c.name;
  }
}

TEST(FrameEditorNumbers, ASwapTurnsTheFrameAboutItsCentreAndKeepsItOnThePhoto) {
  const geometry::ViewTransform t = ZoomOne();
  // Worked example: 150 x 100 centred at (200, 150) turns to 100 x 150, giving 150..249 across and
  // 75..224 down.
  struct Case {
    const char* name;
    Photo start;
    RequestedProportion proportion;  // as asked for after the swap
    Photo end;
  } const cases[] = {
      {"3 : 2 becomes 2 : 3 about the centre",
       {125, 100, 274, 199},
       Locked(2, 3),
       {150, 75, 249, 224}},
      {"pushed back down onto the photo", {0, 0, 299, 199}, Locked(2, 3), {50, 0, 249, 299}},
      {"free, cut to the photo's height", {0, 0, 399, 199}, {1, 1, false}, {100, 0, 299, 299}},
      {"locked, too tall turned: the largest 1 : 2 there",
       {0, 50, 399, 249},
       Locked(1, 2),
       {125, 0, 274, 299}},
  };
  for (const Case& c : cases) {
    FrameEditor e;
    e.Frame = {geometry::PhotoRectToView(c.start, t), c.start, true};
    EXPECT_TRUE(e.SwapOrientation(c.proportion, t, kPhoto)) << c.name;
    EXPECT_EQ(e.Frame.PhotoRect, c.end) << c.name;
  }
  EXPECT_FALSE(FrameEditor{}.SwapOrientation(Locked(1, 1), t, kPhoto)) << "no frame";
}

}  // namespace
}  // namespace framix
