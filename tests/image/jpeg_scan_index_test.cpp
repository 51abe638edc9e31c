#include "image/jpeg_scan_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/jpeg_fixtures.h"

namespace framix::image {
namespace {

using testing::EncodeJpeg;
using testing::FindMarker;
using testing::TestPicture;

std::vector<uint8_t> Photo(int components, int restartMcus = 0, bool progressive = false) {
  return EncodeJpeg({77, 45, components, false, true, progressive, 90, restartMcus},
                    TestPicture(77, 45, components));
}

std::optional<JpegScanIndex> Index(const std::vector<uint8_t>& file, int rows = INT_MAX) {
  const auto layout = ReadScanLayout(file);
  if (!layout) return std::nullopt;
  return IndexJpegScan(file, *layout, rows);
}

// The first byte of the coded data.
size_t DataStart(const std::vector<uint8_t>& file) {
  const size_t sos = FindMarker(file, 0xDA);
  return sos + (size_t(file[sos]) << 8 | file[sos + 1]);
}

TEST(JpegScanLayout, DescribesOneBaselineScanOfAllComponents) {
  const auto colour = ReadScanLayout(Photo(3));
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->components.size(), 3u);
  EXPECT_EQ(colour->mcuWidth, 16);
  EXPECT_EQ(colour->mcuHeight, 16);
  EXPECT_EQ(colour->mcusWide, 5);
  EXPECT_EQ(colour->mcusHigh, 3);
  EXPECT_TRUE(colour->jfif);
  const auto grey = ReadScanLayout(Photo(1, 4));
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->mcusWide, 10);
  EXPECT_EQ(grey->mcusHigh, 6);
  EXPECT_EQ(grey->restartInterval, 4);

  // Several scans, CMYK, a table with more codes of a length than it holds, a component
  // without its quantisation table, a frame of no rows (its height in a DNL marker).
  const auto good = Photo(3);
  auto overfull = good;
  // Two codes of 1 bit, where the luma's DC table has one of 2 and five of 3.
  const size_t counts = FindMarker(overfull, 0xC4) + 3;
  ASSERT_EQ(overfull[counts + 1], 1);
  ASSERT_EQ(overfull[counts + 2], 5);
  overfull[counts] = 2;
  overfull[counts + 1] = 0;
  overfull[counts + 2] = 4;
  auto noQuantisation = Photo(3);
  noQuantisation[FindMarker(noQuantisation, 0xC0) + 2 + 6 + 2] = 3;
  auto noRows = Photo(3);
  noRows[FindMarker(noRows, 0xC0) + 3] = noRows[FindMarker(noRows, 0xC0) + 4] = 0;
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } refused[] = {
      {"progressive", Photo(3, 0, true)},
      {"CMYK", Photo(4)},
      {"overfull table", overfull},
      {"no quantisation table", noQuantisation},
      {"no rows", noRows},
      {"cut in the headers", std::vector<uint8_t>(good.begin(), good.begin() + 200)},
      {"no JPEG", {'n', 'o', 'n', 'e'}},
  };
  for (const auto& c : refused) EXPECT_FALSE(ReadScanLayout(c.file)) << c.name;
}

// An index of the top rows is the whole index's beginning, and each MCU starts where the one
// before ended; with restart markers the intervals end before them.
TEST(IndexJpegScan, TheTopRowsAreTheWholeIndexsBeginning) {
  for (const int restart : {0, 1, 3}) {
    const auto file = Photo(3, restart);
    const auto whole = Index(file);
    ASSERT_TRUE(whole) << restart;
    ASSERT_EQ(whole->Mcus(), 15u) << restart;
    EXPECT_EQ(whole->start[0], DataStart(file) * 8) << restart;
    for (size_t m = 1; m < whole->Mcus(); ++m) {
      if (whole->StartsInterval(m))
        EXPECT_LT(whole->End(m - 1), whole->start[m]) << restart << " mcu " << m;
      else
        EXPECT_EQ(whole->End(m - 1), whole->start[m]) << restart << " mcu " << m;
    }
    const auto top = Index(file, 2);
    ASSERT_TRUE(top) << restart;
    ASSERT_EQ(top->Mcus(), 10u) << restart;
    EXPECT_TRUE(std::equal(top->start.begin(), top->start.end(), whole->start.begin()));
    EXPECT_TRUE(std::equal(top->dcAfter.begin(), top->dcAfter.end(), whole->dcAfter.begin()));
    EXPECT_EQ(top->End(9), whole->End(9)) << restart;
  }
}

// Damaged data gives no index, whatever the damage: a cut short, codes the tables lack, a
// marker out of place, a restart marker of the wrong number, a frame larger than its data.
TEST(IndexJpegScan, DamagedDataGivesNoIndex) {
  const auto good = Photo(3, 2);
  const size_t data = DataStart(good);
  const size_t firstRestart = FindMarker(good, 0xD0);
  ASSERT_NE(firstRestart, std::string::npos);
  const auto cut = [&](size_t size) {
    return std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(size));
  };
  auto ones = good;
  for (size_t i = data + 20; i < data + 40; i += 2) ones[i] = 0xFF, ones[i + 1] = 0;
  auto wrongRestart = good;
  wrongRestart[firstRestart - 1] = 0xD3;
  auto marker = good;
  marker[data + 10] = 0xFF;
  marker[data + 11] = 0xD9;
  auto huge = good;
  const size_t sof = FindMarker(huge, 0xC0);
  huge[sof + 3] = huge[sof + 4] = huge[sof + 5] = huge[sof + 6] = 0xFF;
  auto noEnd = good;
  noEnd[noEnd.size() - 1] = 0xD0;
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"cut after the headers", cut(data)},
      {"cut in the data", cut(data + (good.size() - data) / 2)},
      {"cut before its end", cut(good.size() - 2)},
      {"all ones", ones},
      {"restart marker of another number", wrongRestart},
      {"end of image in the data", marker},
      {"65535 x 65535", huge},
      {"restart marker for an end", noEnd},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ReadScanLayout(c.file)) << c.name;
    EXPECT_FALSE(Index(c.file)) << c.name;
  }
  // Rows above the damage are indexed.
  EXPECT_TRUE(Index(cut(good.size() - 2), 2));
}

}  // namespace
}  // namespace framix::image
