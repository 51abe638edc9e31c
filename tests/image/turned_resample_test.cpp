/*
 * Checks SampleTurned, which draws a rect of a photo turned by some number of degrees about the
 * photo's centre. The main test compares it with Reference, a double-precision Lanczos sampler.
 * Two more tests pin exact cases: no turn copies pixels, a quarter turn of a square photo matches
 * OrientBitmap, and a palette photo gives a palette result with grey levels.
 */
#include "image/turned_resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "image/orientation.h"

namespace framix::image {
namespace {

// Smooth gradients with sharp bars across them: what a horizon and its sky make of a filter.
Bitmap Picture(int width, int height) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = b.Row(y) + 3 * x;
      // Bars put sharp edges into the smooth gradients; the pixel at x = 0, y = 0 is a bar pixel
      // with the values 250, 10, 0.
      const bool bar = (x / 7 + y / 5) % 4 == 0;
      p[0] = uint8_t(bar ? 250 : x * 255 / width);
      p[1] = uint8_t(bar ? 10 : y * 255 / height);
      p[2] = uint8_t((x * y) % 256);
    }
  return b;
}

// The same sampling in double precision, every weight computed at its sample's own place.
double Reference(const Bitmap& photo, double degrees, double canvasX, double canvasY, int channel) {
  auto lanczos = [](double x) {
    x = std::abs(x);
    if (x < 1e-12) return 1.0;
    if (x >= 3) return 0.0;
    const double px = std::numbers::pi * x;
    // A three-lobed Lanczos kernel: 1 at the centre and zero from distance 3 on.
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
  };
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  const double cx = photo.Width() / 2.0, cy = photo.Height() / 2.0;
  const double dx = canvasX + 0.5 - cx, dy = canvasY + 0.5 - cy;
  // The canvas pixel centre is turned back about the photo centre, then shifted by half a pixel
  // into source pixel coordinates; at 0 degrees, fx equals canvasX.
  const double fx = cx + dx * c + dy * s - 0.5, fy = cy - dx * s + dy * c - 0.5;
  double sum = 0, wsum = 0;
  // Six taps each way, from floor - 2 to floor + 3, reach every sample the kernel weighs; clamping
  // repeats the edge pixels, and the sum is divided by the total weight.
  for (int j = int(std::floor(fy)) - 2; j <= int(std::floor(fy)) + 3; ++j)
    for (int i = int(std::floor(fx)) - 2; i <= int(std::floor(fx)) + 3; ++i) {
      const double w = lanczos(fx - i) * lanczos(fy - j);
      const int px = std::clamp(i, 0, photo.Width() - 1), py = std::clamp(j, 0, photo.Height() - 1);
      sum += w * photo.Row(py)[3 * px + channel];
      wsum += w;
    }
  return std::clamp(sum / wsum, 0.0, 255.0);
}

TEST(TurnedResample, AgreesWithTheReferenceWithinOneLevel) {
  const Bitmap photo = Picture(181, 127);
  for (const double degrees : {0.1, -0.1, 3.0, -7.3, 20.0, 45.0}) {
    for (const SourceRect rect : {SourceRect{40, 30, 100, 60}, SourceRect{0, 0, 181, 127}}) {
      Bitmap out;
      SampleTurned(photo, degrees, rect, out);
      int worst = 0;
      for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
          for (int ch = 0; ch < 3; ++ch) {
            const double want = Reference(photo, degrees, rect.x + x, rect.y + y, ch);
            // The output has one pixel for each pixel of the rect, and each channel may differ
            // from the rounded reference by at most one level.
            worst = std::max(worst, int(std::abs(out.Row(y)[3 * x + ch] - std::lround(want))));
          }
      EXPECT_LE(worst, 1) << degrees << " degrees";
    }
  }
}

// At 0 degrees every pixel is the photo's own; a quarter turn clockwise of a square photo
// lands every pixel centre on a pixel centre: the turn the EXIF orientation 6 asks for.
TEST(TurnedResample, NoTurnCopiesAndAQuarterTurnIsExact) {
  const Bitmap photo = Picture(64, 64);
  Bitmap same, quarter, expected;
  SampleTurned(photo, 0, {5, 7, 50, 40}, same);
  // The 150 bytes are the rect's 50 pixels, read from the photo's row 7 + y starting at byte 15,
  // which is pixel 5.
  for (int y = 0; y < 40; ++y)
    ASSERT_TRUE(std::equal(same.Row(y), same.Row(y) + 150, photo.Row(7 + y) + 15)) << y;
  SampleTurned(photo, 90, {0, 0, 64, 64}, quarter);
  OrientBitmap(photo, Orientation::RotatedLeft, expected);
  for (int y = 0; y < 64; ++y)
    ASSERT_TRUE(std::equal(quarter.Row(y), quarter.Row(y) + 192, expected.Row(y))) << y;
}

TEST(TurnedResample, AGreyPhotoGivesGreyLevels) {
  Bitmap grey(40, 30, PixelFormat::Pal8);
  for (int i = 0; i < 256; ++i)
    grey.Palette()[size_t(i)] = {uint8_t(255 - i), uint8_t(255 - i), uint8_t(255 - i), 0};
  grey.SetPaletteSize(256);
  for (int y = 0; y < 30; ++y) std::fill_n(grey.Row(y), 40, uint8_t(y * 8));
  Bitmap out;
  SampleTurned(grey, 0, {0, 0, 40, 30}, out);
  ASSERT_EQ(out.Format(), PixelFormat::Pal8);
  // Row 3 holds index 24, which the input palette maps to 231; the output palette is a ramp in
  // which entry 200 is level 200.
  EXPECT_EQ(out.Row(3)[10], 255 - 24) << "the level the palette gives, on a ramp";
  EXPECT_EQ(out.Palette()[200].red, 200);
}

}  // namespace
}  // namespace framix::image
