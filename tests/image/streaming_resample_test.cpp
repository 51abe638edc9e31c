/*
 * Feeds a source row by row into StreamingAreaResampler and requires its result to equal
 * AreaResample's, byte for byte. The cases cover whole images, parts only, rects past every edge
 * and a rect that starts one row down. Supports decides beforehand whether streaming can be used:
 * only a shrink on both axes passes it, and the constructor throws for anything else.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "image/resample.h"

namespace framix::image {
namespace {

TEST(StreamingAreaResampler, MatchesAreaResampleByteForByte) {
  struct Case {
    int srcWidth, srcHeight;
    SourceRect rect;
    int dstWidth, dstHeight;
  };
  const Case cases[] = {
      {5120, 2880, {0, 0, 5120, 2880}, 1600, 900},       // the fit of a 16:9 wallpaper
      {5120, 2880, {500, 400, 2400, 1350}, 1920, 1081},  // a save; rows split over two cores
      {1001, 1500, {0, 1, 1001, 1498}, 310, 464},        // a fit whose rect starts one row down
      {300, 200, {0, 0, 301, 201}, 97, 61},              // rounding past the last row and column
      {300, 200, {-2, -3, 305, 207}, 150, 100},          // past every edge
      {64, 48, {10, 5, 40, 30}, 13, 11},                 // a part only
      {7, 3, {0, 0, 7, 3}, 2, 2},
      {2, 600, {0, 0, 2, 600}, 1, 7},
  };
  std::mt19937 random(7);
  for (const auto& c : cases) {
    Bitmap src(c.srcWidth, c.srcHeight);
    for (int y = 0; y < c.srcHeight; ++y) {
      for (size_t i = 0; i < size_t(c.srcWidth) * 3; ++i) src.Row(y)[i] = uint8_t(random());
    }
    // Asserted first, because the constructor throws for a rect and size it does not support.
    ASSERT_TRUE(StreamingAreaResampler::Supports(c.rect, c.dstWidth, c.dstHeight));
    Bitmap expected(c.dstWidth, c.dstHeight), streamed(c.dstWidth, c.dstHeight);
    AreaResample(src, c.rect, expected);
    StreamingAreaResampler stream(c.rect, c.srcWidth, c.srcHeight, streamed);
    // Every source row is given in order, including rows outside the rect, and after that Complete
    // must be true.
    for (int y = 0; y < c.srcHeight; ++y) stream.AddRow(y, src.Row(y));
    EXPECT_TRUE(stream.Complete()) << c.srcWidth << "x" << c.srcHeight;
    for (int y = 0; y < c.dstHeight; ++y) {
      ASSERT_EQ(0, std::memcmp(expected.Row(y), streamed.Row(y), size_t(c.dstWidth) * 3))
          << c.srcWidth << "x" << c.srcHeight << " row " << y;
    }
  }
}

TEST(StreamingAreaResampler, OnlyForShrinkingBothWays) {
  // Keeping the width, growing the height and a zero width are each refused.
  EXPECT_FALSE(StreamingAreaResampler::Supports({0, 0, 100, 100}, 100, 50));
  EXPECT_FALSE(StreamingAreaResampler::Supports({0, 0, 100, 100}, 50, 200));
  EXPECT_FALSE(StreamingAreaResampler::Supports({0, 0, 100, 100}, 0, 10));
  Bitmap dst(100, 50);
  EXPECT_THROW(StreamingAreaResampler({0, 0, 100, 100}, 100, 100, dst), std::invalid_argument);
}

}  // namespace
}  // namespace framix::image
