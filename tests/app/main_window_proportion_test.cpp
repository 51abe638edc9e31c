// With the proportion lock on, a change of the requested proportion fits the frame to it at
// once, so that the save writes undistorted pixels; with the lock off the frame stays as
// drawn. Driven through the controls' User* calls on the headless main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/photo_window.h"
#include "geometry/rect_mapping.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/scratch_folder.h"

namespace framix {
namespace {

using Photo = geometry::PhotoRectangle;
using platform::testing::ScratchFolder;

// A black disc of this radius on white, at the centre of the frame drawn below.
constexpr double kDiscX = 800.5, kDiscY = 525.5, kDiscRadius = 120;

std::vector<uint8_t> DiscPicture(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 255);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double dx = x + 0.5 - kDiscX, dy = y + 0.5 - kDiscY;
      if (dx * dx + dy * dy <= kDiscRadius * kDiscRadius)
        std::fill_n(rgb.begin() + (static_cast<ptrdiff_t>(y) * width + x) * 3, 3, 0);
    }
  return rgb;
}

// The columns and rows the dark pixels of a picture span.
struct Extent {
  int width = 0, height = 0;
};
Extent DarkExtent(const image::Bitmap& b) {
  int left = b.Width(), right = -1, top = b.Height(), bottom = -1;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const uint8_t* p = b.Row(y) + 3 * x;
      if (p[0] + p[1] + p[2] >= 3 * 128) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  return {right - left + 1, bottom - top + 1};
}

// The window of photo_window.h with a 1600 x 1200 photo of the disc opened from a file, so
// that the save writes beside it: zoom 0.5, photo pixels twice the paint box's.
struct LockedProportion : window_testing::PhotoWindow {
  ScratchFolder dir{"framix-proportion"};
  std::string photo = dir / "disc.jpg";

  void SetUp() override {
    PhotoWindow::SetUp();
    image::testing::WriteFile(
        photo, image::testing::EncodeJpeg({.width = 1600, .height = 1200, .quality = 95},
                                          DiscPicture(1600, 1200)));
    Reopen();
  }
  // Opens the photo afresh: no frame, and the options back at 1920 x 1080 pixels.
  void Reopen() {
    main.chbSaveProporsion.SetChecked(true);
    main.rbPixels.UserClick();
    main.neWidth.UserType("1920");
    main.neHeight.UserType("1080");
    os.dialogs.answer = photo;
    main.btnOpen.UserClick();
    view::testing::FinishLoading(os.threads, view);
    ASSERT_TRUE(view.PhotoLoaded);
    ASSERT_EQ(view.Transform.Zoom, 0.5);
  }
  // From (200, 150) to (600, 375) on the box: (400, 300)-(1200, 750), 801 x 451 photo
  // pixels, 1920 : 1080 in whole pixels (Round(450.56)), around the disc. Locked, the frame
  // grows with the larger movement, and a row less asks for the same frame.
  void DrawSixteenByNine() {
    const int y = main.chbSaveProporsion.Checked() ? 374 : 375;
    Press(200, 150);
    Move(600, y);
    Release(600, y);
    ASSERT_EQ(frame.PhotoRect, (Photo{400, 300, 1200, 750}));
  }
  void ChooseTemplate(const TMyItem& item) {
    main.TemplateList = {item};
    main.ComboBox1.SetItems({"Custom", item.Name});
    main.ComboBox1.UserSelect(1);
  }
};

const TMyItem kPhoto10x15{10, 15, true, 85, "_croped", "Фото 10x15", "cm", 300};
// The largest 10 : 15 frame inside the 801 x 451 one, around the same centre: 301 x 451.
constexpr Photo kPortrait{650, 300, 950, 750};

TEST_F(LockedProportion, AChangedProportionFitsTheFrameAndTheSaveKeepsTheDiscRound) {
  struct Case {
    const char* name;
    bool lockedAtTheDraw;
    std::function<void()> change;
    Photo frame;
    int savedWidth, savedHeight;
  };
  const Case cases[] = {
      {"a 10 x 15 cm template", true, [&] { ChooseTemplate(kPhoto10x15); }, kPortrait, 1181, 1772},
      {"cm picked, then 10 and 15 typed key by key", true,
       [&] {
         main.rbCentimetre.UserClick();
         main.neWidth.UserType("1");
         main.neWidth.UserType("10");
         main.neHeight.UserType("1");
         main.neHeight.UserType("15");
       },
       kPortrait, 1181, 1772},
      {"1000 and 1500 typed key by key, through an emptied box", true,
       [&] {
         for (const char* typed : {"", "1", "10", "100", "1000"}) main.neWidth.UserType(typed);
         for (const char* typed : {"", "1", "15", "150", "1500"}) main.neHeight.UserType(typed);
       },
       kPortrait, 1000, 1500},
      {"the lock switched on after 10 x 15 cm was set", false,
       [&] {
         main.rbCentimetre.UserClick();
         main.neWidth.UserType("10");
         main.neHeight.UserType("15");
         main.chbSaveProporsion.UserClick();
       },
       kPortrait, 1181, 1772},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Reopen());
    if (!c.lockedAtTheDraw) main.chbSaveProporsion.UserClick();
    DrawSixteenByNine();
    const int presents = main.PaintBox2.PresentCount();
    c.change();
    EXPECT_EQ(frame.PhotoRect, c.frame);
    EXPECT_EQ(frame.ViewRect, geometry::PhotoRectToView(c.frame, view.Transform));
    EXPECT_GT(main.PaintBox2.PresentCount(), presents) << "shown at once";
    EXPECT_EQ(main.StatusBar1.Panels()[1].text.rfind("Рамка 650, 300, 301 × 451", 0), 0u)
        << main.StatusBar1.Panels()[1].text;

    boxes.clear();
    main.btnSave.UserClick();
    ASSERT_EQ(boxes, std::vector<std::string>{"Сохранено под именем - disc_croped.jpg"});
    image::JpegDecoder decoder;
    ASSERT_NE(decoder.ReadFile(dir / "disc_croped.jpg"), image::FileRead::NoJpeg);
    image::Bitmap saved;
    decoder.Decode(saved);
    EXPECT_EQ(saved.Width(), c.savedWidth);
    EXPECT_EQ(saved.Height(), c.savedHeight);
    const Extent disc = DarkExtent(saved);
    EXPECT_GT(disc.width, 300);
    // Whole pixels hold 2 : 3 to within half a pixel of the frame's 301 columns.
    EXPECT_NEAR(double(disc.width) / disc.height, 1, 0.005) << "a circle stays a circle";
  }
  EXPECT_TRUE(errors.empty());
}

// A fit never shows more of the photo than the user framed: the largest frame of the new
// proportion inside the placed one, about its centre. Switching the lock back and forth, or
// typing the old size again, comes back to the same frames and never shrinks them step by
// step.
TEST_F(LockedProportion, TheFitStaysInsideThePlacedFrameAboutItsCentreAndNeverCreeps) {
  main.chbSaveProporsion.UserClick();
  Press(100, 100);  // unlocked: (200, 200)-(1400, 614), 1201 x 415, centred at (800.5, 407.5)
  Move(700, 307);
  Release(700, 307);
  main.neWidth.UserType("10");
  main.neHeight.UserType("15");
  const Photo drawn{200, 200, 1400, 614};
  EXPECT_EQ(frame.PhotoRect, drawn) << "unlocked, the frame stays as drawn";

  // 10 : 15 inside 1201 x 415: 277 x 415.
  const Photo portrait{662, 200, 938, 614};
  struct Step {
    const char* name;
    std::function<void()> act;
    Photo frame;
  } const steps[] = {
      {"lock on", [&] { main.chbSaveProporsion.UserClick(); }, portrait},
      {"lock off: stays", [&] { main.chbSaveProporsion.UserClick(); }, portrait},
      {"lock on again", [&] { main.chbSaveProporsion.UserClick(); }, portrait},
      {"the width emptied: nothing to fit to", [&] { main.neWidth.UserType(""); }, portrait},
      {"20 : 15", [&] { main.neWidth.UserType("20"); }, {524, 200, 1076, 614}},
      {"back to 10 : 15", [&] { main.neWidth.UserType("10"); }, portrait},
      {"a DPI typed: the proportion stays", [&] { main.neDPI.UserType("600"); }, portrait},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(frame.PhotoRect, s.frame) << s.name;
  }

  // A frame the user moves is where the next fit starts from.
  uint16_t right = ui::keys::Right;
  main.PaintBox2.UserKeyDown(right, ui::ssNone);
  EXPECT_EQ(frame.PhotoRect, (Photo{663, 200, 939, 614}));
  main.neWidth.UserType("15");
  EXPECT_EQ(frame.PhotoRect, (Photo{663, 269, 939, 545})) << "15 : 15 inside the moved frame";
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace framix
