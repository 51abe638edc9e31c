/*
 * Tests JpegDecoder::DecodeRegion by comparing it with a whole decode of the same file. For each
 * sampling layout, and for progressive, restart, grey and 4-component encodes, every listed
 * rectangle must match the full bitmap pixel for pixel, and palette too for Pal8. Rectangles off
 * the photo or empty must throw invalid_argument, truncated data JpegError. A cancel flag that is
 * already set must end with Reason::Cancelled and an empty bitmap. Each helper uses a fresh
 * decoder that reads from memory before decoding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"

namespace framix::image {
namespace {

using testing::EncodeJpeg;
using testing::EncodeOptions;
using testing::TestPicture;

Bitmap Full(const std::vector<uint8_t>& jpeg) {
  JpegDecoder decoder;
  decoder.ReadMemory(jpeg.data(), jpeg.size());
  Bitmap bitmap;
  decoder.Decode(bitmap);
  return bitmap;
}

Bitmap Region(const std::vector<uint8_t>& jpeg, SourceRect rect) {
  JpegDecoder decoder;
  decoder.ReadMemory(jpeg.data(), jpeg.size());
  Bitmap bitmap;
  decoder.DecodeRegion(bitmap, rect);
  return bitmap;
}

// The first pixel of rect where the region differs from the whole decode, or "" when none.
std::string FirstDifference(const Bitmap& full, const Bitmap& region, SourceRect rect) {
  // Size and format are checked first, so the row comparison never reads past either bitmap.
  if (region.Width() != rect.width || region.Height() != rect.height ||
      region.Format() != full.Format())
    return "size or format";
  const size_t bytes = size_t(rect.width) * size_t(full.BytesPerPixel());
  for (int y = 0; y < rect.height; ++y) {
    // The region's row 0 lies at full row rect.y, shifted by rect.x pixels: at 3 bytes per pixel,
    // x=17 starts at byte 51.
    const uint8_t* a = full.Row(rect.y + y) + size_t(rect.x) * size_t(full.BytesPerPixel());
    if (std::memcmp(a, region.Row(y), bytes) != 0) return "row " + std::to_string(y);
  }
  // The palette is compared only for Pal8, and all 256 entries are compared whatever PaletteSize
  // reports.
  if (full.Format() == PixelFormat::Pal8 &&
      (region.PaletteSize() != full.PaletteSize() ||
       std::memcmp(&region.Palette(), &full.Palette(), sizeof(PaletteEntry) * 256) != 0))
    return "palette";
  return "";
}

// Every layout the decoder takes, decoded in part at the edges, inside, across block rows
// and down to one pixel: each pixel is the whole decode's, upsampling and smoothing included.
TEST(JpegRegion, EveryPixelIsTheWholeDecodes) {
  struct Case {
    const char* name;
    EncodeOptions options;
  };
  const int w = 347, h = 261;  // no side a whole number of blocks
  // Designated initialisers must follow EncodeOptions' member order, so .components precedes .ycck
  // and .progressive precedes .lumaH.
  const Case cases[] = {
      {"4:2:0", {.width = w, .height = h}},
      {"4:2:2", {.width = w, .height = h, .lumaH = 2, .lumaV = 1}},
      {"4:4:0", {.width = w, .height = h, .lumaH = 1, .lumaV = 2}},
      {"4:4:4", {.width = w, .height = h, .lumaH = 1, .lumaV = 1}},
      {"progressive 4:2:0", {.width = w, .height = h, .progressive = true}},
      {"progressive 4:2:2", {.width = w, .height = h, .progressive = true, .lumaH = 2, .lumaV = 1}},
      {"restart markers", {.width = w, .height = h, .restartMcus = 3}},
      {"grey", {.width = w, .height = h, .components = 1}},
      {"progressive grey", {.width = w, .height = h, .components = 1, .progressive = true}},
      {"CMYK", {.width = w, .height = h, .components = 4}},
      {"YCCK", {.width = w, .height = h, .components = 4, .ycck = true}},
  };
  // The whole photo, both corners, one pixel, an interior block, a rectangle reaching the right
  // and bottom edges (120+227=347, 200+61=261), a thin band crossing block rows, a full-width
  // strip and a full-height column.
  const SourceRect rects[] = {
      {0, 0, w, h},      {0, 0, 40, 30},    {w - 33, h - 21, 33, 21},
      {150, 120, 1, 1},  {17, 95, 200, 64}, {120, 200, 227, 61},
      {31, 33, 300, 17}, {0, 150, w, 3},    {255, 0, 9, h},
  };
  for (const Case& c : cases) {
    const auto jpeg = EncodeJpeg(c.options, TestPicture(w, h, c.options.components));
    const Bitmap full = Full(jpeg);
    for (const SourceRect& r : rects) {
      EXPECT_EQ(FirstDifference(full, Region(jpeg, r), r), "")
          << c.name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
  }
}

TEST(JpegRegion, RefusesARectangleOffThePhotoAndWhatTheFileRefuses) {
  const auto jpeg = EncodeJpeg({.width = 64, .height = 48}, TestPicture(64, 48, 3));
  // Each rectangle fails its own way: x below 0, 60+5 past width 64, 40+9 past height 48, zero
  // width.
  for (const SourceRect r : {SourceRect{-1, 0, 10, 10}, SourceRect{60, 0, 5, 10},
                             SourceRect{0, 40, 10, 9}, SourceRect{0, 0, 0, 5}}) {
    EXPECT_THROW(Region(jpeg, r), std::invalid_argument) << r.x << "," << r.y;
  }
  std::vector<uint8_t> damaged(jpeg.begin(), jpeg.begin() + 20);
  // The rectangle is valid, so the failure has to come from the truncated file as a JpegError, not
  // as invalid_argument.
  EXPECT_THROW(Region(damaged, {0, 0, 8, 8}), JpegError);
}

TEST(JpegRegion, CancelledDecodeGivesUpAndLeavesNothing) {
  const auto jpeg = EncodeJpeg({.width = 640, .height = 480}, TestPicture(640, 480, 3));
  JpegDecoder decoder;
  // The flag is set before decoding starts, so the decode must give up at its first check of the
  // flag.
  std::atomic<bool> cancelled{true};
  decoder.SetCancelFlag(&cancelled);
  decoder.ReadMemory(jpeg.data(), jpeg.size());
  Bitmap bitmap;
  try {
    decoder.DecodeRegion(bitmap, {100, 100, 300, 200});
    FAIL() << "decoded";
  } catch (const JpegError& e) {
    EXPECT_EQ(e.GetReason(), JpegError::Reason::Cancelled);
  }
  // Cancelling leaves the output bitmap empty rather than partly filled.
  EXPECT_TRUE(bitmap.Empty());
}

}  // namespace
}  // namespace framix::image
