/*
 * Tests the splitting and reassembly of ICC profiles, and the reading of EXIF, orientation,
 * thumbnail and ICC data from a JPEG's segments. AssembleIccProfile gets hand-made chunk lists
 * that must join only when each number from 1 to the count appears once under one shared count.
 * IccSegments output is checked for its header and size limit, then fed back through
 * AssembleIccProfile. ReadJpegMetadata runs on a libjpeg picture with added ICC and EXIF segments,
 * then on a truncated copy and on the plain picture.
 */
#include "image/jpeg_metadata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/exif_fixtures.h"
#include "image/jpeg_fixtures.h"

namespace framix::image {
namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t first) {
  std::vector<uint8_t> b(n);
  // Consecutive values from first, wrapping past 255; distinct starts make a join in the wrong
  // order show up, e.g. Bytes(5, 10) is 10 to 14.
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(first + i);
  return b;
}

TEST(AssembleIccProfile, EveryNumberOnceAndTheSameCount) {
  const auto a = Bytes(5, 10), b = Bytes(3, 50), c = Bytes(4, 90);
  // whole is a, b and c end to end, 12 bytes: what chunks numbered 1, 2 and 3 must rebuild
  // whatever order they arrive in.
  std::vector<uint8_t> whole = a;
  whole.insert(whole.end(), b.begin(), b.end());
  whole.insert(whole.end(), c.begin(), c.end());
  struct Case {
    const char* name;
    std::vector<IccChunk> chunks;
    bool assembles;
  };
  // The "a number twice" case has three chunks for a count of 3, so a check on the count alone
  // would accept it; each number must be seen once.
  const Case cases[] = {
      {"in order", {{1, 3, a}, {2, 3, b}, {3, 3, c}}, true},
      {"out of order", {{3, 3, c}, {1, 3, a}, {2, 3, b}}, true},
      {"one missing", {{1, 3, a}, {3, 3, c}}, false},
      {"one twice", {{1, 3, a}, {2, 3, b}, {2, 3, b}, {3, 3, c}}, false},
      {"a number twice, none missing by count", {{1, 3, a}, {1, 3, b}, {3, 3, c}}, false},
      {"counts differ", {{1, 3, a}, {2, 4, b}, {3, 3, c}}, false},
      {"number 0", {{0, 3, a}, {1, 3, b}, {2, 3, c}}, false},
      {"number past the count", {{1, 3, a}, {2, 3, b}, {4, 3, c}}, false},
      {"count 0", {{0, 0, a}}, false},
      {"none", {}, false},
  };
  for (const Case& t : cases) {
    const auto profile = AssembleIccProfile(t.chunks);
    EXPECT_EQ(profile.has_value(), t.assembles) << t.name;
    // Contents are compared only when a profile was both expected and returned, so a wrong
    // has_value is reported once.
    if (profile && t.assembles) {
      EXPECT_EQ(*profile, whole) << t.name;
    }
  }
}

TEST(IccSegments, AtMost65519BytesEachAndTheyAssembleAgain) {
  // The sizes straddle the limit: 200 and exactly kMaxIccChunk need one segment, one byte more
  // needs two, and 2 * kMaxIccChunk + 7 needs three, matching the rounded-up division below.
  for (const size_t size : {size_t{200}, kMaxIccChunk, kMaxIccChunk + 1, 2 * kMaxIccChunk + 7}) {
    const auto profile = testing::FakeProfile(size, "RGB ");
    const auto segments = IccSegments(profile);
    ASSERT_EQ(segments.size(), (size + kMaxIccChunk - 1) / kMaxIccChunk) << size;
    std::vector<IccChunk> chunks;
    for (size_t i = 0; i < segments.size(); ++i) {
      const auto& s = segments[i];
      // Each segment has a 14-byte header (the 12-byte identifier with its zero, then the sequence
      // number and the count) ahead of at most kMaxIccChunk payload bytes.
      ASSERT_LE(s.size(), kMaxIccChunk + 14) << size;
      EXPECT_EQ(std::string(s.begin(), s.begin() + 12), std::string("ICC_PROFILE\0", 12)) << size;
      EXPECT_EQ(s[12], i + 1);
      EXPECT_EQ(s[13], segments.size());
      // The payload after the header is viewed in place; AssembleIccProfile must join these views
      // back into the original profile.
      chunks.push_back({s[12], s[13], std::span(s).subspan(14)});
    }
    EXPECT_EQ(AssembleIccProfile(chunks), profile) << size;
  }
  // An empty profile gives no segments, not a single empty one.
  EXPECT_TRUE(IccSegments({}).empty());
  EXPECT_TRUE(IsRgbProfile(testing::FakeProfile(128, "RGB ")));
  EXPECT_FALSE(IsRgbProfile(testing::FakeProfile(128, "CMYK")));
  EXPECT_FALSE(IsRgbProfile(testing::FakeProfile(128, "GRAY")));
  EXPECT_FALSE(IsRgbProfile(testing::FakeProfile(127, "RGB "))) << "shorter than its header";
}

TEST(ReadJpegMetadata, ExifProfileAndThumbnailFromTheSegments) {
  const auto plain = testing::EncodeJpeg({}, testing::TestPicture(16, 16, 3));
  const std::vector<uint8_t> thumbnail{0xFF, 0xD8, 9, 9, 0xFF, 0xD9};
  // The EXIF Orientation tag (0x0112, type 3) with value 8, which the reader must report as
  // RotatedRight, together with the embedded thumbnail bytes.
  const auto tiff = testing::BuildTiff({true, {{0x0112, 3, {8}}}, {}, thumbnail});
  const auto profile = testing::FakeProfile(kMaxIccChunk + 100, "RGB ");
  const auto segments = IccSegments(profile);
  ASSERT_EQ(segments.size(), 2u);
  // Each segment goes in first, so the file holds chunk 2 before chunk 1; and of two EXIF
  // segments the first is read.
  auto jpeg = testing::WithSegment(plain, 0xE2, segments[0]);
  jpeg = testing::WithSegment(jpeg, 0xE2, segments[1]);
  jpeg = testing::WithExif(jpeg, testing::BuildTiff({false, {{0x0112, 3, {3}}}}));
  jpeg = testing::WithExif(jpeg, tiff);
  const JpegMetadata meta = ReadJpegMetadata(jpeg);
  EXPECT_EQ(meta.exif, tiff);
  // exifOffset indexes the whole file, pointing at the first byte of the TIFF data inside the EXIF
  // segment.
  EXPECT_TRUE(std::equal(tiff.begin(), tiff.end(), jpeg.begin() + ptrdiff_t(meta.exifOffset)));
  EXPECT_EQ(meta.orientation, Orientation::RotatedRight);
  ASSERT_TRUE(meta.thumbnail);
  EXPECT_TRUE(std::equal(thumbnail.begin(), thumbnail.end(),
                         jpeg.begin() + ptrdiff_t(meta.thumbnail->offset)));
  EXPECT_EQ(meta.thumbnail->length, thumbnail.size());
  EXPECT_EQ(meta.iccProfile, profile);

  // A segment whose length runs past the file ends the reading there.
  auto cut = jpeg;
  cut.resize(20);
  const JpegMetadata partial = ReadJpegMetadata(cut);
  EXPECT_TRUE(partial.exif.empty());
  // A truncated read still leaves the defaults: empty EXIF and Normal orientation.
  EXPECT_EQ(partial.orientation, Orientation::Normal);
  EXPECT_EQ(ReadJpegMetadata(plain).orientation, Orientation::Normal);
  // The plain libjpeg picture carries only its JFIF header, so it has neither orientation nor
  // profile.
  EXPECT_TRUE(ReadJpegMetadata(plain).iccProfile.empty());
}

}  // namespace
}  // namespace framix::image
