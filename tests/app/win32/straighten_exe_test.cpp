// Turning and straightening on the real program: a photo stored on its side (a camera that
// got it wrong), whose horizon sinks 3 degrees to the right once upright, turned with Ctrl+R,
// levelled by a line drawn along the horizon with Ctrl held, framed and saved: the crop's
// horizon is level within a tenth of a degree.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/win32/exe_test_support.h"
#include "app/win32/running_framix.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "image/orientation.h"
#include "platform/win32/wide.h"

namespace {

using framix::platform::Narrow;
using namespace framix::exe_testing;

constexpr int kWidth = 1600, kHeight = 1000;
constexpr double kTilt = 3;  // degrees, sinking to the right
constexpr int kSky = 210, kGround = 50;

// A level scene photographed tilted: sky above a horizon through the centre, ground below,
// each pixel the share of sky that covers it (8 x 8 samples).
std::vector<uint8_t> TiltedHorizon() {
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  const double slope = std::tan(kTilt * std::numbers::pi / 180);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int sky = 0;
      for (int sy = 0; sy < 8; ++sy)
        for (int sx = 0; sx < 8; ++sx) {
          const double px = x + (sx + 0.5) / 8, py = y + (sy + 0.5) / 8;
          sky += py < kHeight / 2.0 + slope * (px - kWidth / 2.0);
        }
      const auto v = uint8_t(std::lround(kGround + (kSky - kGround) * sky / 64.0));
      uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
      p[0] = p[1] = p[2] = v;
    }
  return rgb;
}

// The slant of the horizon in a crop, in degrees (sinking to the right above zero): where
// each column crosses half way from sky to ground, fitted with a straight line.
double HorizonSlant(const framix::image::Bitmap& crop) {
  const double middle = (kSky + kGround) / 2.0;
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int x = crop.Width() / 20; x < crop.Width() - crop.Width() / 20; ++x) {
    for (int y = 1; y < crop.Height(); ++y) {
      const double above = crop.Row(y - 1)[3 * x + 1], below = crop.Row(y)[3 * x + 1];
      if (above >= middle && below < middle) {
        const double at = y - 1 + (above - middle) / (above - below) + 0.5;
        n += 1, sx += x, sy += at, sxx += double(x) * x, sxy += x * at;
        break;
      }
    }
  }
  if (n < 10) return 90;
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return std::atan(slope) * 180 / std::numbers::pi;
}

// The scene stored turned a quarter anticlockwise: Ctrl+R brings it upright.
std::vector<uint8_t> OnItsSide(const std::vector<uint8_t>& rgb) {
  const framix::image::Bitmap upright = framix::image::testing::BgrFromRgb(rgb, kWidth, kHeight);
  framix::image::Bitmap side;
  framix::image::OrientBitmap(upright, framix::image::Orientation::RotatedRight, side);
  std::vector<uint8_t> out;
  for (int y = 0; y < side.Height(); ++y)
    for (int x = 0; x < side.Width(); ++x)
      for (int c = 2; c >= 0; --c) out.push_back(side.Row(y)[3 * x + c]);
  return out;
}

// A key pressed with Ctrl held on the program's photo: the test's thread shares the
// program's input state for the while, so that the program reads Ctrl as held.
void CtrlKey(HWND box, WPARAM key) {
  const DWORD program = GetWindowThreadProcessId(box, nullptr);
  AttachThreadInput(GetCurrentThreadId(), program, TRUE);
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  SendMessageW(box, WM_KEYDOWN, key, 1);
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
  AttachThreadInput(GetCurrentThreadId(), program, FALSE);
}

TEST(StraightenExe, ATurnAndALineAlongTheHorizonLevelTheCrop) {
  RunningFramix framix(L"Фрамикс выравнивание");
  framix::image::testing::WriteFile(
      Narrow(framix.photo),
      framix::image::testing::EncodeJpeg(
          {.width = kHeight, .height = kWidth, .quality = 98, .lumaH = 1, .lumaV = 1},
          OnItsSide(TiltedHorizon())));
  ASSERT_NO_FATAL_FAILURE(framix.Start());
  HWND box = framix.PhotoBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(framix.StatusText(0), L" 1000x1600");
  CtrlKey(box, 'R');
  EXPECT_EQ(framix.StatusText(0), L" 1600x1000") << "turned right, upright";
  HWND save = FindChild(framix.main, L"Button", L"Сохранить");
  ASSERT_NE(save, nullptr);
  RECT client{};
  GetClientRect(box, &client);
  const int cx = client.right / 2, cy = client.bottom / 2;
  // The photo fills the box's width or height at the fit zoom, centred: the horizon passes
  // the box's centre. A line along it with Ctrl held, as long as the box allows, of a length
  // whose rise whole pixels hold best (so the line's own slant is the horizon's to a tenth).
  const double rise = std::tan(kTilt * std::numbers::pi / 180);
  int half = client.right / 4;
  for (int h = client.right / 4; h < client.right * 9 / 20; ++h)
    if (std::abs(h * rise - std::round(h * rise)) < std::abs(half * rise - std::round(half * rise)))
      half = h;
  const int drop = int(std::lround(half * rise));
  ASSERT_LT(std::abs(std::atan2(drop, half) * 180 / std::numbers::pi - kTilt), 0.05)
      << "a box of " << client.right << " pixels";
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(cx - half, cy - drop));
  SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(cx, cy));
  SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(cx + half, cy + drop));
  SendMessageW(box, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(cx + half, cy + drop));
  // A frame about the centre (the lock holds 1920 x 1080), then the save.
  framix.Mouse({{cx - 250, cy - 140}, {cx, cy}, {cx + 250, cy + 140}});
  EXPECT_NE(framix.StatusText(1).find(L"поворот -3°"), std::wstring::npos)
      << Narrow(framix.StatusText(1));
  EXPECT_EQ(framix.ClickAndAnswer(save), L"Сохранено под именем - снимок_croped.jpg");
  framix::image::JpegDecoder decoder;
  ASSERT_EQ(decoder.ReadFile(Narrow(framix.saved)), framix::image::FileRead::Header);
  framix::image::Bitmap crop;
  decoder.Decode(crop);
  EXPECT_EQ(crop.Width(), 1920);
  EXPECT_LT(std::abs(HorizonSlant(crop)), 0.1) << HorizonSlant(crop) << " degrees";
  framix.Close();
}

}  // namespace
