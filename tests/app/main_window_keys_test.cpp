// The frame and the view under the keyboard and the wheel, on the headless main window:
// keys pressed in the photo, the window's shortcuts, and the wheel over the photo, all
// through the controls' User* calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/photo_window.h"
#include "geometry/rect_mapping.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/scratch_folder.h"
#include "view/zoom.h"

namespace framix {
namespace {

using Rect = CropFrame::ViewRectangle;
using Photo = CropFrame::PhotoRectangle;
using window_testing::PhotoWindow;
namespace keys = ui::keys;

constexpr ui::ShiftState kShift = ui::ssShift, kCtrl = ui::ssCtrl;
const ui::ShiftState kCtrlShift = ui::ssCtrl | ui::ssShift;

struct KeyStep {
  const char* name;
  uint16_t key;
  ui::ShiftState shift;
  int repeat;
  Photo photo;
  Rect view;
};

using FrameKeys = PhotoWindow;

// Frame (100, 100)-(300, 200) on the box is (200, 200)-(600, 400) on the photo; at zoom 0.5
// the view rectangle moves every second photo pixel, rounded to even at the halves, and an
// edge on the photo's last column or row is drawn on the picture's last one (799, 599).
void PlaySteps(PhotoWindow& w, const std::vector<KeyStep>& steps) {
  for (const KeyStep& s : steps) {
    for (int i = 0; i < s.repeat; ++i) EXPECT_EQ(w.Key(s.key, s.shift), 0) << s.name;
    EXPECT_EQ(w.frame.PhotoRect, s.photo) << s.name;
    EXPECT_EQ(w.frame.ViewRect, s.view) << s.name;
  }
}

TEST_F(FrameKeys, ArrowsMoveThePhotoRectanglePixelByPixelAndStopAtThePhoto) {
  DrawFrame(100, 100, 300, 200);
  const int presents = main.PaintBox2.PresentCount();
  // clang-format off
  PlaySteps(*this, {
      // name                 key          shift       times  photo rectangle          view rectangle
      {"right",               keys::Right, ui::ssNone, 1,     {201, 200, 601, 400},    {100, 100, 300, 200}},
      {"right again",         keys::Right, ui::ssNone, 1,     {202, 200, 602, 400},    {101, 100, 301, 200}},
      {"a third time",        keys::Right, ui::ssNone, 1,     {203, 200, 603, 400},    {102, 100, 302, 200}},
      {"Shift: ten down",     keys::Down,  kShift,     1,     {203, 210, 603, 410},    {102, 105, 302, 205}},
      {"Shift: ten left",     keys::Left,  kShift,     1,     {193, 210, 593, 410},    {96, 105, 296, 205}},
      {"up",                  keys::Up,    ui::ssNone, 1,     {193, 209, 593, 409},    {96, 104, 296, 204}},
      {"to the left edge",    keys::Left,  kShift,     30,    {0, 209, 400, 409},      {0, 104, 200, 204}},
      {"to the right edge",   keys::Right, kShift,     130,   {1199, 209, 1599, 409},  {600, 104, 799, 204}},
      {"to the top edge",     keys::Up,    kShift,     30,    {1199, 0, 1599, 200},    {600, 0, 799, 100}},
      {"to the bottom edge",  keys::Down,  kShift,     120,   {1199, 999, 1599, 1199}, {600, 500, 799, 599}},
  });
  // clang-format on
  EXPECT_GT(main.PaintBox2.PresentCount(), presents) << "every move is shown";
  EXPECT_TRUE(errors.empty());
}

TEST_F(FrameKeys, CtrlArrowsMoveTheRightAndBottomEdges) {
  main.chbSaveProporsion.SetChecked(false);
  DrawFrame(100, 100, 300, 200);  // 401 x 201 photo pixels
  // clang-format off
  PlaySteps(*this, {
      // name                 key          shift       times  photo rectangle          view rectangle
      {"right edge out",      keys::Right, kCtrl,      1,     {200, 200, 601, 400},    {100, 100, 300, 200}},
      {"ten further",         keys::Right, kCtrlShift, 1,     {200, 200, 611, 400},    {100, 100, 306, 200}},
      {"one back",            keys::Left,  kCtrl,      1,     {200, 200, 610, 400},    {100, 100, 305, 200}},
      {"bottom edge down",    keys::Down,  kCtrl,      1,     {200, 200, 610, 401},    {100, 100, 305, 200}},
      {"ten up",              keys::Up,    kCtrlShift, 1,     {200, 200, 610, 391},    {100, 100, 305, 196}},
      {"to one column",       keys::Left,  kCtrlShift, 50,    {200, 200, 200, 391},    {100, 100, 100, 196}},
      {"to the right edge",   keys::Right, kCtrlShift, 150,   {200, 200, 1599, 391},   {100, 100, 799, 196}},
      {"to the bottom edge",  keys::Down,  kCtrlShift, 110,   {200, 200, 1599, 1199},  {100, 100, 799, 599}},
  });
  // clang-format on
}

TEST_F(FrameKeys, WithTheLockTheOtherEdgeFollowsTheProportion) {
  DrawFrame(100, 100, 300, 200);  // drawn unlocked: 401 x 201, not 16 : 9
  ASSERT_TRUE(main.chbSaveProporsion.Checked());
  // Right edge out: 402 columns, Round(402 x 1080 / 1920) = Round(226.125) rows. Bottom edge
  // down: 227 rows, Round(227 x 1920 / 1080) = Round(403.56) columns. At the right edge
  // 1400 columns take 788 rows; 789 rows would need 1403 columns, beyond it.
  // clang-format off
  PlaySteps(*this, {
      // name                 key          shift       times  photo rectangle          view rectangle
      {"right edge out",      keys::Right, kCtrl,      1,     {200, 200, 601, 425},    {100, 100, 300, 212}},
      {"bottom edge down",    keys::Down,  kCtrl,      1,     {200, 200, 603, 426},    {100, 100, 302, 213}},
      {"ten up",              keys::Up,    kCtrlShift, 1,     {200, 200, 585, 416},    {100, 100, 292, 208}},
      {"to the right edge",   keys::Right, kCtrlShift, 110,   {200, 200, 1599, 987},   {100, 100, 799, 494}},
      {"no further down",     keys::Down,  kCtrl,      1,     {200, 200, 1599, 987},   {100, 100, 799, 494}},
  });
  // clang-format on
}

TEST_F(FrameKeys, CtrlAFramesTheWholePhotoOrTheLargestFrameOfTheProportion) {
  struct Case {
    const char* name;
    bool locked;
    const char* width;
    const char* height;
    Photo photo;
  } const cases[] = {
      {"16 : 9 on a 4 : 3 photo, centred", true, "1920", "1080", {0, 150, 1599, 1049}},
      {"9 : 16, centred", true, "1080", "1920", {462, 0, 1136, 1199}},
      {"unlocked: the whole photo", false, "1920", "1080", {0, 0, 1599, 1199}},
      {"an emptied size holds no proportion", true, "", "1080", {0, 0, 1599, 1199}},
  };
  for (const Case& c : cases) {
    main.chbSaveProporsion.SetChecked(c.locked);
    main.neWidth.UserType(c.width);
    main.neHeight.UserType(c.height);
    EXPECT_EQ(Key(keys::A, kCtrl), 0) << c.name;
    EXPECT_TRUE(frame.Exists) << c.name;
    EXPECT_EQ(frame.PhotoRect, c.photo) << c.name;
    EXPECT_EQ(frame.ViewRect, geometry::FrameRectToView(c.photo, view.Transform, view.PhotoSize()))
        << c.name;
  }
  EXPECT_TRUE(errors.empty()) << "keys never complain of an emptied field";
}

TEST_F(FrameKeys, EscapeDuringADragPutsTheFrameBackAndEndsTheDrag) {
  EXPECT_EQ(Key(keys::Escape), keys::Escape) << "no drag: the key is not the photo's";

  // The very first frame: Escape leaves none.
  Press(100, 100);
  Move(300, 250);
  EXPECT_EQ(Key(keys::Escape), 0);
  EXPECT_FALSE(frame.Exists);
  Release(300, 250);
  EXPECT_FALSE(frame.Exists);

  DrawFrame(100, 100, 300, 200);
  const CropFrame drawn = frame;
  const std::vector<uint8_t> shown(view.ComposedBitmap.Data(),
                                   view.ComposedBitmap.Data() + view.ComposedBitmap.SizeInBytes());
  struct Case {
    const char* name;
    int pressX, pressY;
  } const cases[] = {
      {"moving", 200, 150},
      {"resizing by a corner", 300, 200},
      {"drawing a new frame", 500, 400},
  };
  for (const Case& c : cases) {
    Press(c.pressX, c.pressY);
    Move(c.pressX + 90, c.pressY + 70);
    ASSERT_NE(frame.ViewRect, drawn.ViewRect) << c.name;
    EXPECT_EQ(Key(keys::Escape), 0) << c.name;
    EXPECT_EQ(frame.ViewRect, drawn.ViewRect) << c.name;
    EXPECT_EQ(frame.PhotoRect, drawn.PhotoRect) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(view.ComposedBitmap.Data(),
                                   view.ComposedBitmap.Data() + view.ComposedBitmap.SizeInBytes()),
              shown)
        << c.name << ": shown as it was";
    Move(c.pressX + 150, c.pressY + 120);  // the drag has ended: the button only hovers
    Release(c.pressX + 150, c.pressY + 120);
    EXPECT_EQ(frame.ViewRect, drawn.ViewRect) << c.name;
    EXPECT_EQ(frame.PhotoRect, drawn.PhotoRect) << c.name;
  }

  // A drag that read an emptied size field: nothing is left of it to complain about.
  main.neWidth.UserType("");
  Press(500, 400);
  Move(600, 500);
  Key(keys::Escape);
  Release(600, 500);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(errors.empty());
}

// After a zoom the view rectangle is rounded: a click that moves nothing must not take the
// photo rectangle back from it, or the saved crop would creep by parts of a pixel.
TEST_F(FrameKeys, AClickThatMovesNothingKeepsThePhotoRectangle) {
  DrawFrame(100, 100, 300, 200);
  Key(keys::Right);  // (201, 200)-(601, 400), shown at (100, 100)-(300, 200)
  main.Edit2.SetText("47");
  main.View.ApplyTypedZoom();
  const Photo before = frame.PhotoRect;
  Press(frame.ViewRect.Left + 20, frame.ViewRect.Top + 20);
  Release(frame.ViewRect.Left + 20, frame.ViewRect.Top + 20);
  EXPECT_EQ(frame.PhotoRect, before);
}

TEST_F(FrameKeys, NothingHappensWithoutAFrameOrAPhoto) {
  const CropFrame start = frame;
  for (const uint16_t key : {keys::Left, keys::Right, keys::Up, keys::Down}) {
    Key(key);
    Key(key, kCtrl);
  }
  EXPECT_FALSE(frame.Exists);
  EXPECT_EQ(frame.ViewRect, start.ViewRect);
  EXPECT_EQ(frame.PhotoRect, start.PhotoRect);

  view.PhotoLoaded = false;
  EXPECT_EQ(Key(keys::A, kCtrl), keys::A);
  EXPECT_FALSE(frame.Exists);
  const double zoom = view.Transform.Zoom;
  Wheel(120, 400, 300, kCtrl);
  EXPECT_EQ(view.Transform.Zoom, zoom);
}

TEST_F(FrameKeys, AClickGivesThePhotoTheFocusAKeyShowsIt) {
  // The top row's second and third pixels on the box, and in the composed view.
  auto shown = [&] {
    const uint8_t* row = main.PaintBox2.Canvas().Row(0);
    return std::vector<uint8_t>{row[3], row[6]};
  };
  auto composed = [&] {
    const uint8_t* row = view.ComposedBitmap.Row(0);
    return std::vector<uint8_t>{row[3], row[6]};
  };
  const std::vector<uint8_t> mark{0xFF, 0x00};  // white, then black
  main.Edit2.SetFocus();
  Press(400, 300);
  Release(400, 300);
  EXPECT_TRUE(main.PaintBox2.Focused());
  EXPECT_FALSE(main.PaintBox2.ShowsFocus()) << "a click alone shows no focus mark";
  ASSERT_NE(composed(), mark);
  EXPECT_EQ(shown(), composed());

  Key('Q');  // no key of the photo's, but the keyboard is in use
  EXPECT_TRUE(main.PaintBox2.ShowsFocus());
  EXPECT_EQ(shown(), mark) << "dotted black and white along the edge";

  main.Edit2.SetFocus();
  EXPECT_EQ(shown(), composed()) << "gone with the focus";
  main.PaintBox2.SetFocus();  // as the Tab key brings it
  EXPECT_EQ(shown(), mark);
}

// The window's shortcuts reach their handlers from any control; the edit boxes keep
// their own keys.
TEST_F(FrameKeys, ShortcutsWorkAnywhereEditBoxesKeepTheirKeys) {
  main.PaintBox2.SetFocus();
  struct Step {
    const char* name;
    ui::Control& in;
    uint16_t key;
    ui::ShiftState shift;
    double zoom;
    int slider;
  };
  const Step steps[] = {
      {"Ctrl+plus", main.PaintBox2, keys::OemPlus, kCtrl, 0.6667, 40},
      {"Ctrl+plus on the keypad", main.PaintBox2, keys::Add, kCtrl, 1, 42},
      {"Ctrl+minus", main.PaintBox2, keys::OemMinus, kCtrl, 0.6667, 40},
      {"Ctrl+plus in the percent box", main.Edit2, keys::OemPlus, kCtrl, 1, 42},
      {"Ctrl+minus on the keypad", main.PaintBox2, keys::Subtract, kCtrl, 0.6667, 40},
      {"Ctrl+0 fits", main.PaintBox2, keys::Digit0, kCtrl, 0.5, 38},
      {"Ctrl+Alt+plus is AltGr, no shortcut", main.PaintBox2, keys::OemPlus, ui::ssCtrl | ui::ssAlt,
       0.5, 38},
  };
  for (const Step& s : steps) {
    ui::Control* focused = main.ActiveControl();
    PhotoWindow::KeyIn(s.in, s.key, s.shift);
    EXPECT_DOUBLE_EQ(view.Transform.Zoom, s.zoom) << s.name;
    EXPECT_EQ(main.TrackBar1.Position(), s.slider) << s.name;
    EXPECT_EQ(main.ActiveControl(), focused) << s.name << ": the focus stays";
  }

  // Ctrl+A selects in an edit box; it frames the photo only in the photo.
  EXPECT_EQ(PhotoWindow::KeyIn(main.Edit2, keys::A, kCtrl), keys::A);
  EXPECT_FALSE(frame.Exists);
  EXPECT_EQ(PhotoWindow::KeyIn(main.Edit2, keys::Right, kCtrl), keys::Right);
  EXPECT_EQ(Key(keys::A, kCtrl), 0);
  EXPECT_TRUE(frame.Exists);

  // During a drag the shortcuts wait for the release.
  Press(400, 300);
  Move(450, 320);
  Key(keys::OemPlus, kCtrl);
  EXPECT_DOUBLE_EQ(view.Transform.Zoom, 0.5);
  Release(450, 320);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FrameKeys, CtrlOOpensAndCtrlSSavesThroughTheirButtonsHandlers) {
  platform::testing::ScratchFolder dir("framix-keys");
  const std::string photo = dir / "photo.jpg";
  image::testing::WritePhoto(photo, 64, 48);
  os.dialogs.answer = photo;
  EXPECT_EQ(PhotoWindow::KeyIn(main.eSufix, keys::O, kCtrl), 0);
  view::testing::FinishLoading(os.threads, view);
  EXPECT_EQ(view.PhotoPath, photo);
  EXPECT_EQ(view.PhotoBitmap.Width(), 64);

  main.chbWithoutScaling.SetChecked(true);
  Key(keys::A, kCtrl);  // the largest 16 : 9 frame
  EXPECT_EQ(PhotoWindow::KeyIn(main.btnOpen, keys::S, kCtrl), 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"Сохранено под именем - photo_croped.jpg"});
  image::JpegDecoder saved;
  ASSERT_NE(saved.ReadFile(dir / "photo_croped.jpg"), image::FileRead::NoJpeg);
  EXPECT_EQ(saved.Width(), 64);
  EXPECT_EQ(saved.Height(), 36);
  EXPECT_TRUE(errors.empty());
}

using WheelOverPhoto = PhotoWindow;

// The photo point under the pointer, before and after, through the view's own mapping.
struct PointUnder {
  double x, y;
};
PointUnder Under(const geometry::ViewTransform& t, int x, int y) {
  return {t.BoxToPhotoX(x), t.BoxToPhotoY(y)};
}

TEST_F(WheelOverPhoto, CtrlWheelZoomsALevelKeepingThePointUnderThePointer) {
  struct Step {
    const char* name;
    int delta, x, y;
    double zoom;
    const char* percent;
  } const steps[] = {
      {"in", 120, 600, 150, 0.6667, "66.67"},
      {"in again", 120, 600, 150, 1, "100"},
      {"two notches at once", 240, 600, 150, 3, "300"},
      {"out, elsewhere", -120, 150, 500, 2, "200"},
      {"out", -120, 700, 80, 1, "100"},
  };
  for (const Step& s : steps) {
    const PointUnder held = Under(view.Transform, s.x, s.y);
    Wheel(s.delta, s.x, s.y, kCtrl);
    EXPECT_DOUBLE_EQ(view.Transform.Zoom, s.zoom) << s.name;
    EXPECT_EQ(main.Edit2.Text(), s.percent) << s.name;
    EXPECT_LE(std::abs(view.Transform.PhotoToBoxX(held.x) - s.x), 1) << s.name;
    EXPECT_LE(std::abs(view.Transform.PhotoToBoxY(held.y) - s.y), 1) << s.name;
    EXPECT_EQ(main.TrackBar1.Position(), view::SliderPlacementFor(s.zoom).position) << s.name;
  }
  EXPECT_FALSE(main.Edit2.Focused()) << "the zoom keeps the focus where it was";
}

TEST_F(WheelOverPhoto, PartsOfANotchAddUp) {
  const double zoom = view.Transform.Zoom;
  Wheel(60, 400, 300, kCtrl);
  EXPECT_EQ(view.Transform.Zoom, zoom) << "half a notch: not yet";
  Wheel(60, 400, 300, kCtrl);
  EXPECT_DOUBLE_EQ(view.Transform.Zoom, 0.6667) << "two halves: one level";

  main.Edit2.SetText("100");
  main.View.ApplyTypedZoom();  // 800 x 600 of the photo visible, the bars enabled
  ASSERT_TRUE(main.ScrollBar2.Enabled());
  const double centre = view.Transform.ViewCenterY;
  Wheel(-120, 400, 300);  // towards the user: further down the photo
  const double notch = view.Transform.ViewCenterY;
  EXPECT_NEAR(notch - centre, 60, 3) << "a tenth of the 600 rows shown";

  // One position of the bar is 600 / 283 rows: two small turns make one.
  const double position = 600.0 / (main.ScrollBar2.Max() - main.ScrollBar2.PageSize() + 1);
  Wheel(-2, 400, 300);
  EXPECT_EQ(view.Transform.ViewCenterY, notch) << "less than a position: kept";
  Wheel(-2, 400, 300);
  EXPECT_NEAR(view.Transform.ViewCenterY, notch + position, 1e-9) << "together: a position";
}

TEST_F(WheelOverPhoto, TheWheelScrollsThroughTheBarsShiftSideways) {
  main.Edit2.SetText("100");
  main.View.ApplyTypedZoom();
  struct Step {
    const char* name;
    int delta;
    ui::ShiftState shift;
    ui::WheelAxis axis;
    int dx, dy;  // the direction the centre moves in
  } const steps[] = {
      {"away from the user: up", 120, ui::ssNone, ui::WheelAxis::Vertical, 0, -1},
      {"towards: down", -240, ui::ssNone, ui::WheelAxis::Vertical, 0, 1},
      {"Shift, away: left", 120, kShift, ui::WheelAxis::Vertical, -1, 0},
      {"tilted right", 120, ui::ssNone, ui::WheelAxis::Horizontal, 1, 0},
  };
  for (const Step& s : steps) {
    const double x = view.Transform.ViewCenterX, y = view.Transform.ViewCenterY;
    Wheel(s.delta, 400, 300, s.shift, s.axis);
    const double mx = view.Transform.ViewCenterX - x, my = view.Transform.ViewCenterY - y;
    EXPECT_EQ((mx > 0) - (mx < 0), s.dx) << s.name;
    EXPECT_EQ((my > 0) - (my < 0), s.dy) << s.name;
    // The bars show where the view is, as after any scroll.
    for (ui::ScrollBar* bar : {&main.ScrollBar1, &main.ScrollBar2}) {
      const bool horizontal = bar == &main.ScrollBar1;
      const double extent = horizontal ? 1600 : 1200, visible = horizontal ? 800 : 600;
      const double centre = horizontal ? view.Transform.ViewCenterX : view.Transform.ViewCenterY;
      EXPECT_EQ(bar->Position(), format::Round((centre - visible / 2) / (extent - visible) *
                                               (bar->Max() - bar->PageSize() + 2)))
          << s.name;
    }
  }

  // At the top the wheel has nothing more to show, and owes nothing afterwards.
  main.ScrollBar2.UserScroll(ui::ScrollCode::Top);
  const double top = view.Transform.ViewCenterY;
  for (int i = 0; i < 5; ++i) Wheel(120, 400, 300);
  EXPECT_EQ(view.Transform.ViewCenterY, top);
  Wheel(-120, 400, 300);
  EXPECT_NEAR(view.Transform.ViewCenterY - top, 60, 3);
}

TEST_F(WheelOverPhoto, TheFrameFollowsAndADragHoldsTheView) {
  DrawFrame(100, 100, 300, 200);
  Wheel(120, 200, 150, kCtrl);
  EXPECT_EQ(frame.ViewRect, geometry::PhotoRectToView(frame.PhotoRect, view.Transform));
  Press(200, 150);
  const geometry::ViewTransform during = view.Transform;
  Wheel(120, 200, 150, kCtrl);
  Wheel(-120, 200, 150);
  EXPECT_EQ(view.Transform.Zoom, during.Zoom);
  EXPECT_EQ(view.Transform.ViewCenterY, during.ViewCenterY);
  Release(200, 150);
}

}  // namespace
}  // namespace framix
