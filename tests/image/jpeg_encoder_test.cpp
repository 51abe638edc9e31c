/*
 * Tests the library's JPEG encoder by encoding Bgr24 bitmaps into a MemorySink and then inspecting
 * the bytes. It checks the SOI and JFIF header, a baseline frame, and a libjpeg reference decode
 * close to the source. It also checks quality clamping, stopping at a refused write, and rejecting
 * bitmaps it cannot encode. Pixels start as RGB and are reordered by BgrFromRgb before encoding.
 */
#include "image/jpeg_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"

namespace framix::image {
namespace {

using testing::BgrFromRgb;
using testing::MemorySink;

TEST(JpegEncoder, WritesABaselineJfifThatDecodesToThePicture) {
  const int w = 97, h = 61;  // not a multiple of the 16-pixel MCU either way
  std::vector<uint8_t> rgb;  // smooth gradients
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgb.insert(rgb.end(), {static_cast<uint8_t>(20 + 2 * x), static_cast<uint8_t>(30 + 3 * y),
                             static_cast<uint8_t>(200 - x - y)});
  MemorySink sink;
  // Quality 100 keeps quantisation loss small, so the tolerance of 4 levels checked below can
  // hold.
  EncodeJpeg(BgrFromRgb(rgb, w, h), 100, sink);

  const std::vector<uint8_t>& jpeg = sink.bytes;
  ASSERT_GT(jpeg.size(), 20u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  // JFIF 1.01, no resolution unit, density 1:1.
  const size_t app0 = testing::FindMarker(jpeg, 0xE0);
  ASSERT_NE(app0, std::string::npos);
  // FindMarker points at the two-byte segment length, so +2 skips it and the next 12 bytes are the
  // identifier with its zero, the version, the unit and both densities.
  EXPECT_EQ(std::vector<uint8_t>(jpeg.begin() + app0 + 2, jpeg.begin() + app0 + 14),
            (std::vector<uint8_t>{'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1}));
  EXPECT_NE(testing::FindMarker(jpeg, 0xC0), std::string::npos);  // baseline frame
  EXPECT_EQ(testing::FindMarker(jpeg, 0xC2), std::string::npos);

  // ReferenceDecode outputs RGB, so it is compared with rgb rather than with the BGR bitmap.
  const auto decoded = testing::ReferenceDecode(jpeg, false);
  ASSERT_EQ(decoded.size(), rgb.size());
  int worst = 0;
  // Bytes promote to int, so the difference is signed before abs: decoded 198 against source 201
  // gives 3.
  for (size_t i = 0; i < rgb.size(); ++i) worst = std::max(worst, std::abs(decoded[i] - rgb[i]));
  EXPECT_LE(worst, 4);
}

TEST(JpegEncoder, QualityIsBroughtIntoRange) {
  const auto rgb = testing::TestPicture(32, 32, 3);
  const Bitmap b = BgrFromRgb(rgb, 32, 32);
  MemorySink low, one, high, hundred;
  EncodeJpeg(b, -5, low);
  EncodeJpeg(b, 1, one);
  EncodeJpeg(b, 1000, high);
  EncodeJpeg(b, 100, hundred);
  // An out-of-range quality must give byte-identical output to the nearest bound, and the two
  // bounds themselves must differ.
  EXPECT_EQ(low.bytes, one.bytes);
  EXPECT_EQ(high.bytes, hundred.bytes);
  EXPECT_NE(one.bytes, hundred.bytes);
}

TEST(JpegEncoder, ASinkThatRefusesStopsTheEncoder) {
  const auto rgb = testing::TestPicture(600, 400, 3);
  MemorySink sink;
  sink.refuseAfter = 1000;
  EXPECT_THROW(EncodeJpeg(BgrFromRgb(rgb, 600, 400), 95, sink), JpegEncodeError);
  // One write means the very first Write was refused, so the encoder handed over more than 1000
  // bytes at once and made no further call after the false return.
  EXPECT_EQ(sink.writes, 1);  // nothing more after the refusal
}

TEST(JpegEncoder, RefusesWhatItCannotEncode) {
  MemorySink sink;
  EXPECT_THROW(EncodeJpeg(Bitmap(), 85, sink), std::invalid_argument);
  EXPECT_THROW(EncodeJpeg(Bitmap(4, 4, PixelFormat::Pal8), 85, sink), std::invalid_argument);
  EXPECT_THROW(EncodeJpeg(Bitmap(kMaxJpegSide + 1, 1), 85, sink), std::invalid_argument);
  // All three refusals come before any output, so the shared sink stays empty.
  EXPECT_TRUE(sink.bytes.empty());
}

}  // namespace
}  // namespace framix::image
