// A folder of photos cropped in one sitting on the real program: five photos, one a portrait
// and one stored turned, each of two greys (left half, right half). A frame is drawn on the
// right half of the first; then save, PgDn, save … : five crops, each of its own photo, of
// the requested size, and each from the right half, where the frame went on to.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/win32/exe_test_support.h"
#include "app/win32/running_framix.h"
#include "image/exif_fixtures.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_encoder.h"
#include "image/jpeg_fixtures.h"
#include "image/orientation.h"
#include "platform/win32/wide.h"

namespace {

using framix::platform::Narrow;
using namespace framix::exe_testing;
namespace image = framix::image;

struct Shot {
  const wchar_t* name;
  int width, height;  // upright
  uint8_t grey;       // the left half's; the right half is 40 lighter
  bool turned;        // stored turned, with EXIF Orientation 6
};

void WriteShot(const std::wstring& path, const Shot& s) {
  image::Bitmap upright(s.width, s.height);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      for (int c = 0; c < 3; ++c)
        upright.Row(y)[3 * x + c] = static_cast<uint8_t>(x < s.width / 2 ? s.grey : s.grey + 40);
  image::Bitmap stored;
  // Orientation 6 is undone by the turn the other way (8).
  image::OrientBitmap(
      upright, s.turned ? image::Orientation::RotatedRight : image::Orientation::Normal, stored);
  image::testing::MemorySink jpeg;
  image::EncodeJpeg(stored, 95, jpeg);
  std::vector<uint8_t> bytes = jpeg.bytes;
  if (s.turned) {
    bytes = image::testing::WithExif(
        bytes, image::testing::WithOrientation(image::testing::RealExifBlock(), 6));
  }
  image::testing::WriteFile(Narrow(path), bytes);
}

bool ShowsPhoto(HWND main, const std::wstring& path) {
  for (int i = 0; i < 400; ++i, Sleep(50)) {
    wchar_t text[1024] = {};
    GetWindowTextW(main, text, 1024);
    if (path == text) return true;
  }
  return false;
}

TEST(SeriesExe, FivePhotosFiveCropsWithTheFrameGoingOn) {
  const Shot shots[] = {
      {L"фото1.jpg", 1600, 1200, 40, false},  {L"фото2.jpg", 1200, 1600, 70, false},
      {L"фото3.jpg", 1600, 1200, 100, true},  {L"фото4.jpg", 2000, 1500, 130, false},
      {L"фото5.jpg", 1600, 1200, 160, false},
  };
  RunningFramix framix(L"Фрамикс проверка серии");
  std::vector<std::wstring> files;
  for (const Shot& s : shots) {
    const std::wstring path = framix.folder + s.name;
    WriteShot(path, s);
    files.push_back(path);
    const std::wstring name = s.name;
    files.push_back(framix.folder + name.substr(0, name.size() - 4) + L"_croped.jpg");
  }
  framix.photo = files[0];
  ASSERT_NO_FATAL_FAILURE(framix.Start());
  HWND box = framix.PhotoBox();
  HWND save = FindChild(framix.main, L"Button", L"Сохранить");
  ASSERT_TRUE(box && save);

  // The frame on the right half of the first photo, at the fit zoom.
  RECT client;
  GetClientRect(box, &client);
  const double zoom = std::min(client.right / 1600.0, client.bottom / 1200.0);
  const int left = (client.right - static_cast<int>(1600 * zoom)) / 2;
  const int top = (client.bottom - static_cast<int>(1200 * zoom)) / 2;
  auto at = [&](double fx, double fy) {
    return POINT{left + static_cast<int>(fx * 1600 * zoom),
                 top + static_cast<int>(fy * 1200 * zoom)};
  };
  framix.Mouse({at(0.6, 0.3), at(0.75, 0.4), at(0.9, 0.5)});

  for (size_t i = 0; i < std::size(shots); ++i) {
    SCOPED_TRACE(Narrow(shots[i].name));
    ASSERT_TRUE(ShowsPhoto(framix.main, files[2 * i]));
    const std::wstring name = shots[i].name;
    EXPECT_EQ(framix.ClickAndAnswer(save),
              L"Сохранено под именем - " + name.substr(0, name.size() - 4) + L"_croped.jpg");
    if (i + 1 < std::size(shots)) SendMessageW(box, WM_KEYDOWN, VK_NEXT, 1);
  }

  for (size_t i = 0; i < std::size(shots); ++i) {
    SCOPED_TRACE(Narrow(shots[i].name));
    image::JpegDecoder decoder;
    ASSERT_EQ(decoder.ReadFile(Narrow(files[2 * i + 1])), image::FileRead::Header);
    image::Bitmap crop;
    decoder.Decode(crop);
    EXPECT_EQ(crop.Width(), 1920);
    EXPECT_EQ(crop.Height(), 1080);
    // All of it from the right half of its own photo.
    for (const auto& [fx, fy] : {std::pair{0.05, 0.5}, {0.5, 0.05}, {0.5, 0.5}, {0.95, 0.95}}) {
      const int x = static_cast<int>(fx * crop.Width()), y = static_cast<int>(fy * crop.Height());
      EXPECT_NEAR(crop.Row(y)[3 * x], shots[i].grey + 40, 6) << fx << ", " << fy;
    }
  }
  framix.Close();
  for (const std::wstring& f : files) DeleteFileW(f.c_str());
}

}  // namespace
