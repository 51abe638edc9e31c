/*
 * Builds a smooth synthetic photo and saves a 200 x 120 crop of it at 100 x 60. Unturned, the file
 * is compared byte for byte with a plain crop save; turned, it is compared on average with a
 * reference the test builds from the same two image steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image/jpeg_decoder.h"
#include "image/resample.h"
#include "image/turned_resample.h"
#include "output/save_photo.h"
#include "platform/scratch_folder.h"

namespace framix::output {
namespace {

using platform::testing::ScratchFolder;

// Blue rises with x and green with y, and red follows a sine along x between 28 and 228, so
// sampling and JPEG differences stay small.
image::Bitmap Smooth(int width, int height) {
  image::Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = b.Row(y) + 3 * x;
      p[0] = uint8_t(x * 255 / width), p[1] = uint8_t(y * 255 / height),
      p[2] = uint8_t(128 + 100 * std::sin(x * 0.05));
    }
  return b;
}

// At 0 degrees the straightened save is today's save, byte for byte; turned, it is the
// frame's pixels sampled so, then scaled by the save's area average.
TEST(SaveStraightened, NoAngleIsTodaysSaveAndAnAngleSamplesTheTurnedFrame) {
  ScratchFolder dir("framix-straightened");
  const image::Bitmap photo = Smooth(320, 240);
  const image::SourceRect rect{60, 50, 200, 120};
  SaveStraightenedCrop(photo, 0, rect, 100, 60, 95, dir / "a.jpg");
  SaveCroppedPhoto(photo, rect, 100, 60, 95, dir / "b.jpg");
  EXPECT_EQ(ScratchFolder::Read(dir / "a.jpg"), ScratchFolder::Read(dir / "b.jpg"));

  SaveStraightenedCrop(photo, -4.2, rect, 100, 60, 100, dir / "c.jpg");
  image::Bitmap turned, expected;
  image::SampleTurned(photo, -4.2, rect, turned);
  expected.Reset(100, 60);
  // The turned frame has the rect's own 200 x 120 size, so all of it is averaged down to 100 x 60.
  image::AreaResample(turned, {0, 0, 200, 120}, expected);
  image::JpegDecoder decoder;
  decoder.ReadFile(dir / "c.jpg");
  image::Bitmap saved;
  decoder.Decode(saved);
  ASSERT_EQ(saved.Width(), 100);
  ASSERT_EQ(saved.Height(), 60);
  double sum = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 300; ++x) sum += std::abs(saved.Row(y)[x] - expected.Row(y)[x]);
  EXPECT_LT(sum / (60 * 300), 1.5);
}

}  // namespace
}  // namespace framix::output
