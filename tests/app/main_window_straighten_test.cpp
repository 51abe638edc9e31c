// Straightening on the headless main window: the angle typed in its dialog, the frame kept
// on the turned photo's pixels, the readout, and the angle given up with the dialog.
#include <gtest/gtest.h>

#include <string>

#include "app/photo_window.h"
#include "app/straighten_dialog.h"
#include "crop/turned_bounds.h"

namespace framix {
namespace {

using geometry::PixelRect;
using window_testing::PhotoWindow;
namespace keys = ui::keys;

struct Straighten : PhotoWindow {
  int dialogs = 0;
  // The next Ctrl+T: what is typed in the angle box, and whether it is kept (Enter) or
  // left (Escape).
  void Answer(const std::string& typed, bool keep) {
    app.OnModal = [this, typed, keep](ui::Form& form) {
      ++dialogs;
      auto& d = static_cast<TfmStraighten&>(form);
      d.neAngle.UserType(typed);
      // Each number typed shows at once.
      if (const auto angle = d.neAngle.Value(); keep && angle) {
        EXPECT_EQ(view.Straighten(), *angle);
      }
      d.DialogKey(keep ? keys::Return : keys::Escape);
    };
  }
  PixelRect FramePixelsNow() const { return FramePixels(frame.PhotoRect, view.PhotoSize()); }
  std::string Readout() const { return main.StatusBar1.Panels()[1].text; }
};

TEST_F(Straighten, TheTypedAngleTurnsThePhotoAndTheFrameStaysOnIt) {
  Key(keys::A, ui::ssCtrl);  // the largest 1920 x 1080 frame: the photo's whole width
  Answer("3.5", true);
  Key(keys::T, ui::ssCtrl);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(view.Straighten(), 3.5);
  const TurnedPhoto turned{{1600, 1200}, 3.5};
  EXPECT_TRUE(CoversOnlyPhoto(turned, FramePixelsNow())) << "the frame moved in and shrank";
  EXPECT_NE(Readout().find("3.5°"), std::string::npos) << Readout();
  Key(keys::A, ui::ssCtrl);
  EXPECT_EQ(FramePixelsNow(), LargestOnTurned(turned, {1920, 1080, true}));

  // A drag to the canvas's corner, and the keys, keep the frame on the photo.
  Press(400, 300);
  Move(2, 2);
  Release(2, 2);
  EXPECT_TRUE(CoversOnlyPhoto(turned, FramePixelsNow()));
  for (int i = 0; i < 200; ++i) Key(keys::Left);
  EXPECT_TRUE(CoversOnlyPhoto(turned, FramePixelsNow()));

  // Emptied and kept, the box leaves the angle shown.
  Answer("", true);
  Key(keys::T, ui::ssCtrl);
  EXPECT_EQ(view.Straighten(), 3.5);
  // Left with Escape, the angle before stays; out of range, the box's limit.
  Answer("10", false);
  Key(keys::T, ui::ssCtrl);
  EXPECT_EQ(view.Straighten(), 3.5);
  main.SetStraighten(-80);
  EXPECT_EQ(view.Straighten(), -45);
  main.SetStraighten(0);
  EXPECT_EQ(Readout().find("°"), std::string::npos) << Readout();
  EXPECT_TRUE(errors.empty());
}

// The wheel over the angle box steps it by a tenth of a degree a notch, shown at once.
TEST_F(Straighten, TheWheelOverTheBoxStepsTheAngle) {
  app.OnModal = [this](ui::Form& form) {
    auto& d = static_cast<TfmStraighten&>(form);
    d.neAngle.UserMouseWheel(3 * ui::kWheelNotch);
    EXPECT_EQ(view.Straighten(), 0.3);
    d.neAngle.UserMouseWheel(-ui::kWheelNotch / 2);  // half a notch waits for the other half
    EXPECT_EQ(view.Straighten(), 0.3);
    d.neAngle.UserMouseWheel(-ui::kWheelNotch / 2);
    EXPECT_EQ(view.Straighten(), 0.2);
    d.DialogKey(keys::Return);
  };
  Key(keys::T, ui::ssCtrl);
  EXPECT_EQ(view.Straighten(), 0.2);
}

// A line drawn with Ctrl along a tilted horizon, or a leaning edge, turns the photo so that it
// is level, or upright; a click, Escape or the right button turn nothing.
TEST_F(Straighten, ALineDrawnWithCtrlLevelsIt) {
  auto draw = [this](int x0, int y0, int x1, int y1) {
    Press(x0, y0, ui::MouseButton::Left, ui::ssLeft | ui::ssCtrl);
    Move((x0 + x1) / 2, (y0 + y1) / 2, ui::ssLeft | ui::ssCtrl);
    Move(x1, y1, ui::ssLeft | ui::ssCtrl);
    Release(x1, y1);
  };
  draw(100, 300, 500, 314);  // sinks 14 in 400 to the right: 2.0 degrees clockwise
  EXPECT_EQ(view.Straighten(), -2.0);
  EXPECT_FALSE(frame.Exists) << "the line is no frame";
  draw(400, 100, 410, 500);  // leans 10 in 400: turned back by 1.4 more
  EXPECT_EQ(view.Straighten(), -0.6);
  draw(300, 300, 302, 301);
  EXPECT_EQ(view.Straighten(), -0.6);
  Press(100, 300, ui::MouseButton::Left, ui::ssLeft | ui::ssCtrl);
  Move(500, 400, ui::ssLeft | ui::ssCtrl);
  EXPECT_EQ(Key(keys::Escape), 0);
  Release(500, 400);
  EXPECT_EQ(view.Straighten(), -0.6);
  EXPECT_TRUE(errors.empty());
}

// The view shows the canvas: its corners beyond the turned photo are background, its centre
// the photo's centre.
TEST_F(Straighten, TheViewShowsThePhotoTurned) {
  const image::Bitmap& v = view.ViewBitmap;
  const uint8_t* centreBefore = v.Row(v.Height() / 2) + 3 * (v.Width() / 2);
  const int before = centreBefore[0];
  main.SetStraighten(10);
  const uint8_t* corner = v.Row(0);
  EXPECT_EQ(corner[0], 0x40);
  EXPECT_EQ(corner[1], 0x40);
  EXPECT_NEAR(v.Row(v.Height() / 2)[3 * (v.Width() / 2)], before, 40);
}

}  // namespace
}  // namespace framix
