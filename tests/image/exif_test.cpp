#include "image/exif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/exif_fixtures.h"

namespace framix::image {
namespace {

using testing::BuildTiff;
using testing::ExifIfdValue;
using testing::Field;
using testing::Ifd0Value;
using testing::TiffLayout;

constexpr uint16_t kShort = 3, kLong = 4, kRational = 5, kUndefined = 7;
constexpr uint16_t kOrientationTag = 0x0112, kXResolution = 0x011A, kYResolution = 0x011B,
                   kResolutionUnit = 0x0128, kPixelX = 0xA002, kPixelY = 0xA003,
                   kMakerNote = 0x927C;

const std::vector<uint8_t> kThumbnail{0xFF, 0xD8, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xD9};

std::vector<uint32_t> MakerNote() {
  std::vector<uint32_t> bytes;
  for (uint32_t i = 0; i < 40; ++i) bytes.push_back(i * 13 % 256);
  return bytes;
}

TEST(ReadExif, OrientationInBothByteOrders) {
  for (const bool big : {false, true}) {
    for (uint32_t value = 0; value <= 9; ++value) {
      const auto tiff = BuildTiff({big, {{kOrientationTag, kShort, {value}}}});
      const auto info = ReadExif(tiff);
      const std::string name = (big ? "MM " : "II ") + std::to_string(value);
      if (value >= 1 && value <= 8) {
        ASSERT_TRUE(info.orientation) << name;
        EXPECT_EQ(static_cast<uint32_t>(*info.orientation), value) << name;
      } else {
        EXPECT_FALSE(info.orientation) << name;
      }
    }
  }
}

// Damaged blocks read as blocks without the damaged part, never past their end.
TEST(ReadExif, DamagedBlocksGiveNoOrientation) {
  const auto good = BuildTiff({false, {{kOrientationTag, kShort, {6}}}});
  ASSERT_EQ(ReadExif(good).orientation, Orientation::RotatedLeft);
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    auto b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + ptrdiff_t(at));
    return b;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> tiff;
  } cases[] = {
      {"empty", {}},
      {"header only", {good.begin(), good.begin() + 8}},
      {"cut in the entry", {good.begin(), good.begin() + 20}},
      {"no byte order", with(0, {'I', 'M'})},
      {"not 42", with(2, {43, 0})},
      {"IFD0 past the end", with(4, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"IFD0 inside the header", with(4, {2, 0, 0, 0})},
      {"entry count past the end", with(8, {0xFF, 0xFF})},
      {"orientation as a LONG", with(12, {kLong, 0})},
      {"two orientation values", with(14, {2, 0})},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadExif(c.tiff).orientation) << c.name;
}

TEST(ReadExif, ThumbnailPlaceIsCheckedAgainstTheBlock) {
  for (const bool big : {false, true}) {
    const auto tiff = BuildTiff({big, {{kOrientationTag, kShort, {1}}}, {}, kThumbnail});
    const auto info = ReadExif(tiff);
    ASSERT_TRUE(info.thumbnail);
    EXPECT_EQ(info.thumbnail->offset + info.thumbnail->length, tiff.size());
    EXPECT_EQ(info.thumbnail->length, kThumbnail.size());
    EXPECT_EQ(tiff[info.thumbnail->offset + 1], 0xD8);

    auto cut = tiff;
    cut.pop_back();
    EXPECT_FALSE(ReadExif(cut).thumbnail) << "the length reaches past the end";
    auto notJpeg = tiff;
    notJpeg[info.thumbnail->offset] = 0;
    EXPECT_FALSE(ReadExif(notJpeg).thumbnail) << "no JPEG start";
  }
}

// What every rewritten block must say: upright, no thumbnail, the crop's size, and the
// resolution asked for (or the old one).
void ExpectCropBlock(const std::vector<uint8_t>& out, const ExifForCrop& crop,
                     std::optional<uint32_t> oldResolution, const std::string& name) {
  const ExifInfo info = ReadExif(out);
  EXPECT_EQ(info.orientation, Orientation::Normal) << name;
  EXPECT_FALSE(info.thumbnail) << name;
  EXPECT_EQ(ExifIfdValue(out, kPixelX), crop.width) << name;
  EXPECT_EQ(ExifIfdValue(out, kPixelY), crop.height) << name;
  const auto resolution = crop.dotsPerInch ? crop.dotsPerInch : oldResolution;
  EXPECT_EQ(Ifd0Value(out, kXResolution), resolution) << name;
  EXPECT_EQ(Ifd0Value(out, kYResolution), resolution) << name;
  if (crop.dotsPerInch) {
    EXPECT_EQ(Ifd0Value(out, kResolutionUnit), 2u) << name;
  }
}

TEST(RewriteExifForCrop, RealBlockIsPatchedInPlace) {
  const auto real = testing::RealExifBlock();
  for (const auto dpi : {std::optional<uint32_t>{}, std::optional<uint32_t>{300}}) {
    const ExifForCrop crop{1200, 800, dpi};
    const auto out = RewriteExifForCrop(real, crop);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), real.size()) << "nothing moves";
    ExpectCropBlock(*out, crop, 72, dpi ? "300 dpi" : "no dpi");
    size_t changed = 0;
    for (size_t i = 0; i < real.size(); ++i) changed += (*out)[i] != real[i];
    // The two pixel sizes, and with a resolution its two numerators.
    EXPECT_LE(changed, dpi ? 16u : 8u);
  }
}

TEST(RewriteExifForCrop, LayoutsThatNeedMoreThanPatching) {
  const std::vector<Field> resolution{{kXResolution, kRational, {72, 1}},
                                      {kYResolution, kRational, {72, 1}},
                                      {kResolutionUnit, kShort, {2}}};
  std::vector<Field> ifd0{{kOrientationTag, kShort, {8}}};
  ifd0.insert(ifd0.end(), resolution.begin(), resolution.end());
  const std::vector<Field> exifShort{
      {kPixelX, kShort, {4000}}, {kPixelY, kShort, {3000}}, {kMakerNote, kUndefined, MakerNote()}};
  struct Case {
    const char* name;
    TiffLayout layout;
    std::optional<uint32_t> dpi;
    std::optional<uint32_t> oldResolution;
  };
  const Case cases[] = {
      {"thumbnail last: cut off", {false, ifd0, exifShort, kThumbnail, true}, 240, 72},
      {"thumbnail before the Exif IFD: zeroed", {true, ifd0, exifShort, kThumbnail, false}, {}, 72},
      {"no Exif IFD: one is added", {false, ifd0, {}, {}}, 96, 72},
      {"no pixel size: the Exif IFD is written anew",
       {true, ifd0, {{kMakerNote, kUndefined, MakerNote()}}, kThumbnail},
       {},
       72},
      {"no resolution: IFD0 is written anew",
       {false, {{kOrientationTag, kShort, {3}}}, exifShort, kThumbnail},
       300,
       {}},
      {"orientation as a LONG of two values",
       {true, {{kOrientationTag, kLong, {6, 6}}}, exifShort, {}},
       {},
       {}},
  };
  for (const Case& c : cases) {
    const auto tiff = BuildTiff(c.layout);
    const ExifForCrop crop{70000, 123, c.dpi};
    const auto out = RewriteExifForCrop(tiff, crop);
    ASSERT_TRUE(out) << c.name;
    ExpectCropBlock(*out, crop, c.oldResolution, c.name);
    // Every byte of the header's order mark, and the maker note, stays where it was.
    EXPECT_EQ((*out)[0], tiff[0]) << c.name;
    const auto note = MakerNote();
    auto found = std::search(out->begin(), out->end(), note.begin(), note.end());
    const bool hasNote =
        std::search(tiff.begin(), tiff.end(), note.begin(), note.end()) != tiff.end();
    if (hasNote) {
      EXPECT_EQ(found - out->begin(),
                std::search(tiff.begin(), tiff.end(), note.begin(), note.end()) - tiff.begin())
          << c.name;
    }
    const bool thumbnailInOutput =
        std::search(out->begin(), out->end(), kThumbnail.begin(), kThumbnail.end()) != out->end();
    EXPECT_FALSE(thumbnailInOutput) << c.name;
  }
  // The thumbnail that ends the block goes with IFD1: the block ends before IFD1 began.
  const auto last = BuildTiff({false, ifd0, exifShort, kThumbnail, true});
  EXPECT_LT(RewriteExifForCrop(last, {1, 1, {}})->size(), last.size() - kThumbnail.size());
}

TEST(RewriteExifForCrop, HostileValuesNeverOverwriteTheStructure) {
  // XResolution's value "at offset 0", inside the header (a fuzzer's find): a new one is
  // written after the block instead.
  auto tiff =
      BuildTiff({false, {{kXResolution, kRational, {72, 1}}, {kYResolution, kRational, {72, 1}}}});
  tiff[8 + 2 + 8] = tiff[8 + 2 + 9] = 0;
  const auto out = RewriteExifForCrop(tiff, {10, 10, 300});
  ASSERT_TRUE(out);
  EXPECT_TRUE(std::equal(tiff.begin(), tiff.begin() + 4, out->begin())) << "the header";
  EXPECT_EQ(Ifd0Value(*out, kXResolution), 300u);

  for (const auto& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>{'I', 'I', 42, 0, 8, 0, 0, 0},
                          std::vector<uint8_t>(kMaxExifBlock + 1, 0)})
    EXPECT_FALSE(RewriteExifForCrop(bad, {1, 1, {}})) << bad.size() << " bytes";
}

}  // namespace
}  // namespace framix::image
