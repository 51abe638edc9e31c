#include "output/scan_cut.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "image/jpeg_fixtures.h"

namespace framix::output {
namespace {

using image::testing::EncodeJpeg;
using image::testing::FindMarker;
using image::testing::TestPicture;

// The coded data after the scan header, to the end of the file.
std::vector<uint8_t> CodedData(const std::vector<uint8_t>& jpeg) {
  const size_t sos = FindMarker(jpeg, 0xDA);
  const size_t start = sos + (size_t(jpeg[sos]) << 8 | jpeg[sos + 1]);
  return {jpeg.begin() + ptrdiff_t(start), jpeg.end()};
}

image::JpegScanIndex IndexOf(const std::vector<uint8_t>& file, int rows = INT_MAX) {
  auto layout = image::ReadScanLayout(file);
  EXPECT_TRUE(layout);
  auto index = image::IndexJpegScan(file, std::move(*layout), rows);
  EXPECT_TRUE(index);
  return std::move(*index);
}

// Cut whole, a photo's data is written again as libjpeg wrote it: every first DC code after
// a row's cut codes the same difference, and the end is padded with ones alike.
TEST(CutIndexedScan, TheWholePhotoIsThePhotosOwnData) {
  for (const int components : {1, 3}) {
    const auto file =
        EncodeJpeg({77, 45, components, false, true, false, 90}, TestPicture(77, 45, components));
    const auto cut = CutIndexedScan(file, IndexOf(file), {0, 0, 77, 45}, {});
    ASSERT_TRUE(cut) << components;
    EXPECT_EQ(CodedData(*cut), CodedData(file)) << components;
  }
}

TEST(CutIndexedScan, NoneForAFrameOffTheGridOrBeyondTheRowsIndexed) {
  const auto file = EncodeJpeg({77, 45, 3, false, true, false, 90}, TestPicture(77, 45, 3));
  const image::JpegScanIndex twoRows = IndexOf(file, 2);
  const struct {
    const char* name;
    image::SourceRect rect;
  } cases[] = {
      {"left off the grid", {8, 0, 16, 16}},
      {"top off the grid", {0, 8, 16, 16}},
      {"past the right edge", {64, 0, 16, 16}},
      {"past the bottom", {0, 32, 16, 16}},
      {"empty", {0, 0, 0, 16}},
  };
  for (const auto& c : cases) EXPECT_FALSE(CutIndexedScan(file, twoRows, c.rect, {})) << c.name;
  EXPECT_TRUE(CutIndexedScan(file, twoRows, {64, 16, 13, 16}, {}));
  EXPECT_FALSE(CutIndexedScan(file, twoRows, {64, 16, 13, 17}, {})) << "a third row";
}

}  // namespace
}  // namespace framix::output
