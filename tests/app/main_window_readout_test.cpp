// The status bar's readout of what a save of the frame would write, in both languages, as
// the frame and the size options change on the headless main window.
#include <gtest/gtest.h>

#include <string>

#include "app/photo_window.h"
#include "ui/event.h"

namespace framix {
namespace {

namespace keys = ui::keys;

// The photo window in the language the test is run for.
struct Readout : window_testing::PhotoWindow, ::testing::WithParamInterface<const char*> {
  // The executable path and its profile's Info/Lang entry are set before the base SetUp builds the
  // window, so they are in place whenever the window reads them.
  void SetUp() override {
    os.process.executablePath = "C:\\Framix\\Framix.exe";
    os.profile.Set("C:\\Framix\\Framix.ini", "Info", "Lang", GetParam());
    PhotoWindow::SetUp();
  }
  bool Russian() const { return std::string(GetParam()) == "ru"; }
  // The readout lives in the status bar's second panel; the first shows the photo's own size.
  const std::string& Shown() const { return main.StatusBar1.Panels()[1].text; }
};

// The whole 1600 x 1200 photo framed, the size options set as the user sets them.
TEST_P(Readout, WhatTheSaveWouldWriteForEachUnit) {
  // An empty string types an emptied box. For example, 20.32 cm is 8 in, at 100 DPI 800 px, half
  // of 1600; and 1600 px over 8 in gives the 200 ppi shown.
  struct Case {
    const char* name;
    ui::RadioButton* unit;
    const char *width, *height, *dpi;
    bool withoutScaling;
    const char* russian;
    const char* english;
  } const cases[] = {
      {"pixels, reduced", &main.rbPixels, "800", "600", "300", false,
       "Рамка 0, 0, 1600 × 1200 → сохранится 800 × 600 пикс., 50 %",
       "Frame 0, 0, 1600 × 1200 → saved 800 × 600 px, 50%"},
      {"pixels, enlarged", &main.rbPixels, "3200", "2400", "300", false,
       "Рамка 0, 0, 1600 × 1200 → сохранится 3200 × 2400 пикс., 200 %  (!) увеличение: в рамке "
       "меньше пикселей",
       "Frame 0, 0, 1600 × 1200 → saved 3200 × 2400 px, 200%  (!) enlarged: the frame has fewer "
       "pixels"},
      {"pixels, another proportion", &main.rbPixels, "1920", "1080", "300", false,
       "Рамка 0, 0, 1600 × 1200 → сохранится 1920 × 1080 пикс., 120 × 90 %  (!) увеличение: в "
       "рамке меньше пикселей",
       "Frame 0, 0, 1600 × 1200 → saved 1920 × 1080 px, 120 × 90%  (!) enlarged: the frame has "
       "fewer pixels"},
      {"pixels, a fraction", &main.rbPixels, "1000", "750", "300", false,
       "Рамка 0, 0, 1600 × 1200 → сохранится 1000 × 750 пикс., 62.5 %",
       "Frame 0, 0, 1600 × 1200 → saved 1000 × 750 px, 62.5%"},
      {"inches at 300, enlarged", &main.rbInchs, "8", "6", "300", false,
       "Рамка 0, 0, 1600 × 1200 → сохранится 2400 × 1800 пикс., 150 %, 200 пикс./дюйм  (!) "
       "увеличение: в рамке меньше пикселей",
       "Frame 0, 0, 1600 × 1200 → saved 2400 × 1800 px, 150%, 200 ppi  (!) enlarged: the frame "
       "has fewer pixels"},
      {"centimetres at 100, reduced", &main.rbCentimetre, "20.32", "15.24", "100", false,
       "Рамка 0, 0, 1600 × 1200 → сохранится 800 × 600 пикс., 50 %, 200 пикс./дюйм",
       "Frame 0, 0, 1600 × 1200 → saved 800 × 600 px, 50%, 200 ppi"},
      {"centimetres, no DPI: no saved size", &main.rbCentimetre, "20.32", "15.24", "", false,
       "Рамка 0, 0, 1600 × 1200, 200 пикс./дюйм", "Frame 0, 0, 1600 × 1200, 200 ppi"},
      {"no width: the frame alone", &main.rbInchs, "", "6", "300", false, "Рамка 0, 0, 1600 × 1200",
       "Frame 0, 0, 1600 × 1200"},
      {"without scaling: the frame's own size", &main.rbInchs, "", "", "", true,
       "Рамка 0, 0, 1600 × 1200 → сохранится 1600 × 1200 пикс., 100 %",
       "Frame 0, 0, 1600 × 1200 → saved 1600 × 1200 px, 100%"},
  };
  // With the lock off, typing a new proportion leaves the frame as it is, so every case reads the
  // same whole-photo frame.
  main.chbSaveProporsion.SetChecked(false);
  // Focus on the paint box lets the Ctrl+A that follows reach it and frame all 1600 x 1200 pixels.
  main.PaintBox2.SetFocus();
  EXPECT_EQ(Shown(), "") << "no frame yet";
  Key(keys::A, ui::ssCtrl);
  // The cases share one window in order; each types every box, so none inherits a size from the
  // one before.
  for (const Case& c : cases) {
    c.unit->UserClick();
    main.neWidth.UserType(c.width);
    main.neHeight.UserType(c.height);
    main.neDPI.UserType(c.dpi);
    // A click toggles the box, so it is clicked only when its state differs from the case's.
    if (main.chbWithoutScaling.Checked() != c.withoutScaling) main.chbWithoutScaling.UserClick();
    EXPECT_EQ(Shown(), Russian() ? c.russian : c.english) << c.name;
  }
  EXPECT_TRUE(errors.empty()) << "empty fields leave parts out, never an error";
}

TEST_P(Readout, FollowsTheDragAndTheKeysAndGoesWithTheFrame) {
  main.chbSaveProporsion.SetChecked(false);
  main.neWidth.UserType("400");
  main.neHeight.UserType("200");
  const std::string word = Russian() ? "Рамка " : "Frame ";
  const std::string saved =
      Russian() ? " → сохранится 400 × 200 пикс., " : " → saved 400 × 200 px, ";
  // Box coordinates are doubled into photo pixels: (100, 100) to (300, 200) on the box gives (200,
  // 200) to (600, 400), 401 x 201 inclusive.
  Press(100, 100);
  Move(300, 200);
  // Only the frame part is compared, since the percentages change with every movement.
  EXPECT_EQ(Shown().substr(0, Shown().find(" →")), word + "200, 200, 401 × 201")
      << "during the drag: the frame its release would give";
  Move(400, 300);
  // The ratios are truncated, not rounded: 400 / 601 is 66.56 and 200 / 401 is 49.88.
  EXPECT_EQ(Shown(),
            word + "200, 200, 601 × 401" + saved + (Russian() ? "66.6 × 49.9 %" : "66.6 × 49.9%"));
  Release(400, 300);
  EXPECT_EQ(Shown().substr(0, Shown().find(" →")), word + "200, 200, 601 × 401");
  // Shift with Right moves the frame ten photo columns: 200 becomes 210.
  Key(keys::Right, ui::ssShift);
  EXPECT_EQ(Shown().substr(0, Shown().find(" →")), word + "210, 200, 601 × 401");

  main.Edit2.SetText("100");
  // The zoom changes the mapping of box to photo, yet the readout stays in photo pixels.
  main.View.ApplyTypedZoom();
  EXPECT_EQ(Shown().substr(0, Shown().find(" →")), word + "210, 200, 601 × 401")
      << "a zoom leaves the frame's pixels as they are";

  // A changed photo drops the frame, so the readout is emptied.
  ui::Fire(view.OnPhotoChanged);  // as a load of another photo
  EXPECT_EQ(Shown(), "");
}

// Each test runs once per language, and Russian() picks the expected text from the parameter.
INSTANTIATE_TEST_SUITE_P(BothLanguages, Readout, ::testing::Values("ru", "en"));

}  // namespace
}  // namespace framix
