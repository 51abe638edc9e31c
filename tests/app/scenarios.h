#pragma once

// What a user does on the main window, step by step, and what the program must answer to each
// step: written once, played by two drivers. The headless one (app/scenario_window.h) does
// the steps through the window's controls, in the native and the Windows tests; the one
// under Wine (app/win32/scenario_exe.h) sends the real Framix.exe the messages a user's
// mouse and keys send. A scenario begins with the program showing a photo of the driver's
// own, unless its first step starts the program.
//
// A driver has:
//   void Do(const Step&)          the step once, by the driver's means
//   std::string Says()            the message box the step ended in, answered; its text
//   std::string CropName()        the file name a save of the driver's photo writes
//   image::Bitmap SavedCrop()     that file, decoded
//   bool ShowsThePhoto()          the driver's photo is still the one on screen
//   bool RunsOn()                 the main window is there and the program runs on
//   bool OnlyTheOpenedBesideIt()  the folder of the files Open gave holds nothing else

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/bitmap.h"
#include "image/jpeg_fixtures.h"

namespace framix::scenarios {

// A file given to the program: its name and its bytes.
struct File {
  std::string name;
  std::vector<uint8_t> bytes;
};

enum class Act {
  StartWith,       // the program started with `file` on its command line, as "Open with" does
  WithoutScaling,  // "Without scaling" ticked
  DrawFrame,       // a frame drawn on the photo
  PressRight,      // the Right arrow key, in the photo
  Open,            // `file`, in a folder of its own, given to open: by the open button's
                   // dialog, or any other way into the window the driver is told to take
  Save,            // the save button
};

struct Step {
  Act act;
  int times = 1;
  std::optional<File> file{};  // StartWith, Open
  // What must follow. The message box the step ends in, "{crop}" standing for CropName();
  // none is looked for when empty.
  std::string says{};
  // A save: its crop is the crop saved before, moved this many photo columns right.
  std::optional<int> columnsFurther{};
  bool photoStays = false;         // the driver's photo is still on screen
  bool runsOn = false;             // the program runs on after the message box
  bool nothingBesideOpen = false;  // nothing was written beside the files Open gave
};

inline const std::string kSaved = "Сохранено под именем - {crop}";

// A file the program must refuse to open, and what it says then.
struct Refused {
  File file;
  std::string says;
};

inline Refused NotAJpeg(const std::string& name) {
  return {{name, {'n', 'o', 't', 'e', 's'}},
          "Не удалось открыть «" + name + "»: это не фотография JPEG."};
}
inline Refused EmptyFile(const std::string& name) {
  return {{name, {}}, "Не удалось открыть «" + name + "»: файл пуст."};
}
// A JPEG whose header alone is refused: 65500 x 65500 pixels.
inline Refused HugeHeader(const std::string& name) {
  using namespace image::testing;
  std::vector<uint8_t> huge = EncodeJpeg({.width = 8, .height = 8}, TestPicture(8, 8, 3));
  const size_t sof = FindMarker(huge, 0xC0);
  EXPECT_NE(sof, std::string::npos);
  if (sof != std::string::npos)
    huge[sof + 3] = 0xFF, huge[sof + 4] = 0xDC, huge[sof + 5] = 0xFF, huge[sof + 6] = 0xDC;
  return {{name, huge},
          "Не удалось открыть «" + name +
              "»: в нём 65500 × 65500 пикселей, а открываются фотографии не больше 268 "
              "мегапикселей."};
}

// The keys move the frame in whole photo pixels: three Right presses save the crop three
// columns further.
inline std::vector<Step> ThreeRightArrows() {
  return {
      {.act = Act::WithoutScaling},
      {.act = Act::DrawFrame},
      {.act = Act::Save, .says = kSaved},
      {.act = Act::PressRight, .times = 3},
      {.act = Act::Save, .says = kSaved, .columnsFurther = 3},
  };
}

// An open that is refused says why and leaves the photo on screen; the save still writes that
// photo's crop beside it, and nothing beside the refused file.
inline std::vector<Step> ARefusedOpen(const Refused& refused) {
  return {
      {.act = Act::DrawFrame},
      {.act = Act::Open, .file = refused.file, .says = refused.says, .photoStays = true},
      {.act = Act::Save, .says = kSaved, .nothingBesideOpen = true},
  };
}

// A damaged photo named on the command line, as "Open with" passes it: the program says why
// and runs on.
inline std::vector<Step> ADamagedPhotoOnTheCommandLine(const Refused& damaged) {
  return {{.act = Act::StartWith, .file = damaged.file, .says = damaged.says, .runsOn = true}};
}

// The shift, within four columns either way, that lays `after` best over `before`: crops of
// one size, saved one to one from a photo that repeats every 8 columns, so nearer shifts only.
inline int BestShift(const image::Bitmap& before, const image::Bitmap& after) {
  int best = 0;
  double bestError = -1;
  for (int shift = -4; shift <= 4; ++shift) {
    double error = 0;
    for (int y = 0; y < before.Height(); ++y)
      for (int x = 4; x < before.Width() - 4; ++x)
        for (int c = 0; c < 3; ++c) {
          const double d = double(after.Row(y)[3 * x + c]) - before.Row(y)[3 * (x + shift) + c];
          error += d * d;
        }
    if (bestError < 0 || error < bestError) best = shift, bestError = error;
  }
  return best;
}

inline std::string Filled(std::string text, const std::string& crop) {
  const size_t at = text.find("{crop}");
  if (at != std::string::npos) text.replace(at, 6, crop);
  return text;
}

// Plays the steps on a driver and checks what follows each.
template <class Driver>
void Play(const std::vector<Step>& steps, Driver& driver) {
  std::optional<image::Bitmap> saved;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    for (int n = 0; n < step.times; ++n) ASSERT_NO_FATAL_FAILURE(driver.Do(step));
    if (!step.says.empty()) {
      EXPECT_EQ(driver.Says(), Filled(step.says, driver.CropName()));
    }
    if (step.photoStays) {
      EXPECT_TRUE(driver.ShowsThePhoto()) << "the photo on screen is gone";
    }
    if (step.runsOn) {
      EXPECT_TRUE(driver.RunsOn()) << "the window is gone or the program ended";
    }
    if (step.nothingBesideOpen) {
      EXPECT_TRUE(driver.OnlyTheOpenedBesideIt()) << "something was written beside the refused";
    }
    if (step.act != Act::Save) continue;
    image::Bitmap crop = driver.SavedCrop();
    if (step.columnsFurther) {
      ASSERT_TRUE(saved) << "no crop saved before";
      ASSERT_GT(saved->Width(), 100);
      ASSERT_EQ(crop.Width(), saved->Width());
      ASSERT_EQ(crop.Height(), saved->Height());
      EXPECT_EQ(BestShift(*saved, crop), *step.columnsFurther);
    }
    saved = std::move(crop);
  }
}

}  // namespace framix::scenarios
