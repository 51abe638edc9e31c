// Composing through the window's controls: the frame typed in numbers, the portrait and
// landscape swap, the guides, the units that convert, and Alt's resize about the centre.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/frame_dialog.h"
#include "app/photo_window.h"

namespace framix {
namespace {

using window_testing::PhotoWindow;
using Photo = geometry::PhotoRectangle;
namespace keys = ui::keys;

// The user's part in the frame dialog: what they type, and how they leave it.
struct DialogPlay {
  std::function<void(TfmFrame&)> type;
  bool apply = true;
};

struct ComposeWindow : PhotoWindow {
  int dialogs = 0;
  std::string shownLeft, shownTop, shownWidth, shownHeight;

  void Play(const DialogPlay& play) {
    app.OnModal = [this, play](ui::Form& form) {
      ++dialogs;
      auto& d = static_cast<TfmFrame&>(form);
      shownLeft = d.neLeft.Text();
      shownTop = d.neTop.Text();
      shownWidth = d.neWidth.Text();
      shownHeight = d.neHeight.Text();
      if (play.type) play.type(d);
      d.DialogKey(play.apply ? keys::Return : keys::Escape);
    };
  }
  void Sizes(double width, double height) {
    main.neWidth.SetValue(width);
    main.neHeight.SetValue(height);
  }
  Photo FramePhoto() const { return main.Crop.Frame.PhotoRect; }
};

TEST_F(ComposeWindow, TheFrameTypedInNumbersFollowsTheLockAndStaysOnThePhoto) {
  Key(keys::A, ui::ssCtrl);  // 1920 x 1080 locked: 1600 x 900 from row 150
  ASSERT_EQ(FramePhoto(), (Photo{0, 150, 1599, 1049}));
  struct Case {
    const char* name;
    bool locked;
    DialogPlay play;
    Photo end;
  } const cases[] = {
      {"locked: a typed width brings the height",
       true,
       {[](TfmFrame& d) {
         d.neWidth.UserType("800");
         EXPECT_EQ(d.neHeight.Text(), "450");
         d.neLeft.UserType("100");
         d.neTop.UserType("40");
       }},
       {100, 40, 899, 489}},
      {"locked: a typed height brings the width, and the frame moves onto the photo",
       true,
       {[](TfmFrame& d) {
         d.neHeight.UserType("720");
         EXPECT_EQ(d.neWidth.Text(), "1280");
         d.neLeft.UserType("1000");
         d.neTop.UserType("1000");
       }},
       {320, 480, 1599, 1199}},
      {"free: both sides as typed",
       false,
       {[](TfmFrame& d) {
         d.neWidth.UserType("300");
         d.neHeight.UserType("500");
         EXPECT_EQ(d.neWidth.Text(), "300");
       }},
       {0, 150, 299, 649}},
      {"Escape leaves the frame as it was",
       true,
       {[](TfmFrame& d) { d.neWidth.UserType("10"); }, false},
       {0, 150, 1599, 1049}},
  };
  for (const Case& c : cases) {
    main.Crop.Begin(Photo{0, 150, 1599, 1049}, view.Transform, view.PhotoSize());
    {
      ui::Detached quiet(main.chbSaveProporsion.OnClick);
      main.chbSaveProporsion.SetChecked(c.locked);
    }
    Play(c.play);
    Key(keys::E, ui::ssCtrl);
    EXPECT_EQ(shownLeft + " " + shownTop + " " + shownWidth + " " + shownHeight, "0 150 1600 900")
        << c.name;
    EXPECT_EQ(FramePhoto(), c.end) << c.name;
  }
  EXPECT_EQ(dialogs, 4);

  // Without a frame the boxes start from the whole photo, and what is typed is the frame.
  main.Crop.Clear();
  Play({[](TfmFrame& d) {
    d.neWidth.UserType("320");
    d.neLeft.UserType("8");
  }});
  Key(keys::E, ui::ssCtrl);
  EXPECT_EQ(shownLeft + " " + shownTop + " " + shownWidth + " " + shownHeight, "0 0 1600 1200");
  EXPECT_EQ(FramePhoto(), (Photo{8, 0, 327, 179}));
  EXPECT_TRUE(frame.Exists);
  dialogs = 4;

  // A double-click on the readout opens it too; on the other parts, nothing.
  Play({});
  main.StatusBar1.UserDoubleClick(0);
  EXPECT_EQ(dialogs, 4);
  main.StatusBar1.UserDoubleClick(1);
  EXPECT_EQ(dialogs, 5);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ComposeWindow, XSwapsTheSizesAndTurnsALockedFrameAboutItsCentre) {
  Key(keys::A, ui::ssCtrl);
  Key(keys::X);
  EXPECT_EQ(main.neWidth.Value(), 1080);
  EXPECT_EQ(main.neHeight.Value(), 1920);
  // 900 x 1600 does not fit 1200 rows: the largest 9 : 16 frame there, about the centre.
  EXPECT_EQ(FramePhoto(), (Photo{462, 0, 1136, 1199}));

  main.sbSwap.UserClick();
  EXPECT_EQ(main.neWidth.Value(), 1920);
  EXPECT_EQ(main.neHeight.Value(), 1080);
  EXPECT_EQ(FramePhoto(), (Photo{199, 262, 1398, 936}));

  // Free, the frame stays; in a box, X is a letter.
  {
    ui::Detached quiet(main.chbSaveProporsion.OnClick);
    main.chbSaveProporsion.SetChecked(false);
  }
  Key(keys::X);
  EXPECT_EQ(main.neWidth.Value(), 1080);
  EXPECT_EQ(FramePhoto(), (Photo{199, 262, 1398, 936}));
  main.eSufix.SetFocus();
  EXPECT_EQ(KeyIn(main.eSufix, keys::X, ui::ssNone), keys::X);
  EXPECT_EQ(main.neWidth.Value(), 1080);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ComposeWindow, GCyclesTheGuidesAndAPassportSizeAddsItsBands) {
  Key(keys::A, ui::ssCtrl);
  for (const view::Guide guide : {view::Guide::Thirds, view::Guide::Golden, view::Guide::Diagonals,
                                  view::Guide::Centre, view::Guide::None}) {
    Key(keys::G);
    EXPECT_EQ(main.Guides, guide);
    ASSERT_TRUE(view.Frame());
    EXPECT_EQ(view.Frame()->Guides, guide);
  }
  struct Case {
    double width, height;
    bool passport;
  } const cases[] = {{1920, 1080, false},
                     {35, 45, true},
                     {3.5, 4.5, true},
                     {413, 531, true},  // 35 x 45 mm at 300 ppi, rounded
                     {7, 10, false}};
  for (const Case& c : cases) {
    Sizes(c.width, c.height);
    ASSERT_TRUE(view.Frame());
    EXPECT_EQ(view.Frame()->Passport, c.passport) << c.width << " x " << c.height;
  }
}

TEST_F(ComposeWindow, UnitsConvertAtTheDpiAndComeBackExactly) {
  Sizes(1080, 1350);
  main.rbCentimetre.UserClick();
  EXPECT_EQ(main.neWidth.Text(), "9.14");
  EXPECT_EQ(main.neHeight.Text(), "11.43");
  main.rbInchs.UserClick();
  EXPECT_EQ(main.neWidth.Text(), "3.6");
  EXPECT_EQ(main.neHeight.Text(), "4.5");
  main.rbCentimetre.UserClick();
  main.rbPixels.UserClick();
  EXPECT_EQ(main.neWidth.Text(), "1080");
  EXPECT_EQ(main.neHeight.Text(), "1350");

  // Typed numbers convert as they stand; pixels are whole.
  main.rbCentimetre.UserClick();
  main.neWidth.UserType("10");
  main.neHeight.UserType("15");
  main.rbPixels.UserClick();
  EXPECT_EQ(main.neWidth.Text(), "1181");
  EXPECT_EQ(main.neHeight.Text(), "1772");

  // Without pixels per inch the numbers stay.
  main.neDPI.UserType("");
  main.rbInchs.UserClick();
  EXPECT_EQ(main.neWidth.Text(), "1181");

  // A template sets its own numbers in its own unit.
  main.neDPI.UserType("300");
  const int print = 1;  // the first ready template: 10 x 15 cm
  main.ComboBox1.UserSelect(print);
  EXPECT_TRUE(main.rbCentimetre.Checked());
  EXPECT_EQ(main.neWidth.Text(), "10");
  EXPECT_EQ(main.neHeight.Text(), "15");
  EXPECT_TRUE(errors.empty());
}

TEST_F(ComposeWindow, AltResizesAboutTheCentreWithTheLockHeld) {
  Key(keys::A, ui::ssCtrl);  // paint box (0, 75)-(799, 524), centre (400, 300)
  const Photo before = FramePhoto();
  Press(799, 524);
  Move(700, 470, ui::ssLeft | ui::ssAlt);
  Release(700, 470);
  const Photo after = FramePhoto();
  EXPECT_DOUBLE_EQ(after.Left + after.Right, before.Left + before.Right);
  EXPECT_NEAR(after.Top + after.Bottom, before.Top + before.Bottom, 1);
  const double width = after.Right - after.Left + 1, height = after.Bottom - after.Top + 1;
  EXPECT_LT(width, 1600);
  EXPECT_EQ(std::lround(width * 9 / 16), std::lround(height)) << width << " x " << height;
}

}  // namespace
}  // namespace framix
