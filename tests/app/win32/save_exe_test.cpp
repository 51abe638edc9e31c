// The whole save as a user makes it: Framix started on a photo in a folder with a Russian
// name, a frame dragged with real mouse messages on its paint box, the save button
// clicked; the cropped photo appears beside the source and the program says so.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenarios.h"
#include "app/win32/exe_test_support.h"
#include "app/win32/running_framix.h"
#include "app/win32/scenario_exe.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/win32/wide.h"

namespace {

using framix::platform::Narrow;

using namespace framix::exe_testing;

TEST(SaveExe, ADragAndTheSaveButtonWriteTheCropBesideThePhoto) {
  RunningFramix framix(L"Фрамикс проверка сохранения");
  ASSERT_NO_FATAL_FAILURE(framix.Start());
  ASSERT_NO_FATAL_FAILURE(framix.DragFrame());
  HWND save = FindChild(framix.main, L"Button", L"Сохранить");
  ASSERT_NE(save, nullptr);
  const std::wstring text = framix.ClickAndAnswer(save);
  EXPECT_EQ(text, L"Сохранено под именем - снимок_croped.jpg") << Narrow(text);

  // The counter is written after the message box closes.
  UINT counted = 0;
  for (int i = 0; i < 200 && counted == 0; ++i, Sleep(50))
    counted = GetPrivateProfileIntW(L"Info", L"Croped", 0, framix.ini.c_str());
  EXPECT_EQ(counted, 1u);

  framix::image::JpegDecoder decoder;
  ASSERT_NE(decoder.ReadFile(Narrow(framix.saved)), framix::image::FileRead::NoJpeg);
  EXPECT_EQ(decoder.Width(), 1920);
  EXPECT_EQ(decoder.Height(), 1080);
  EXPECT_EQ(decoder.Components(), 3);
  framix.Close();
}

// Three Right-arrow presses in the photo move the saved crop three photo pixels right.
TEST(SaveExe, ThreeRightArrowsSaveTheCropThreePhotoPixelsFurther) {
  RunningFramix framix(L"Фрамикс проверка клавиш");
  ASSERT_NO_FATAL_FAILURE(framix.Start());
  ScenarioExe driver(framix);
  framix::scenarios::Play(framix::scenarios::ThreeRightArrows(), driver);
  framix.Close();
}

// The mean distance between the places where a line of the picture turns from dark to light
// or back, x and y stepping along it from (x, y).
double MeanRun(const framix::image::Bitmap& b, int x, int y, int dx, int dy) {
  auto dark = [&](int px, int py) {
    const uint8_t* p = b.Row(py) + 3 * px;
    return p[0] + p[1] + p[2] < 3 * 128;
  };
  int first = -1, last = -1, turns = 0;
  for (int i = 0; x + dx < b.Width() && y + dy < b.Height(); ++i, x += dx, y += dy) {
    if (dark(x, y) == dark(x + dx, y + dy)) continue;
    if (first < 0) first = i;
    last = i;
    ++turns;
  }
  return turns > 1 ? double(last - first) / (turns - 1) : 0;
}

// A template applied after the frame is drawn fits the frame to its proportion at once: the
// file has the template's size, and the region it was cut from has its proportion too, so
// the squares of a chequered photo stay square.
TEST(SaveExe, ATemplateAppliedAfterTheFrameSavesAnUndistortedCrop) {
  RunningFramix framix(L"Фрамикс проверка шаблона");
  constexpr int kWidth = 1600, kHeight = 1200, kSquare = 20;
  std::vector<uint8_t> rgb(size_t{kWidth} * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      std::fill_n(rgb.begin() + (ptrdiff_t{y} * kWidth + x) * 3, 3,
                  (x / kSquare + y / kSquare) % 2 ? 255 : 0);
  framix::image::testing::WriteFile(
      Narrow(framix.photo),
      framix::image::testing::EncodeJpeg({.width = kWidth, .height = kHeight, .quality = 95}, rgb));
  ASSERT_TRUE(WritePrivateProfileStringW(L"Sizes", L"SizesCount", L"1", framix.ini.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(L"Sizes", L"Size1", L"10|15|true|85|_croped|Photo|cm|300",
                                         framix.ini.c_str()));
  ASSERT_NO_FATAL_FAILURE(framix.Start());
  ASSERT_NO_FATAL_FAILURE(framix.DragFrame());

  // The user picks the template from the list.
  HWND list = FindChild(framix.main, L"ComboBox");
  ASSERT_NE(list, nullptr);
  SendMessageW(list, CB_SETCURSEL, 1, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  HWND save = FindChild(framix.main, L"Button", L"Сохранить");
  ASSERT_NE(save, nullptr);
  const std::wstring text = framix.ClickAndAnswer(save);
  EXPECT_EQ(text, L"Сохранено под именем - снимок_croped.jpg") << Narrow(text);

  framix::image::JpegDecoder decoder;
  ASSERT_NE(decoder.ReadFile(Narrow(framix.saved)), framix::image::FileRead::NoJpeg);
  framix::image::Bitmap saved;
  decoder.Decode(saved);
  EXPECT_EQ(saved.Width(), 1181);  // 10 x 15 cm at 300 pixels per inch
  EXPECT_EQ(saved.Height(), 1772);
  const double across = MeanRun(saved, 0, saved.Height() / 2, 1, 0);
  const double down = MeanRun(saved, saved.Width() / 2, 0, 0, 1);
  ASSERT_GT(across, kSquare) << "the squares are enlarged";
  EXPECT_NEAR(across / down, 1, 0.01) << across << " across, " << down << " down";
  framix.Close();
}

// The user opens, through the real file dialog, a file that is no photo; the program says
// so, the photo on screen stays, and the save still writes its crop beside it and nothing
// beside the other file.
TEST(SaveExe, ARefusedOpenLeavesTheSaveWithThePhotoOnScreen) {
  RunningFramix framix(L"Фрамикс проверка отказа");
  ASSERT_NO_FATAL_FAILURE(framix.Start());
  ScenarioExe driver(framix);
  framix::scenarios::Play(
      framix::scenarios::ARefusedOpen(framix::scenarios::NotAJpeg("заметки.jpg")), driver);
  EXPECT_NE(GetFileAttributesW(framix.saved.c_str()), INVALID_FILE_ATTRIBUTES);
  framix.Close();
}

}  // namespace
