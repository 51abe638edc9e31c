// Whole drags of the crop frame on the headless main window, through the paint box's
// mouse input, and the output-size options beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/photo_window.h"
#include "geometry/rect_mapping.h"

namespace framix {
namespace {

using Rect = CropFrame::ViewRectangle;

using CropDragFixture = window_testing::PhotoWindow;

// A press without a drag makes no frame and changes none, wherever it lands: what is drawn
// is always what a save cuts.
TEST_F(CropDragFixture, AClickWithoutADragMakesNoFrameAndChangesNone) {
  auto composed = [&] {
    return std::vector<uint8_t>(view.ComposedBitmap.Data(),
                                view.ComposedBitmap.Data() + view.ComposedBitmap.SizeInBytes());
  };
  const std::vector<uint8_t> fresh = composed();
  const int presents = main.PaintBox2.PresentCount();
  Press(400, 350);
  Move(401, 348);  // a hand's tremble is no drag
  Release(401, 348);
  EXPECT_FALSE(frame.Exists) << "on a fresh photo";
  EXPECT_EQ(main.StatusBar1.Panels()[1].text, "");
  EXPECT_EQ(main.PaintBox2.PresentCount(), presents);
  EXPECT_EQ(composed(), fresh);

  DrawFrame(100, 100, 300, 200);
  const CropFrame drawn = frame;
  const std::vector<uint8_t> shown = composed();
  struct Case {
    const char* name;
    int x, y;
  } const cases[] = {{"outside", 500, 400},
                     {"inside", 200, 150},
                     {"on a corner", 300, 200},
                     {"on an edge", 200, 100}};
  for (const Case& c : cases) {
    Press(c.x, c.y);
    Move(c.x - 2, c.y + 2);
    Release(c.x - 2, c.y + 2);
    EXPECT_EQ(frame.PhotoRect, drawn.PhotoRect) << c.name;
    EXPECT_EQ(frame.ViewRect, drawn.ViewRect) << c.name;
    EXPECT_EQ(composed(), shown) << c.name;
  }
}

TEST_F(CropDragFixture, DrawingTowardsTheUpperLeftIsInOrderAtEveryStep) {
  main.chbSaveProporsion.SetChecked(false);
  Press(500, 400);
  const int presents = main.PaintBox2.PresentCount();
  Move(350, 300);
  Move(300, 200);
  EXPECT_GT(main.PaintBox2.PresentCount(), presents) << "every step is shown";
  EXPECT_EQ(frame.ViewRect, (Rect{300, 200, 500, 400}));
  EXPECT_EQ(main.StatusBar1.Panels()[1].text.rfind("Рамка 600, 400, 401 × 401", 0), 0u)
      << main.StatusBar1.Panels()[1].text;
  Release(300, 200);
  EXPECT_EQ(frame.PhotoRect, (CropFrame::PhotoRectangle{600, 400, 1000, 800}));
}

// With the lock on, every step gives a frame of 1920 : 1080 in whole photo pixels that grows
// with the pointer's larger movement, also straight across or straight down, and stops at
// the photo's edges. The press is at photo pixel (200, 200).
TEST_F(CropDragFixture, LockedDrawKeepsTheProportionAndStopsAtThePhoto) {
  ASSERT_TRUE(main.chbSaveProporsion.Checked());  // 1920 x 1080 requested
  Press(100, 100);
  struct Step {
    const char* name;
    int x, y;
    CropFrame::PhotoRectangle frame;
  } const steps[] = {
      // 401 rows lead Round(712.9) = 713 columns, which give back 401 rows.
      {"diagonal", 300, 300, {200, 200, 912, 600}},
      {"straight across: grows down", 400, 100, {200, 200, 800, 537}},
      {"straight down: grows right", 100, 400, {200, 200, 1267, 800}},
      {"beyond the right edge", 900, 250, {200, 200, 1599, 987}},  // 1400 x Round(787.5)
      {"beyond the corner", 900, 900, {200, 200, 1599, 987}},
      {"beyond the top left", -50, -50, {0, 88, 200, 200}},  // 201 x Round(113.06)
  };
  for (const Step& s : steps) {
    Move(s.x, s.y);
    EXPECT_EQ(frame.PhotoRect, s.frame) << s.name;
    EXPECT_EQ(frame.ViewRect, geometry::FrameRectToView(s.frame, view.Transform, view.PhotoSize()))
        << s.name;
  }
  Release(-50, -50);
  EXPECT_EQ(frame.ViewRect, (Rect{0, 44, 100, 100}));
  EXPECT_TRUE(errors.empty());
}

// Whether the frame has the proportion W : H as exactly as whole pixels can: its longer side
// as drawn, the shorter one that side at the proportion, rounded.
::testing::AssertionResult HasExactProportion(const CropFrame::PhotoRectangle& r, double W,
                                              double H) {
  const int64_t w = static_cast<int64_t>(r.Right - r.Left) + 1;
  const int64_t h = static_cast<int64_t>(r.Bottom - r.Top) + 1;
  const bool exact =
      W >= H ? h == format::Round(double(w) * H / W) : w == format::Round(double(h) * W / H);
  if (exact && r.Left == std::floor(r.Left) && r.Right == std::floor(r.Right)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << w << " x " << h << " for " << W << " : " << H;
}

// A locked drag from the photo's middle in each of the eight directions, at the fit zoom and
// at 100 %: the frame has the proportion, its first corner is the pressed pixel, and it
// reaches the pointer along the larger movement (to a pixel: the longer side leads).
TEST_F(CropDragFixture, ALockedDragInEveryDirectionHasTheProportion) {
  for (const char* zoom : {"50", "100"}) {
    main.Edit2.SetText(zoom);
    main.View.ApplyTypedZoom();
    const geometry::ViewTransform& t = view.Transform;
    for (const auto& [dx, dy] : {std::pair{150, 0},
                                 {-150, 0},
                                 {0, 120},
                                 {0, -120},
                                 {150, 40},
                                 {-150, 40},
                                 {60, -120},
                                 {-60, -120}}) {
      SCOPED_TRACE(std::string(zoom) + "%: " + std::to_string(dx) + ", " + std::to_string(dy));
      main.Crop.Clear();  // as on a photo just opened: the press starts a new frame
      Press(400, 300);
      Move(400 + dx, 300 + dy);
      Release(400 + dx, 300 + dy);
      const CropFrame::PhotoRectangle& r = frame.PhotoRect;
      EXPECT_TRUE(HasExactProportion(r, 1920, 1080));
      const double pressX = format::Round(t.BoxToPhotoX(400));
      const double pressY = format::Round(t.BoxToPhotoY(300));
      EXPECT_EQ(dx < 0 ? r.Right : r.Left, pressX);
      EXPECT_EQ(dy < 0 ? r.Bottom : r.Top, pressY);
      const double reachX = std::abs(dx) / t.Zoom, reachY = std::abs(dy) / t.Zoom;
      const bool acrossLeads = reachX * 1080 >= reachY * 1920;
      if (acrossLeads) {
        EXPECT_NEAR(r.Right - r.Left, reachX, 1);
      } else {
        EXPECT_NEAR(r.Bottom - r.Top, reachY, 1);
      }
    }
  }
}

// A thousand drags of every kind with random proportions and pointers, at random zooms: every
// locked frame has its proportion in whole pixels, and a move never changes its size.
TEST_F(CropDragFixture, RandomLockedDragsHoldTheProportionAndMovesTheSize) {
  std::mt19937 random(31);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const std::pair<const char*, const char*> sizes[] = {
      {"1920", "1080"}, {"1080", "1350"}, {"10", "15"}, {"35", "45"}, {"1", "1"}, {"3", "1"}};
  const char* zooms[] = {"50", "100", "21", "317"};
  for (int i = 0; i < 1000; ++i) {
    if (i % 50 == 0) {
      main.Edit2.SetText(zooms[uniform(0, 3)]);
      main.View.ApplyTypedZoom();
    }
    const auto& [width, height] = sizes[uniform(0, 5)];
    main.neWidth.UserType(width);
    main.neHeight.UserType(height);
    const double W = std::stod(width), H = std::stod(height);
    SCOPED_TRACE(std::to_string(i) + ": " + width + " x " + height);

    if (frame.Exists && uniform(0, 2) == 0) {
      // A move, grabbed inside the frame when it is big enough to grab away from its handles.
      const Rect v = frame.ViewRect;
      if (v.Right - v.Left < 30 || v.Bottom - v.Top < 30) continue;
      const CropFrame::PhotoRectangle before = frame.PhotoRect;
      const int x = (v.Left + v.Right) / 2, y = (v.Top + v.Bottom) / 2;
      Press(x, y);
      for (int step = 0; step < 3; ++step) {
        Move(x + uniform(-900, 900), y + uniform(-700, 700));
        EXPECT_EQ(frame.PhotoRect.Right - frame.PhotoRect.Left, before.Right - before.Left);
        EXPECT_EQ(frame.PhotoRect.Bottom - frame.PhotoRect.Top, before.Bottom - before.Top);
      }
      Release(x, y);
      continue;
    }
    // A new frame, or a corner dragged.
    const bool corner = frame.Exists && uniform(0, 1) == 0;
    const int x = corner ? frame.ViewRect.Right : uniform(-50, 850);
    const int y = corner ? frame.ViewRect.Bottom : uniform(-50, 650);
    Press(x, y);
    for (int step = 0; step < 3; ++step) {
      const int mx = uniform(0, 3) == 0 ? x : uniform(-100, 900);  // now and then straight
      const int my = uniform(0, 3) == 0 ? y : uniform(-100, 700);
      Move(mx, my);
      if (frame.Exists) {
        EXPECT_TRUE(HasExactProportion(frame.PhotoRect, W, H));
      }
    }
    Release(x, y);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(CropDragFixture, ResizeKeepsTheGrabOffsetAndMiddlesSwapBackOnRelease) {
  DrawFrame(100, 100, 300, 200);
  main.chbSaveProporsion.SetChecked(false);
  Press(104, 103);  // 4 right of and 3 below the top-left corner
  Move(54, 43);
  EXPECT_EQ(frame.ViewRect, (Rect{50, 40, 300, 200}));
  Move(-20, -20);  // held at the photo's corner
  EXPECT_EQ(frame.ViewRect, (Rect{0, 0, 300, 200}));
  Release(-20, -20);

  Press(150, 202);  // the top middle sits at (150, 0), the bottom middle at (150, 200)
  Move(150, 352);   // the bottom edge alone follows, 2 pixels above the pointer
  EXPECT_EQ(frame.ViewRect, (Rect{0, 0, 300, 350}));
  Release(150, 352);

  Press(302, 175);  // the right middle
  Move(-100, 10);   // past the left edge and beyond the photo
  EXPECT_EQ(frame.ViewRect, (Rect{0, 0, 0, 350})) << "one column wide: no minimum size";
  Release(-100, 10);
  EXPECT_EQ(frame.PhotoRect, (CropFrame::PhotoRectangle{0, 0, 0, 700}));
}

TEST_F(CropDragFixture, MiddleHandleDraggedPastTheOppositeEdgeTurnsTheFrameOver) {
  DrawFrame(100, 100, 300, 200);
  main.chbSaveProporsion.SetChecked(false);
  Press(200, 98);  // top middle
  Move(200, 250);  // 304 photo rows down: the top edge passes the bottom one
  EXPECT_EQ(frame.ViewRect, (Rect{100, 200, 300, 252}));
  Release(200, 250);
  EXPECT_EQ(frame.PhotoRect, (CropFrame::PhotoRectangle{200, 400, 600, 504}));
}

TEST_F(CropDragFixture, MoveStopsAtEachEdgeAndFollowsBackFromItsGrabPoint) {
  DrawFrame(100, 100, 300, 200);
  Press(200, 150);  // inside: 100 right of Left, 50 below Top
  struct Step {
    const char* name;
    int x, y;
    Rect frame;
  } const steps[] = {
      {"to the left edge and beyond", -50, 150, {0, 100, 200, 200}},
      {"back towards the grab point", 60, 150, {0, 100, 200, 200}},
      {"past it: follows at once", 103, 150, {3, 100, 203, 200}},
      {"to the right edge and beyond", 950, 150, {600, 100, 799, 200}},  // photo 1199..1599
      {"back", 698, 150, {598, 100, 798, 200}},
      {"to the top edge and beyond", 698, -80, {598, 0, 798, 100}},
      {"back", 698, 51, {598, 1, 798, 101}},
      {"to the bottom edge and beyond", 698, 900, {598, 500, 798, 599}},
      {"back", 698, 548, {598, 498, 798, 598}},
  };
  for (const Step& s : steps) {
    Move(s.x, s.y);
    EXPECT_EQ(frame.ViewRect, s.frame) << s.name;
  }
  Release(698, 548);
  EXPECT_EQ(frame.PhotoRect, (CropFrame::PhotoRectangle{1196, 996, 1596, 1196}));
}

TEST_F(CropDragFixture, OnlyAPressWithTheLeftButtonHeldCountsAnyReleaseEnds) {
  DrawFrame(100, 100, 300, 200);
  const CropFrame drawn = frame;
  Press(500, 500, ui::MouseButton::Right, ui::ssRight);
  Move(600, 550, ui::ssRight);
  EXPECT_EQ(frame.ViewRect, drawn.ViewRect);
  Release(600, 550, ui::MouseButton::Right);

  // A drag goes on as it was when the right button joins, wherever it is pressed.
  Press(200, 150);
  Press(600, 400, ui::MouseButton::Right, ui::ssLeft | ui::ssRight);
  Move(250, 170, ui::ssLeft | ui::ssRight);
  EXPECT_EQ(frame.ViewRect, (Rect{150, 120, 350, 220}));
  Release(250, 170, ui::MouseButton::Right);  // ends the drag though the left is held
  Move(300, 250);
  EXPECT_EQ(frame.ViewRect, (Rect{150, 120, 350, 220}));
  EXPECT_EQ(main.PaintBox2.GetCursor(), ui::Cursor::Default) << "moves only set the cursor";
}

TEST_F(CropDragFixture, NoPressCountsWithoutAPhoto) {
  view.PhotoLoaded = false;
  Press(400, 350);
  Move(500, 400);
  Release(500, 400);
  EXPECT_FALSE(frame.Exists);
  EXPECT_EQ(frame.ViewRect, (Rect{20, 20, 300, 100}));
}

TEST_F(CropDragFixture, HoverCursorNamesWhatAPressWouldTake) {
  Move(150, 150, ui::ssNone);
  EXPECT_EQ(main.PaintBox2.GetCursor(), ui::Cursor::Default) << "no frame yet";
  DrawFrame(100, 100, 300, 200);
  struct Case {
    int x, y;
    ui::Cursor cursor;
  } const cases[] = {
      {98, 102, ui::Cursor::SizeNWSE},
      {305, 96, ui::Cursor::SizeNESW},
      {200, 100, ui::Cursor::SizeAll},  // the lock hides the middles
      {50, 50, ui::Cursor::Default},
  };
  for (const Case& c : cases) {
    Move(c.x, c.y, ui::ssNone);
    EXPECT_EQ(main.PaintBox2.GetCursor(), c.cursor) << c.x << "," << c.y;
  }
  main.chbSaveProporsion.SetChecked(false);
  Move(200, 100, ui::ssNone);
  EXPECT_EQ(main.PaintBox2.GetCursor(), ui::Cursor::SizeNS);
}

TEST_F(CropDragFixture, FrameFollowsThePhotoThroughZoomAndScroll) {
  DrawFrame(300, 200, 500, 400);
  const CropFrame::PhotoRectangle photo{600, 400, 1000, 800};
  ASSERT_EQ(frame.PhotoRect, photo);
  main.Edit2.SetText("100");
  main.View.ApplyTypedZoom();  // zoom 1 around the centre (800, 600): photo 400..1200 shown
  EXPECT_EQ(frame.ViewRect, (Rect{200, 100, 600, 500}));
  main.ScrollBar1.UserScroll(ui::ScrollCode::Top);
  EXPECT_EQ(view.Transform.ViewLeft, 0);
  EXPECT_EQ(frame.ViewRect, (Rect{600, 100, 1000, 500}));
  EXPECT_EQ(frame.PhotoRect, photo) << "only a release writes the photo rectangle";

  // A move at zoom 1 shifts the photo rectangle by as many photo pixels.
  Press(700, 200);
  Move(650, 230);
  Release(650, 230);
  EXPECT_EQ(frame.PhotoRect, (CropFrame::PhotoRectangle{550, 430, 950, 830}));
}

TEST_F(CropDragFixture, FrameOnTheLeftEdgeAtMinusPointSevenStartsAtColumnZero) {
  main.Edit2.SetText("100");
  main.View.ApplyTypedZoom();
  view.Transform.ViewCenterX = 400.7;  // photo column 0 at view x -0.7
  view.BuildView();
  ASSERT_NEAR(view.Transform.ViewLeft, 0.7, 1e-9);
  main.chbSaveProporsion.SetChecked(false);
  Press(-5, 10);
  Move(100, 100);
  Release(100, 100);
  EXPECT_EQ(frame.ViewRect.Left, -1);  // Round(-0.7)
  EXPECT_EQ(frame.PhotoRect.Left, 0);
  EXPECT_EQ(frame.PhotoRect.Right, 101);  // Round(100.7): whole pixels
}

TEST_F(CropDragFixture, SwitchingTheLockRecomposesAFrameOfTheProportionWithoutMovingIt) {
  main.chbSaveProporsion.SetChecked(true);
  view.RepaintView(view::Backdrop::Keep);
  const int presents = main.PaintBox2.PresentCount();
  main.chbSaveProporsion.UserClick();  // no frame yet: nothing to redraw
  EXPECT_EQ(main.PaintBox2.PresentCount(), presents);
  main.chbSaveProporsion.UserClick();

  DrawFrame(100, 100, 340, 235);  // 481 x 271 photo pixels: 1920 : 1080 as a save rounds it
  const CropFrame before = frame;
  // The top middle handle's left side, above the frame: veiled white, or the handle's grey.
  auto pixel = [&] { return view.ComposedBitmap.Row(98)[3 * 217]; };
  const uint8_t locked = pixel();
  const int shown = main.PaintBox2.PresentCount();
  main.chbSaveProporsion.UserClick();
  EXPECT_GT(main.PaintBox2.PresentCount(), shown);
  EXPECT_EQ(pixel(), 0x80);
  EXPECT_NE(pixel(), locked) << "the edge-middle handles appear at once";
  EXPECT_EQ(frame.ViewRect, before.ViewRect);
  EXPECT_EQ(frame.PhotoRect, before.PhotoRect);
  main.chbSaveProporsion.UserClick();
  EXPECT_EQ(pixel(), locked);
}

// While a size field holds no number the drag keeps the last proportion that could be
// read; the release names the field once, in the interface language.
void DragWithAnEmptiedField(window_testing::PhotoWindow& w, ui::NumericEdit& emptied,
                            const std::string& message) {
  std::vector<std::string>& boxes = w.boxes;
  emptied.UserType("");
  w.Press(100, 100);
  w.Move(300, 300);
  w.Move(400, 250);
  EXPECT_EQ(w.frame.ViewRect, (Rect{100, 100, 400, 268})) << "still 1920 : 1080";
  EXPECT_TRUE(boxes.empty()) << "no box while the button is held";
  w.Release(400, 250);
  EXPECT_EQ(boxes, std::vector<std::string>{message});
  EXPECT_EQ(w.frame.ViewRect, (Rect{100, 100, 400, 268}));

  // A move drag does not read the fields.
  w.Press(200, 200);
  w.Move(210, 200);
  w.Release(210, 200);
  EXPECT_EQ(boxes.size(), 1u);

  // A zero leaves no proportion: the drag is free, and nothing is wrong with the field.
  emptied.UserType("0");
  w.Press(500, 300);
  w.Move(600, 350);
  w.Release(600, 350);
  EXPECT_EQ(w.frame.ViewRect, (Rect{500, 300, 600, 350}));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(w.errors.empty());
}

TEST_F(CropDragFixture, EmptiedWidthKeepsTheLastProportionAndIsNamedAtTheRelease) {
  DragWithAnEmptiedField(*this, main.neWidth, "В поле «Ширина» должно быть число.");
}

struct EnglishCropDrag : window_testing::PhotoWindow {
  void SetUp() override {
    os.profile.Set("C:\\Program Files\\Framix\\Framix.ini", "Info", "Lang", "en");
    PhotoWindow::SetUp();
  }
};

TEST_F(EnglishCropDrag, EmptiedHeightIsNamedInEnglish) {
  DragWithAnEmptiedField(*this, main.neHeight, "The \"Height\" box must hold a number.");
}

TEST_F(CropDragFixture, SizeToPixelsReadsTheUnitAndTheDpiOnlyWhenNeeded) {
  main.neDPI.UserType("");
  EXPECT_EQ(main.SizeToPixels(1920.5), 1920) << "pixels never read the DPI";
  main.rbInchs.UserClick();
  EXPECT_THROW(main.SizeToPixels(4), ui::ConvertError);
  main.neDPI.UserType("300");
  EXPECT_EQ(main.SizeToPixels(1920), 576000) << "the number is not converted with the unit";
  main.rbCentimetre.UserClick();
  EXPECT_EQ(main.SizeToPixels(15), 1772);

  // The switch to centimetres converted the boxes' inches: the numbers typed anew.
  main.neWidth.UserType("1920");
  main.neHeight.UserType("1080");
  const OutputSize size = main.CurrentOutputSize();
  EXPECT_EQ(size.Width, 1920);
  EXPECT_EQ(size.Height, 1080);
  EXPECT_EQ(size.Unit, SizeUnit::Centimetres);
  EXPECT_EQ(size.Dpi, 300);
  EXPECT_TRUE(size.KeepProportions);
  EXPECT_FALSE(size.WithoutScaling);
  main.neHeight.UserType("");
  EXPECT_FALSE(main.CurrentOutputSize().Height.has_value());
}

TEST_F(CropDragFixture, SizeFieldsFollowTheTwoOptionBoxes) {
  struct Step {
    const char* name;
    ui::CheckBox& box;
    bool sizes, unitPanel;
  } const steps[] = {
      {"lock off", main.chbSaveProporsion, true, true},
      {"without scaling on", main.chbWithoutScaling, false, false},
      {"lock on again", main.chbSaveProporsion, true, false},
      {"without scaling off", main.chbWithoutScaling, true, true},
  };
  for (const Step& s : steps) {
    s.box.UserClick();
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{
             &main.neWidth, &main.neHeight, &main.lbWidth, &main.lbHeight}) {
      EXPECT_EQ(c->Visible(), s.sizes) << s.name << ": " << c->Name;
    }
    EXPECT_EQ(main.Panel4.Visible(), s.unitPanel) << s.name;
  }
}

}  // namespace
}  // namespace framix
