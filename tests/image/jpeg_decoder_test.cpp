/*
 * Tests JpegDecoder from the outside. Images are encoded with libjpeg through the fixtures,
 * sometimes patched at known header offsets, and read with ReadMemory or ReadFile, which report
 * FileRead::NoJpeg, Refused or Header. They are then decoded into a Bitmap. A failed decode throws
 * JpegError, whose kind, reason, library code and message are checked, and must leave the Bitmap
 * empty. Colour and grey pixels are compared with testing::ReferenceDecode of the same bytes.
 */
#include "image/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

#include "image/jpeg_fixtures.h"

namespace framix::image {
namespace {

using testing::EncodeJpeg;
using testing::EncodeOptions;
using testing::TestPicture;

// The path is kept as UTF-8 bytes in a std::string. The tests turn it back into a path through
// std::u8string to remove the files.
std::string TempPath(const std::string& utf8Name) {
  const std::u8string dir = std::filesystem::temp_directory_path().u8string();
  return std::string(dir.begin(), dir.end()) + "/" + utf8Name;
}

// A JpegError from Decode is not caught here, so it fails the calling test.
Bitmap DecodeBytes(const std::vector<uint8_t>& jpeg) {
  JpegDecoder decoder;
  EXPECT_NE(decoder.ReadMemory(jpeg.data(), jpeg.size()), FileRead::NoJpeg);
  Bitmap bitmap;
  decoder.Decode(bitmap);
  return bitmap;
}

// The bitmap starts at 4x4, so the check shows that a failed decode empties it. With no throw, the
// test records a failure and returns a Damaged error with code -1 so callers can go on.
JpegError DecodeError(const std::vector<uint8_t>& jpeg, uint64_t maxPixels = kDefaultMaxPixels) {
  JpegDecoder decoder;
  decoder.SetMaxPixels(maxPixels);
  EXPECT_NE(decoder.ReadMemory(jpeg.data(), jpeg.size()), FileRead::NoJpeg);
  Bitmap bitmap(4, 4);
  try {
    decoder.Decode(bitmap);
  } catch (const JpegError& e) {
    EXPECT_TRUE(bitmap.Empty());
    return e;
  }
  ADD_FAILURE() << "no JpegError";
  return JpegError(JpegError::Reason::Damaged, "", -1);
}

// Colour output is libjpeg's own RGB decode with the same settings, in BGR order, in
// every row of the bitmap however its stride pads.
TEST(JpegDecoder, ColourPhotosDecodeToBgrRows) {
  // Baseline and progressive. 37 is odd, so a 111-byte BGR row needs stride padding, and each
  // pixel's B, G, R must equal the reference's R, G, B reversed.
  for (bool progressive : {false, true}) {
    EncodeOptions o;
    o.width = 37, o.height = 29, o.progressive = progressive;
    const auto jpeg = EncodeJpeg(o, TestPicture(o.width, o.height, 3));
    const auto expected = testing::ReferenceDecode(jpeg, false);
    const Bitmap bitmap = DecodeBytes(jpeg);
    ASSERT_EQ(bitmap.Width(), 37);
    ASSERT_EQ(bitmap.Height(), 29);
    ASSERT_EQ(bitmap.Format(), PixelFormat::Bgr24);
    int mismatches = 0;
    for (int y = 0; y < o.height; ++y) {
      for (int x = 0; x < o.width; ++x) {
        const uint8_t* p = bitmap.Row(y) + x * 3;
        const uint8_t* q = expected.data() + (size_t(y) * o.width + x) * 3;
        // The count keeps rising, but only the first three bad pixels are reported.
        if ((p[0] != q[2] || p[1] != q[1] || p[2] != q[0]) && mismatches++ < 3) {
          ADD_FAILURE() << "progressive " << progressive << " pixel " << x << "," << y;
        }
      }
    }
  }
}

// A one-component picture must come out as 8-bit palette indices into 236 grey entries.
TEST(JpegDecoder, GrayscaleBecomesAtMost236EvenlySpacedLevels) {
  EncodeOptions o;
  o.width = 300, o.height = 40, o.components = 1;
  const auto jpeg = EncodeJpeg(o, TestPicture(o.width, o.height, 1));
  const auto expected = testing::ReferenceDecode(jpeg, true);
  const Bitmap bitmap = DecodeBytes(jpeg);
  ASSERT_EQ(bitmap.Format(), PixelFormat::Pal8);
  ASSERT_EQ(bitmap.PaletteSize(), 236);
  for (int i = 0; i < 236; ++i) {
    const auto& e = bitmap.Palette()[i];
    // Level i is i*255/235 rounded to nearest, with 117 being half of 235 rounded down. i = 1
    // gives 372/235 = 1, and i = 235 gives 60042/235 = 255.
    EXPECT_EQ(e.red, (i * 255 + 117) / 235) << "level " << i;
    EXPECT_TRUE(e.red == e.green && e.green == e.blue);
  }
  // Dithering spreads the error, it does not move a pixel further than about one step.
  std::set<int> levels;
  for (int y = 0; y < o.height; ++y) {
    for (int x = 0; x < o.width; ++x) {
      const int index = bitmap.Row(y)[x];
      ASSERT_LT(index, 236);
      levels.insert(index);
      EXPECT_NEAR(bitmap.Palette()[index].red, expected[size_t(y) * o.width + x], 3);
    }
  }
  // More than 100 levels in use shows the tones spread over the palette rather than collapsing to
  // a few.
  EXPECT_GT(levels.size(), 100u);
}

struct CmykCase {
  const char* name;
  bool ycck, adobe;
};

// Flat patches of known ink, stored the way each writer stores them: inverted under
// Adobe's marker, as ink amounts without it.
TEST(JpegDecoder, CmykAndYcckLoadWithTheirColours) {
  struct Patch {
    uint8_t c, m, y, k;  // ink amounts
    uint8_t b, g, r;     // expected
  };
  // No ink gives white, full cyan removes red, full black gives black, and black at 128 alone
  // leaves 127 in each channel.
  const Patch patches[] = {
      {0, 0, 0, 0, 255, 255, 255},   {255, 0, 0, 0, 255, 255, 0}, {0, 255, 0, 0, 255, 0, 255},
      {0, 0, 255, 0, 0, 255, 255},   {0, 0, 0, 255, 0, 0, 0},     {0, 0, 0, 128, 127, 127, 127},
      {0, 128, 255, 0, 0, 127, 255},
  };
  const CmykCase cases[] = {
      {"Adobe CMYK", false, true}, {"Adobe YCCK", true, true}, {"plain CMYK", false, false}};
  for (const CmykCase& c : cases) {
    EncodeOptions o;
    // One 16-pixel-wide patch per entry. Quality 100 keeps the flat colours close to exact.
    o.width = 16 * int(std::size(patches)), o.height = 16, o.components = 4;
    o.ycck = c.ycck, o.adobeMarker = c.adobe, o.quality = 100;
    std::vector<uint8_t> pixels(size_t(o.width) * o.height * 4);
    for (int y = 0; y < o.height; ++y) {
      for (int x = 0; x < o.width; ++x) {
        const Patch& p = patches[x / 16];
        uint8_t* q = pixels.data() + (size_t(y) * o.width + x) * 4;
        const uint8_t ink[4] = {p.c, p.m, p.y, p.k};
        // For example, full cyan ink of 255 is stored as 0 under the marker and as 255 without it.
        for (int i = 0; i < 4; ++i) q[i] = c.adobe ? uint8_t(255 - ink[i]) : ink[i];
      }
    }
    const Bitmap bitmap = DecodeBytes(EncodeJpeg(o, pixels));
    ASSERT_EQ(bitmap.Format(), PixelFormat::Bgr24) << c.name;
    for (size_t i = 0; i < std::size(patches); ++i) {
      // Row 8 at each patch's middle column, away from the edges where a neighbour's colour bleeds
      // through compression.
      const uint8_t* q = bitmap.Row(8) + (i * 16 + 8) * 3;
      EXPECT_NEAR(q[0], patches[i].b, 3) << c.name << " patch " << i;
      EXPECT_NEAR(q[1], patches[i].g, 3) << c.name << " patch " << i;
      EXPECT_NEAR(q[2], patches[i].r, 3) << c.name << " patch " << i;
    }
  }
}

// Every file that is not taken says why: the reason a message in the user's language tells.
TEST(JpegDecoder, FilesThatAreNotTakenSayWhy) {
  // Each file fails a different check. The last holds only the JPEG start and end markers.
  const std::string empty = TempPath("framix-empty.jpg");
  testing::WriteFile(empty, {});
  const std::string text = TempPath("framix-text.jpg");
  testing::WriteFile(text, {'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string png = TempPath("framix-png.jpg");
  testing::WriteFile(png, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13});
  const std::string justSoi = TempPath("framix-just-soi.jpg");
  testing::WriteFile(justSoi, {0xFF, 0xD8, 0xFF, 0xD9});
  struct Case {
    const char* name;
    std::string path;
    FileRead read;
    JpegError::Reason reason;
  } const cases[] = {
      {"no such file", TempPath("framix-no-such-file.jpg"), FileRead::NoJpeg,
       JpegError::Reason::CannotOpen},
      {"text", text, FileRead::NoJpeg, JpegError::Reason::NotJpeg},
      {"a PNG named .jpg", png, FileRead::NoJpeg, JpegError::Reason::NotJpeg},
      {"empty", empty, FileRead::Refused, JpegError::Reason::Empty},
      {"a JPEG start and end, nothing between", justSoi, FileRead::Refused,
       JpegError::Reason::Damaged},
  };
  // ReadFile's result and CheckHeader's reason are checked separately. A missing or non-JPEG file
  // reads as NoJpeg, while an empty file or one with only a start and end reads as Refused. Decode
  // must then throw and empty the 4x4 bitmap.
  for (const Case& c : cases) {
    JpegDecoder decoder;
    EXPECT_EQ(decoder.ReadFile(c.path), c.read) << c.name;
    try {
      decoder.CheckHeader();
      ADD_FAILURE() << c.name << ": taken";
    } catch (const JpegError& e) {
      EXPECT_EQ(e.GetReason(), c.reason) << c.name;
    }
    Bitmap bitmap(4, 4);
    EXPECT_THROW(decoder.Decode(bitmap), JpegError) << c.name;
    EXPECT_TRUE(bitmap.Empty()) << c.name;
  }
  // The missing file was never written, so only these four are removed.
  for (const std::string& path : {empty, text, png, justSoi})
    std::filesystem::remove(std::filesystem::path(std::u8string(path.begin(), path.end())));
}

// Cyrillic and CJK letters in the name, written and read back through the UTF-8 path.
TEST(JpegDecoder, ReadsFilesNamedInAnyScript) {
  const std::string path = TempPath("framix-фото-照片.jpg");
  EncodeOptions o;
  o.width = 20, o.height = 10;
  testing::WriteFile(path, EncodeJpeg(o, TestPicture(20, 10, 3)));
  JpegDecoder decoder;
  // Width and Height are known after ReadFile, before any Decode.
  ASSERT_NE(decoder.ReadFile(path), FileRead::NoJpeg);
  EXPECT_EQ(decoder.Width(), 20);
  EXPECT_EQ(decoder.Height(), 10);
  Bitmap bitmap;
  decoder.Decode(bitmap);
  EXPECT_EQ(bitmap.Width(), 20);
  std::filesystem::remove(std::filesystem::path(std::u8string(path.begin(), path.end())));
}

TEST(JpegDecoder, BrokenScanRaisesTheLibraryError) {
  EncodeOptions o;
  auto jpeg = EncodeJpeg(o, TestPicture(o.width, o.height, 3));
  // Point the first component's DC table at table 3, which the file never defines.
  const size_t sos = testing::FindMarker(jpeg, 0xDA);
  ASSERT_NE(sos, std::string::npos);
  // The returned index is where the segment's length begins; the same offsets reach SOF's
  // precision at +2 below. Skipping the 2-byte length, the component count and the first
  // component's id reaches its table byte, whose high half 3 picks the DC table.
  jpeg[sos + 2 + 1 + 1] = 0x30;
  const JpegError e = DecodeError(jpeg);
  EXPECT_EQ(e.GetKind(), JpegError::Kind::Library);
  // libjpeg's own error code comes through in a Library-kind error.
  EXPECT_EQ(e.Code(), JERR_NO_HUFF_TABLE);
}

// One decoder reads twice. Whole, DataEndedEarly is false. With the last third cut off, Decode
// still fills all 64x64 pixels and reports the early end.
TEST(JpegDecoder, TruncatedFileLoadsWithTheRestFilledInAndSaysSo) {
  for (const bool progressive : {false, true}) {
    EncodeOptions o;
    o.width = 64, o.height = 64, o.progressive = progressive;
    auto jpeg = EncodeJpeg(o, TestPicture(64, 64, 3));
    JpegDecoder decoder;
    Bitmap bitmap;
    ASSERT_EQ(decoder.ReadMemory(jpeg.data(), jpeg.size()), FileRead::Header);
    decoder.Decode(bitmap);
    EXPECT_FALSE(decoder.DataEndedEarly()) << "whole, progressive " << progressive;

    jpeg.resize(jpeg.size() * 2 / 3);
    ASSERT_EQ(decoder.ReadMemory(jpeg.data(), jpeg.size()), FileRead::Header);
    decoder.Decode(bitmap);
    EXPECT_EQ(bitmap.Width(), 64);
    EXPECT_EQ(bitmap.Height(), 64);
    EXPECT_TRUE(decoder.DataEndedEarly()) << "cut, progressive " << progressive;
  }
}

// Header fields patched into a small valid file: the header still parses, and the decode
// refuses with a message of its own instead of taking gigabytes or failing obscurely.
TEST(JpegDecoder, RefusesWhatItCannotDecodeWithAClearMessage) {
  EncodeOptions o;
  o.width = 8, o.height = 8, o.quality = 10;
  const auto valid = EncodeJpeg(o, TestPicture(8, 8, 3));
  const size_t sof = testing::FindMarker(valid, 0xC0);
  ASSERT_NE(sof, std::string::npos);

  // Height and width follow the length and the precision byte, at +3 and +5. The message must name
  // both numbers.
  auto huge = valid;  // 65500 x 65500 in a few hundred bytes
  huge[sof + 3] = 0xFF, huge[sof + 4] = 0xDC, huge[sof + 5] = 0xFF, huge[sof + 6] = 0xDC;
  ASSERT_LT(huge.size(), 1000u);
  JpegError e = DecodeError(huge);
  EXPECT_EQ(e.GetKind(), JpegError::Kind::TooLarge);
  EXPECT_NE(std::string(e.what()).find("65500 x 65500"), std::string::npos) << e.what();

  auto twelveBit = valid;
  // The precision byte comes right after the 2-byte segment length.
  twelveBit[sof + 2] = 12;
  e = DecodeError(twelveBit);
  EXPECT_EQ(e.GetKind(), JpegError::Kind::Unsupported);
  EXPECT_NE(std::string(e.what()).find("12-bit"), std::string::npos) << e.what();

  auto lossless = valid;
  // sof - 1 is the marker's second byte, and C3 marks a lossless frame.
  lossless[sof - 1] = 0xC3;
  e = DecodeError(lossless);
  EXPECT_EQ(e.GetKind(), JpegError::Kind::Unsupported);
  EXPECT_NE(std::string(e.what()).find("lossless"), std::string::npos) << e.what();

  EncodeOptions two = o;
  two.components = 2;
  e = DecodeError(EncodeJpeg(two, TestPicture(8, 8, 2)));
  EXPECT_EQ(e.GetKind(), JpegError::Kind::Unsupported);
  EXPECT_NE(std::string(e.what()).find("2 colour components"), std::string::npos) << e.what();

  // A cap of 63 pixels is one short of the 8x8 file's 64.
  e = DecodeError(valid, 63);
  EXPECT_EQ(e.GetKind(), JpegError::Kind::TooLarge);

  // Within the pixel cap, but a progressive CMYK file keeps 8 bytes of coefficients per
  // pixel: more than libjpeg may take for that cap.
  EncodeOptions cmyk = o;
  cmyk.components = 4, cmyk.progressive = true;
  auto deep = EncodeJpeg(cmyk, TestPicture(8, 8, 4));
  const size_t deepSof = testing::FindMarker(deep, 0xC2);
  ASSERT_NE(deepSof, std::string::npos);
  // 0x1F40 is 8000 in both dimensions, so 8000 x 8000 meets the cap exactly. At 8 bytes per pixel,
  // that is 512 million bytes of coefficients.
  deep[deepSof + 3] = 0x1F, deep[deepSof + 4] = 0x40, deep[deepSof + 5] = 0x1F,
                 deep[deepSof + 6] = 0x40;
  e = DecodeError(deep, 8000 * 8000);
  EXPECT_EQ(e.GetKind(), JpegError::Kind::TooLarge);
  EXPECT_NE(std::string(e.what()).find("memory"), std::string::npos) << e.what();
}

// Two decoders decode into the same Bitmap at the same size and format. The second decode must
// keep the buffer (the same Data pointer) and give identical bytes.
TEST(JpegDecoder, LoadingTwiceGivesTheSameBitmapInTheSameBuffer) {
  EncodeOptions o;
  o.width = 50, o.height = 30;
  const auto jpeg = EncodeJpeg(o, TestPicture(50, 30, 3));
  Bitmap bitmap;
  JpegDecoder first;
  ASSERT_NE(first.ReadMemory(jpeg.data(), jpeg.size()), FileRead::NoJpeg);
  first.Decode(bitmap);
  const std::vector<uint8_t> once(bitmap.Data(), bitmap.Data() + bitmap.SizeInBytes());
  const uint8_t* buffer = bitmap.Data();
  JpegDecoder second;
  ASSERT_NE(second.ReadMemory(jpeg.data(), jpeg.size()), FileRead::NoJpeg);
  second.Decode(bitmap);
  EXPECT_EQ(bitmap.Data(), buffer);
  EXPECT_EQ(std::vector<uint8_t>(bitmap.Data(), bitmap.Data() + bitmap.SizeInBytes()), once);
}

}  // namespace
}  // namespace framix::image
