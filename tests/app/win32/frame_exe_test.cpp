// The frame as a photographer tried it on the real program, with the messages a real mouse
// and keyboard send: a 3640 x 2400 photo at the fit zoom, the lock on at 1920 x 1080. What
// is drawn is what the save cuts, the lock holds in whole photo pixels, a move keeps the
// size, a new proportion stays inside the frame, and the quality box takes only digits.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "app/win32/exe_test_support.h"
#include "app/win32/running_framix.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/win32/wide.h"

namespace {

using framix::platform::Narrow;
using namespace framix::exe_testing;

// The size of the crop the save wrote, or (0, 0).
std::pair<int, int> SavedSize(const RunningFramix& framix) {
  framix::image::JpegDecoder decoder;
  if (decoder.ReadFile(Narrow(framix.saved)) != framix::image::FileRead::Header) return {0, 0};
  return {decoder.Width(), decoder.Height()};
}

bool HasProportion(std::pair<int, int> size, double width, double height) {
  const auto [w, h] = size;
  return width >= height ? h == std::lround(w * height / width) && w > 0
                         : w == std::lround(h * width / height) && h > 0;
}

std::wstring Text(HWND edit) {
  wchar_t text[256] = {};
  SendMessageW(edit, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  return text;
}

TEST(FrameExe, WhatIsDrawnIsWhatTheSaveCuts) {
  RunningFramix framix(L"Фрамикс проверка рамки");
  ASSERT_NO_FATAL_FAILURE(framix.Start(3640, 2400));
  HWND save = FindChild(framix.main, L"Button", L"Сохранить");
  HWND withoutScaling = FindChild(framix.main, L"Button", L"Без масштабирования");
  HWND width = FindChild(framix.main, L"Edit", L"1920");
  HWND height = FindChild(framix.main, L"Edit", L"1080");
  ASSERT_TRUE(save && withoutScaling && width && height)
      << save << " " << withoutScaling << " " << width << " " << height;
  const std::wstring saved = L"Сохранено под именем - снимок_croped.jpg";

  // A click on a photo just opened makes no frame: the save asks for one.
  framix.Mouse({{300, 200}});
  EXPECT_EQ(framix.StatusText(1), L"");
  EXPECT_EQ(framix.ClickAndAnswer(save), L"Сначала выделите рамкой часть фотографии.");

  // A locked drag straight across makes a frame of the proportion, in whole photo pixels:
  // saved at its own size, the crop has it.
  SendMessageW(withoutScaling, BM_CLICK, 0, 0);
  framix.Mouse({{300, 200}, {500, 200}, {700, 200}});
  const std::wstring drawn = framix.StatusText(1);
  EXPECT_EQ(framix.ClickAndAnswer(save), saved);
  const auto across = SavedSize(framix);
  EXPECT_GT(across.first, 1500) << "the frame grows with the movement across";
  EXPECT_TRUE(HasProportion(across, 1920, 1080)) << across.first << " x " << across.second;

  // Clicks outside and inside the frame change nothing.
  framix.Mouse({{740, 470}});
  framix.Mouse({{450, 250}});
  EXPECT_EQ(framix.StatusText(1), drawn);

  // A move takes the frame elsewhere and keeps its size to the pixel.
  framix.Mouse({{450, 250}, {470, 260}, {487, 273}});
  EXPECT_NE(framix.StatusText(1), drawn);
  EXPECT_EQ(framix.ClickAndAnswer(save), saved);
  EXPECT_EQ(SavedSize(framix), across);

  // A new proportion takes the largest frame of it inside the one placed.
  framix.Type(width, L"1080");
  framix.Type(height, L"1350");
  EXPECT_EQ(framix.ClickAndAnswer(save), saved);
  const auto portrait = SavedSize(framix);
  EXPECT_TRUE(HasProportion(portrait, 1080, 1350)) << portrait.first << " x " << portrait.second;
  EXPECT_EQ(portrait.second, across.second) << "as high as the frame placed, no higher";
  EXPECT_LT(portrait.first, across.first);
  framix.Close();
}

TEST(FrameExe, TheQualityBoxTakesOnlyDigits) {
  RunningFramix framix(L"Фрамикс проверка качества");
  ASSERT_NO_FATAL_FAILURE(framix.Start());
  HWND quality = FindChild(framix.main, L"Edit", L"85");
  HWND save = FindChild(framix.main, L"Button", L"Сохранить");
  ASSERT_TRUE(quality && save);
  framix.Type(quality, L"9o");
  EXPECT_EQ(Text(quality), L"9");
  framix.Type(quality, L"92.5");  // the point is refused, 925 is brought into 1..100
  EXPECT_EQ(Text(quality), L"100");
  framix.Type(quality, L"abc");
  EXPECT_EQ(Text(quality), L"");
  ASSERT_NO_FATAL_FAILURE(framix.DragFrame());
  EXPECT_EQ(framix.ClickAndAnswer(save), L"В поле «Качество компресии JPEG» должно быть число.");
  EXPECT_EQ(GetFileAttributesW(framix.saved.c_str()), INVALID_FILE_ATTRIBUTES);
  framix.Close();
}

// A save the system refuses says why: here the crop of that name is read-only. The save asks
// first, as the file is not one this run wrote.
TEST(FrameExe, ASaveTheSystemRefusesSaysWhy) {
  RunningFramix framix(L"Фрамикс проверка отказа записи");
  ASSERT_NO_FATAL_FAILURE(framix.Start());
  framix::image::testing::WriteFile(Narrow(framix.saved), {'o', 'l', 'd'});
  SetFileAttributesW(framix.saved.c_str(), FILE_ATTRIBUTE_READONLY);
  HWND save = FindChild(framix.main, L"Button", L"Сохранить");
  ASSERT_NE(save, nullptr);
  ASSERT_NO_FATAL_FAILURE(framix.DragFrame());
  const std::wstring question = framix.ClickAndAnswer(save, IDYES);
  EXPECT_EQ(question.rfind(L"«снимок_croped.jpg» уже есть.", 0), 0u) << Narrow(question);
  EXPECT_EQ(framix.Answer(), L"Ошибка при сохранении: файл «снимок_croped.jpg» только для чтения.");
  SetFileAttributesW(framix.saved.c_str(), FILE_ATTRIBUTE_NORMAL);
  framix.Close();
}

// A photo whose file ends early opens with what there is, and the status bar says so.
TEST(FrameExe, APhotoThatEndsEarlyOpensWithANote) {
  RunningFramix framix(L"Фрамикс проверка обрыва");
  auto jpeg = framix::image::testing::EncodeJpeg(
      {.width = 1600, .height = 1200}, framix::image::testing::TestPicture(1600, 1200, 3));
  jpeg.resize(jpeg.size() / 2);
  framix::image::testing::WriteFile(Narrow(framix.photo), jpeg);
  ASSERT_NO_FATAL_FAILURE(framix.Start());
  std::wstring note;
  for (int i = 0; i < 200 && note.empty(); ++i, Sleep(50)) note = framix.StatusText(1);
  EXPECT_EQ(note, L"Файл обрывается: остаток фотографии серый.");
  EXPECT_EQ(framix.StatusText(0), L" 1600x1200");
  framix.Close();
}

}  // namespace
