/*
 * Tests ReadExif, which reports a block's orientation and thumbnail place, and RewriteExifForCrop,
 * which must leave a block that says upright, gives the crop's pixel size and resolution, and
 * holds no thumbnail. Blocks come from BuildTiff, which puts IFD0 at offset 8 right after the
 * 8-byte header, or from the real block, and some are damaged by hand at known offsets. Results
 * are checked with ReadExif and also with the fixtures' own plain walkers, so a rewrite is judged
 * by a second reader. Both byte orders are run wherever the layout allows.
 */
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
using testing::Holds;
using testing::Ifd0Value;
using testing::TiffLayout;

// TIFF field type codes and the tags used below. The type sets the value's size (SHORT 2 bytes,
// LONG 4, RATIONAL 8, ASCII and UNDEFINED 1 per element), so changing a field's type or count
// decides whether its value fits in the entry's 4-byte value field.
constexpr uint16_t kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7;
constexpr uint16_t kOrientationTag = 0x0112, kXResolution = 0x011A, kYResolution = 0x011B,
                   kResolutionUnit = 0x0128, kPixelX = 0xA002, kPixelY = 0xA003,
                   kMakerNote = 0x927C;

// It starts with FF D8 and ends with FF D9, so a reader that checks the start marker takes it. Its
// 12 bytes are searched for later to prove that a rewrite leaves none of them behind.
const std::vector<uint8_t> kThumbnail{0xFF, 0xD8, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xD9};

// 40 bytes of i*13 mod 256. Because 13 is odd, all 40 values differ (i = 20 gives 260 mod 256 =
// 4), so std::search finds the run only where the note really is.
std::vector<uint32_t> MakerNote() {
  std::vector<uint32_t> bytes;
  for (uint32_t i = 0; i < 40; ++i) bytes.push_back(i * 13 % 256);
  return bytes;
}

// Only 1 to 8 map to an Orientation, whose enum value equals the stored number. 0 and 9 must read
// as no orientation rather than be clamped.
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
  // A little-endian block with IFD0 at 8: its entry count is at 8, the one entry at 10, the
  // entry's type at 12, its count at 14 and its value at 18. Each case below overwrites one of
  // those places.
  const auto good = BuildTiff({false, {{kOrientationTag, kShort, {6}}}});
  ASSERT_EQ(ReadExif(good).orientation, Orientation::RotatedLeft);
  // The copy keeps its size, so each such case is a wrong value rather than a short block.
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
  // A LONG type or a count of 2 gives a field of the wrong shape. Offset 2 puts IFD0 over the
  // header. 0xFFFFFFF0 is near the top of 32 bits, so adding an IFD's size to it wraps a 32-bit
  // sum. Each case must give no orientation.
  for (const auto& c : cases) EXPECT_FALSE(ReadExif(c.tiff).orientation) << c.name;
}

// BuildTiff ends the block with the thumbnail, so the reported place must end exactly at the
// block's size and start with the JPEG start marker.
TEST(ReadExif, ThumbnailPlaceIsCheckedAgainstTheBlock) {
  for (const bool big : {false, true}) {
    const auto tiff = BuildTiff({big, {{kOrientationTag, kShort, {1}}}, {}, kThumbnail});
    const auto info = ReadExif(tiff);
    ASSERT_TRUE(info.thumbnail);
    EXPECT_EQ(info.thumbnail->offset + info.thumbnail->length, tiff.size());
    EXPECT_EQ(info.thumbnail->length, kThumbnail.size());
    EXPECT_EQ(tiff[info.thumbnail->offset + 1], 0xD8);

    // Dropping the last byte puts offset plus length one past the end. Zeroing the thumbnail's
    // first byte removes the FF of FF D8. Either one must leave the thumbnail unreported.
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
  // With no dpi asked, the old resolution must survive. With one, both resolutions take it and the
  // unit must be 2, inches in TIFF. An oldResolution of none checks that a block without
  // resolution still has none.
  const auto resolution = crop.dotsPerInch ? crop.dotsPerInch : oldResolution;
  EXPECT_EQ(Ifd0Value(out, kXResolution), resolution) << name;
  EXPECT_EQ(Ifd0Value(out, kYResolution), resolution) << name;
  if (crop.dotsPerInch) {
    EXPECT_EQ(Ifd0Value(out, kResolutionUnit), 2u) << name;
  }
}

// The real block already says Orientation 1 and has no thumbnail, so the rewrite only has to
// overwrite values. The size stays and only a few bytes differ.
TEST(RewriteExifForCrop, RealBlockIsPatchedInPlace) {
  const auto real = testing::RealExifBlock();
  // Once with no resolution, when the photo's 72 must stay, and once with 300.
  for (const auto dpi : {std::optional<uint32_t>{}, std::optional<uint32_t>{300}}) {
    const ExifForCrop crop{1200, 800, dpi};
    const auto out = RewriteExifForCrop(real, crop);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), real.size()) << "nothing moves";
    ExpectCropBlock(*out, crop, 72, dpi ? "300 dpi" : "no dpi");
    size_t changed = 0;
    // No value here is longer than 4 bytes, which gives the bounds of 8 and 16.
    for (size_t i = 0; i < real.size(); ++i) changed += (*out)[i] != real[i];
    // The two pixel sizes, and with a resolution its two numerators.
    EXPECT_LE(changed, dpi ? 16u : 8u);
  }
}

// Each layout forces a rewrite that moves or adds structure. The pixel sizes are SHORTs and the
// crop is 70000 wide, more than 65535, so they can't be patched where they are. Orientation 8 must
// also become 1.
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
  // oldResolution is what ExpectCropBlock must find when no dpi is asked: 72 from ifd0's fields,
  // or none where IFD0 has no resolution. The last case stores Orientation as two LONGs, a shape
  // other than a one-value SHORT.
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
    // 70000 needs a LONG, while 123 fits a SHORT.
    const ExifForCrop crop{70000, 123, c.dpi};
    const auto out = RewriteExifForCrop(tiff, crop);
    ASSERT_TRUE(out) << c.name;
    ExpectCropBlock(*out, crop, c.oldResolution, c.name);
    // Every byte of the header's order mark, and the maker note, stays where it was.
    EXPECT_EQ((*out)[0], tiff[0]) << c.name;
    // Only layouts that carry a maker note compare its offset. Because the note's bytes are all
    // different, the first match is its true place.
    const auto note = MakerNote();
    auto found = std::search(out->begin(), out->end(), note.begin(), note.end());
    const bool hasNote =
        std::search(tiff.begin(), tiff.end(), note.begin(), note.end()) != tiff.end();
    if (hasNote) {
      EXPECT_EQ(found - out->begin(),
                std::search(tiff.begin(), tiff.end(), note.begin(), note.end()) - tiff.begin())
          << c.name;
    }
    // Whether IFD1 was cut off or zeroed, no layout may leave the thumbnail's bytes anywhere.
    const bool thumbnailInOutput =
        std::search(out->begin(), out->end(), kThumbnail.begin(), kThumbnail.end()) != out->end();
    EXPECT_FALSE(thumbnailInOutput) << c.name;
  }
  // The thumbnail that ends the block goes with IFD1: the block ends before IFD1 began.
  const auto last = BuildTiff({false, ifd0, exifShort, kThumbnail, true});
  // With the thumbnail last, IFD1 and the thumbnail come after everything else. Cutting both off
  // leaves a block shorter than the original minus the 12 thumbnail bytes, even for a 1x1 crop
  // that fits the SHORTs.
  EXPECT_LT(RewriteExifForCrop(last, {1, 1, {}})->size(), last.size() - kThumbnail.size());
}

TEST(RewriteExifForCrop, HostileValuesNeverOverwriteTheStructure) {
  // XResolution's value "at offset 0", inside the header (a fuzzer's find): a new one is
  // written after the block instead.
  auto tiff =
      BuildTiff({false, {{kXResolution, kRational, {72, 1}}, {kYResolution, kRational, {72, 1}}}});
  // IFD0's first entry starts at 10, so its value offset is at 18. Zeroing the two low bytes of
  // that little-endian offset makes it 0, since the two high bytes are already 0 in so small a
  // block.
  tiff[8 + 2 + 8] = tiff[8 + 2 + 9] = 0;
  const auto out = RewriteExifForCrop(tiff, {10, 10, 300});
  ASSERT_TRUE(out);
  // The byte order and the 42 must stay untouched, even though the entry pointed at them.
  EXPECT_TRUE(std::equal(tiff.begin(), tiff.begin() + 4, out->begin())) << "the header";
  EXPECT_EQ(Ifd0Value(*out, kXResolution), 300u);

  // An empty block, a header whose IFD0 at 8 lies past its 8 bytes, and one byte more than
  // kMaxExifBlock: each must be refused.
  for (const auto& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>{'I', 'I', 42, 0, 8, 0, 0, 0},
                          std::vector<uint8_t>(kMaxExifBlock + 1, 0)})
    EXPECT_FALSE(RewriteExifForCrop(bad, {1, 1, {}})) << bad.size() << " bytes";
}

// A reader that takes the last of two entries of a tag must see the crop's value too.
TEST(RewriteExifForCrop, EveryEntryOfARepeatedTagIsRewritten) {
  for (const bool big : {false, true}) {
    const auto tiff = BuildTiff({big,
                                 {{kOrientationTag, kShort, {6}},
                                  {kXResolution, kRational, {72, 1}},
                                  {kOrientationTag, kShort, {8}},
                                  {kXResolution, kRational, {96, 1}},
                                  {kYResolution, kRational, {72, 1}},
                                  {kResolutionUnit, kShort, {2}}},
                                 {{kPixelX, kLong, {1}}, {kPixelY, kLong, {1}}}});
    const auto out = RewriteExifForCrop(tiff, {40, 30, 300});
    ASSERT_TRUE(out);
    // Every value fits where it is, so the block keeps its size. Ifd0Values must show both
    // Orientation entries as 1 and both XResolution entries as 300, not just the first of each.
    EXPECT_EQ(out->size(), tiff.size()) << "written in place";
    EXPECT_EQ(testing::Ifd0Values(*out, kOrientationTag), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(testing::Ifd0Values(*out, kXResolution), (std::vector<uint32_t>{300, 300}));
  }
}

// IFD0 ends the block without its link to IFD1, and the Exif IFD before it must be written
// anew after the block's end: the link must read 0, not the first bytes of that IFD.
TEST(RewriteExifForCrop, ACutOffLinkReadsAsNoNextIfd) {
  for (const bool big : {false, true}) {
    // Header, Exif IFD at 8 (ColorSpace only, link 0), IFD0 at 26 without its link.
    std::vector<uint8_t> tiff = BuildTiff({big, {{0xA001, kShort, {1}}}});  // stand-in IFD at 8
    tiff.resize(26);
    // Both write in the block's byte order: the high byte first for MM, the low byte first for II.
    // put32 writes its two 16-bit halves the same way.
    const auto put16 = [&](size_t at, uint32_t v) {
      tiff[at + (big ? 0 : 1)] = uint8_t(v >> 8), tiff[at + (big ? 1 : 0)] = uint8_t(v);
    };
    const auto put32 = [&](size_t at, uint32_t v) {
      put16(at + (big ? 2 : 0), v & 0xFFFF), put16(at + (big ? 0 : 2), v >> 16);
    };
    put32(4, 26);
    // A 2-byte count and two 12-byte entries end at 52, leaving no room for the 4-byte link. The
    // entry tagged 0x8769 gets LONG value 8, the IFD laid out above.
    tiff.resize(26 + 2 + 24);
    put16(26, 2);
    put16(28, kOrientationTag), put16(30, kShort), put32(32, 1), put16(36, 6);
    put16(40, 0x8769), put16(42, kLong), put32(44, 1), put32(48, 8);
    ASSERT_EQ(ReadExif(tiff).orientation, Orientation::RotatedLeft);

    // The Exif IFD at 8 has no pixel sizes, so it must be written anew past the old end. The link
    // goes at 52 as zeroes, so the new IFD starts at 56 or later.
    const auto out = RewriteExifForCrop(tiff, {64, 48, {}});
    ASSERT_TRUE(out);
    ASSERT_GE(out->size(), 56u);
    EXPECT_TRUE(std::all_of(out->begin() + 52, out->begin() + 56, [](uint8_t b) { return b == 0; }))
        << "IFD0's link";
    // value_or(0) makes a missing pointer fail too.
    EXPECT_GE(Ifd0Value(*out, 0x8769).value_or(0), 56u) << "the Exif IFD after the link";
    ExpectCropBlock(*out, {64, 48, {}}, {}, big ? "MM" : "II");
  }
}

// The place and the serial numbers leave no byte behind; the photographer's fields stay.
TEST(RewriteExifForCrop, DetailLevelsLeaveOutPlaceSerialsAndMore) {
  // ASCII values with a closing NUL. The byte forms below drop the NUL, so Holds looks for the
  // text alone.
  const std::vector<uint32_t> serial{'S', 'N', '4', '2', '4', '2', '4', '2', 0};
  const std::vector<uint32_t> artist{'A', 'n', 'n', ' ', 'P', 'h', 'o', 't', 'o', 'g', 0};
  const std::vector<uint8_t> serialBytes(serial.begin(), serial.end() - 1);
  const std::vector<uint8_t> artistBytes(artist.begin(), artist.end() - 1);
  // The first two rationals, 48/1 and 51/1, as big-endian bytes. For II the run is the same
  // numbers with each value's bytes reversed, cut after 13 bytes.
  const std::vector<uint8_t> latitude{0, 0, 0, 48, 0, 0, 0, 1, 0, 0, 0, 51, 0, 0, 0, 1};
  for (const bool big : {false, true}) {
    TiffLayout layout(big,
                      {{kOrientationTag, kShort, {6}},
                       {kXResolution, kRational, {300, 1}},
                       {kYResolution, kRational, {300, 1}},
                       {kResolutionUnit, kShort, {2}},
                       {0x013B, kAscii, artist}},
                      {{kPixelX, kLong, {4000}},
                       {kPixelY, kLong, {3000}},
                       {kMakerNote, kUndefined, MakerNote()},
                       {0xA431, kAscii, serial},
                       {0xA435, kAscii, serial}},
                      kThumbnail);
    // A BYTE field of four values and a field of three rationals, whose bytes gpsBytes looks for.
    layout.gps = {{0x0000, 1, {2, 3, 0, 0}}, {0x0002, kRational, {48, 1, 51, 1, 30, 1}}};
    const auto tiff = BuildTiff(layout);
    auto gpsBytes = [&](const std::vector<uint8_t>& b) {
      return Holds(b,
                   big ? latitude : std::vector<uint8_t>{48, 0, 0, 0, 1, 0, 0, 0, 51, 0, 0, 0, 1});
    };
    ASSERT_TRUE(gpsBytes(tiff));
    const std::string name = big ? "MM" : "II";

    // Whole keeps the GPS bytes, the serial and IFD0's pointer to the GPS IFD.
    const auto whole = RewriteExifForCrop(tiff, {40, 30, {}, ExifDetail::Whole});
    ASSERT_TRUE(whole);
    EXPECT_TRUE(gpsBytes(*whole) && Holds(*whole, serialBytes) && Ifd0Value(*whole, 0x8825))
        << name;

    // This level drops the GPS pointer and zeroes the GPS values. It removes the maker note's
    // entry, keeps one serial entry with its text blanked, and leaves the artist's name.
    const auto without = RewriteExifForCrop(tiff, {40, 30, {}, ExifDetail::WithoutPlaceAndSerials});
    ASSERT_TRUE(without);
    ExpectCropBlock(*without, {40, 30, {}}, 300, name);
    EXPECT_FALSE(Ifd0Value(*without, 0x8825)) << name << ": the GPS pointer goes";
    EXPECT_FALSE(gpsBytes(*without)) << name << ": the position is zeroed";
    EXPECT_FALSE(Holds(*without, serialBytes)) << name;
    const auto exifTags = testing::ExifIfdTags(*without);
    EXPECT_EQ(std::count(exifTags.begin(), exifTags.end(), kMakerNote), 0) << name;
    EXPECT_EQ(std::count(exifTags.begin(), exifTags.end(), 0xA431), 1)
        << name << ": blanked in place";
    EXPECT_TRUE(Holds(*without, artistBytes)) << name;

    // The least level leaves IFD0 with just these four tags, in this order, and still applies the
    // upright orientation and the chosen 150. Without a dpi, the photo's 300 stays.
    const auto least =
        RewriteExifForCrop(tiff, {40, 30, 150, ExifDetail::OrientationAndResolution});
    ASSERT_TRUE(least);
    EXPECT_EQ(testing::Ifd0Tags(*least),
              (std::vector<uint16_t>{kOrientationTag, kXResolution, kYResolution, kResolutionUnit}))
        << name;
    EXPECT_EQ(ReadExif(*least).orientation, Orientation::Normal) << name;
    EXPECT_EQ(Ifd0Value(*least, kXResolution), 150u) << name;
    const auto kept = RewriteExifForCrop(tiff, {40, 30, {}, ExifDetail::OrientationAndResolution});
    ASSERT_TRUE(kept);
    EXPECT_EQ(Ifd0Value(*kept, kYResolution), 300u)
        << name << ": the photo's, when none was chosen";
    EXPECT_EQ((*least)[0], tiff[0]) << name << ": the photo's byte order";
  }
}

// A serial number whose value lies over the header and IFD0 (a fuzzer's find): zeroing it
// would wreck the block, so its entry goes instead.
TEST(RewriteExifForCrop, ASerialNumberOverTheStructureGoesWithItsEntry) {
  // The serial's 6 bytes exceed the 4-byte value field, so its entry holds an offset.
  auto tiff = BuildTiff({false,
                         {{kOrientationTag, kShort, {6}}},
                         {{kPixelX, kLong, {1}},
                          {kPixelY, kLong, {1}},
                          {0xA431, kAscii, {'S', 'N', '1', '2', '3', 0}}}});
  const auto exifAt = *Ifd0Value(tiff, 0x8769);
  // 0x8769 gives the Exif IFD's offset. Its count takes 2 bytes and each entry 12, so the third
  // entry starts 26 bytes in and its value field 8 bytes after that.
  const size_t serialValue = exifAt + 2 + 2 * 12 + 8;  // the third entry's value field
  // Those bytes now put the serial at offset 0, over the header and IFD0's offset, where blanking
  // it would overwrite them.
  tiff[serialValue] = 0, tiff[serialValue + 1] = 0, tiff[serialValue + 2] = 0,
  tiff[serialValue + 3] = 0;
  const auto out = RewriteExifForCrop(tiff, {40, 30, {}, ExifDetail::WithoutPlaceAndSerials});
  ASSERT_TRUE(out);
  EXPECT_TRUE(std::equal(tiff.begin(), tiff.begin() + 4, out->begin())) << "the header";
  EXPECT_EQ(ReadExif(*out).orientation, Orientation::Normal);
  const auto exifTags = testing::ExifIfdTags(*out);
  EXPECT_EQ(std::count(exifTags.begin(), exifTags.end(), 0xA431), 0);
}

// A camera's preview inside the maker notes is zeroed from its start to its end marker; the
// notes' other bytes, and their place, stay.
TEST(RewriteExifForCrop, PreviewsInMakerNotesAreBlankedInPlace) {
  // Text, then a small JPEG from FF D8 to FF D9, then four trailing bytes. The scan data holds FF
  // 00, a pair that is not a marker, so the blanking must run on to the real end marker.
  std::vector<uint32_t> note{'N', 'o', 't', 'e', 0, 1, 2, 3};
  for (uint32_t b : {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0xFF, 0xDA, 0x00, 0x02, 0x12,
                     0xFF, 0x00, 0x34, 0xFF, 0xD9})
    note.push_back(b);
  for (uint32_t b : {9u, 8u, 7u, 6u}) note.push_back(b);
  const auto tiff =
      BuildTiff({false,
                 {{kOrientationTag, kShort, {1}}},
                 {{kPixelX, kLong, {1}}, {kPixelY, kLong, {1}}, {kMakerNote, kUndefined, note}}});
  // The pixel sizes are already LONGs and Orientation is 1, so the block keeps its size.
  const auto out = RewriteExifForCrop(tiff, {1, 1, {}});
  ASSERT_TRUE(out);
  ASSERT_EQ(out->size(), tiff.size());
  EXPECT_FALSE(Holds(*out, {0xFF, 0xD8, 0xFF}));
  // The bytes on either side of the blanked run keep their values: the text before it and 9 8 7 6
  // after it, each next to zeroes.
  EXPECT_TRUE(Holds(*out, {'N', 'o', 't', 'e', 0, 1, 2, 3, 0, 0}));
  EXPECT_TRUE(Holds(*out, {0, 0, 9, 8, 7, 6}));
}

}  // namespace
}  // namespace framix::image
