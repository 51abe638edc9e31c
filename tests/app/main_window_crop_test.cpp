// Whole drags of the crop frame on the headless main window, through the paint box's
// mouse input, and the output-size options beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/photo_window.h"

namespace framix {
namespace {

using Rect = CropFrame::ViewRectangle;

using CropDragFixture = window_testing::PhotoWindow;

TEST_F(CropDragFixture, FirstPressAndReleaseKeepTheStartCornerAndDrawNothing) {
  ASSERT_FALSE(frame.Exists);
  const int presents = main.PaintBox2.PresentCount();
  const std::vector<uint8_t> before(view.ComposedBitmap.Data(),
                                    view.ComposedBitmap.Data() + view.ComposedBitmap.SizeInBytes());
  Press(400, 350);
  EXPECT_TRUE(frame.Exists);
  EXPECT_EQ(frame.ViewRect, (Rect{400, 350, 300, 100}));  // the start's Right and Bottom
  Release(400, 350);
  EXPECT_EQ(frame.ViewRect, (Rect{300, 100, 400, 350}));
  EXPECT_EQ(frame.PhotoRect, (CropFrame::PhotoRectangle{600, 200, 800, 700}));
  EXPECT_EQ(main.PaintBox2.PresentCount(), presents);
  EXPECT_EQ(std::vector<uint8_t>(view.ComposedBitmap.Data(),
                                 view.ComposedBitmap.Data() + view.ComposedBitmap.SizeInBytes()),
            before);
}

TEST_F(CropDragFixture, DrawingTowardsTheUpperLeftIsOrderedAtTheRelease) {
  main.chbSaveProporsion.SetChecked(false);
  Press(500, 400);
  const int presents = main.PaintBox2.PresentCount();
  Move(350, 300);
  Move(300, 200);
  EXPECT_GT(main.PaintBox2.PresentCount(), presents) << "every step is shown";
  EXPECT_EQ(frame.ViewRect, (Rect{500, 400, 300, 200}));
  Release(300, 200);
  EXPECT_EQ(frame.ViewRect, (Rect{300, 200, 500, 400}));
  EXPECT_EQ(frame.PhotoRect, (CropFrame::PhotoRectangle{600, 400, 1000, 800}));
}

TEST_F(CropDragFixture, LockedDrawKeepsTheProportionAndStopsAtThePhoto) {
  ASSERT_TRUE(main.chbSaveProporsion.Checked());  // 1920 x 1080 requested
  Press(100, 100);
  struct Step {
    int x, y;
    Rect frame;
  } const steps[] = {
      {300, 300, {100, 100, 300, 212}},  // Round(112.5) = 112
      {400, 100, {100, 100, 300, 212}},  // on the press row: the corner stays
      {900, 250, {100, 100, 367, 250}},  // x held at 799, then the wider rectangle fits
      {900, 900, {100, 100, 799, 493}},  // x at 799, y at 599: the height follows the width
      {-50, -50, {100, 100, 0, 44}},     // up to the photo's top left corner
  };
  for (const Step& s : steps) {
    Move(s.x, s.y);
    EXPECT_EQ(frame.ViewRect, s.frame) << s.x << "," << s.y;
  }
  Release(-50, -50);
  EXPECT_EQ(frame.ViewRect, (Rect{0, 44, 100, 100}));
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

TEST_F(CropDragFixture, MiddleHandleDraggedPastTheOppositeEdgeIsSwappedOnRelease) {
  DrawFrame(100, 100, 300, 200);
  main.chbSaveProporsion.SetChecked(false);
  Press(200, 98);  // top middle
  Move(200, 250);
  EXPECT_EQ(frame.ViewRect, (Rect{100, 252, 300, 200})) << "inverted while dragged";
  Release(200, 250);
  EXPECT_EQ(frame.ViewRect, (Rect{100, 200, 300, 252}));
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
      {"to the right edge and beyond", 950, 150, {599, 100, 799, 200}},
      {"back", 698, 150, {598, 100, 798, 200}},
      {"to the top edge and beyond", 698, -80, {598, 0, 798, 100}},
      {"back", 698, 51, {598, 1, 798, 101}},
      {"to the bottom edge and beyond", 698, 900, {598, 499, 798, 599}},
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
  Press(500, 500, ui::MouseButton::Right, ui::ssRight);
  Move(600, 550, ui::ssRight);
  EXPECT_EQ(frame.ViewRect, (Rect{100, 100, 300, 200}));
  Release(600, 550, ui::MouseButton::Right);

  // A move drag; the right button joins with the pointer outside: a new frame starts.
  Press(200, 150);
  Press(600, 400, ui::MouseButton::Right, ui::ssLeft | ui::ssRight);
  Move(650, 450, ui::ssLeft | ui::ssRight);
  EXPECT_EQ(frame.ViewRect, (Rect{600, 400, 650, 428}));  // locked 16:9
  Release(650, 450, ui::MouseButton::Right);              // ends the drag though the left is held
  Move(700, 500);
  EXPECT_EQ(frame.ViewRect, (Rect{600, 400, 650, 428}));
  EXPECT_EQ(main.PaintBox2.GetCursor(), ui::Cursor::Default) << "moves only set the cursor";

  // A resize drag keeps its handle when the second press lands outside the frame.
  Press(650, 428);
  Press(100, 100, ui::MouseButton::Right, ui::ssLeft | ui::ssRight);
  Move(700, 500);
  EXPECT_EQ(frame.ViewRect, (Rect{600, 400, 700, 456}));  // bottom right, locked 16:9
  Release(700, 500);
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

TEST_F(CropDragFixture, FrameOnTheLeftEdgeAtMinusPointSevenClampsToZero) {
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
  EXPECT_DOUBLE_EQ(frame.PhotoRect.Right, 100.7);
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
  EXPECT_EQ(w.frame.ViewRect, (Rect{100, 100, 367, 250})) << "still 1920 : 1080";
  EXPECT_TRUE(boxes.empty()) << "no box while the button is held";
  w.Release(400, 250);
  EXPECT_EQ(boxes, std::vector<std::string>{message});
  EXPECT_EQ(w.frame.ViewRect, (Rect{100, 100, 367, 250}));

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
