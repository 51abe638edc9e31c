#include "image/orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "image/resample.h"
#include "image/upright_view.h"

namespace framix::image {
namespace {

constexpr Orientation kAll[] = {Orientation::Normal,      Orientation::Mirrored,
                                Orientation::Rotated180,  Orientation::Flipped,
                                Orientation::Transposed,  Orientation::RotatedLeft,
                                Orientation::Transversed, Orientation::RotatedRight};

std::string Name(Orientation o) {
  return "orientation " + std::to_string(int(o));
}

// The pixels row by row, without the padding at the rows' ends.
std::vector<uint8_t> Bytes(const Bitmap& b) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < b.Height(); ++y)
    bytes.insert(bytes.end(), b.Row(y), b.Row(y) + size_t(b.Width()) * b.BytesPerPixel());
  return bytes;
}

// Every pixel different: (x, y, x ^ y) in its three bytes (or x + 7y for Pal8).
Bitmap Numbered(int width, int height, PixelFormat format) {
  Bitmap b(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = b.Row(y) + x * b.BytesPerPixel();
      if (format == PixelFormat::Pal8) {
        p[0] = uint8_t(x + 7 * y);
      } else {
        p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y);
      }
    }
  return b;
}

// The slow reference: each stored pixel copied to UprightPosition.
Bitmap TurnedPixelByPixel(const Bitmap& stored, Orientation o) {
  const int w = stored.Width(), h = stored.Height(), bpp = stored.BytesPerPixel();
  Bitmap up(SwapsAxes(o) ? h : w, SwapsAxes(o) ? w : h, stored.Format());
  std::fill(up.Data(), up.Data() + up.SizeInBytes(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const PixelPosition u = UprightPosition(o, x, y, w, h);
      std::copy_n(stored.Row(y) + x * bpp, bpp, up.Row(u.y) + u.x * bpp);
    }
  return up;
}

TEST(Orientation, UprightPositionsOfTheCornersFollowTheTag) {
  // Where the stored top-left pixel of a 4 x 2 picture is seen.
  const PixelPosition topLeft[] = {{0, 0}, {3, 0}, {3, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 3}, {0, 3}};
  for (size_t i = 0; i < 8; ++i) {
    const PixelPosition p = UprightPosition(kAll[i], 0, 0, 4, 2);
    EXPECT_EQ(p.x, topLeft[i].x) << Name(kAll[i]);
    EXPECT_EQ(p.y, topLeft[i].y) << Name(kAll[i]);
  }
  EXPECT_FALSE(OrientationFromTag(0));
  EXPECT_FALSE(OrientationFromTag(9));
  EXPECT_EQ(OrientationFromTag(6), Orientation::RotatedLeft);
}

// A turn of the user's after the photo's own: the bitmap turned twice is the bitmap turned
// once by the composition, for all 64 pairs; undone by the inverse; a rectangle goes where
// its pixels go.
TEST(Orientation, TurnsCompose) {
  const Bitmap stored = Numbered(5, 3, PixelFormat::Bgr24);
  for (const Orientation first : kAll) {
    Bitmap middle;
    OrientBitmap(stored, first, middle);
    for (const Orientation then : kAll) {
      Bitmap twice, once;
      OrientBitmap(middle, then, twice);
      OrientBitmap(stored, Composed(first, then), once);
      EXPECT_EQ(Bytes(once), Bytes(twice)) << Name(first) << " then " << Name(then);
    }
    EXPECT_EQ(Composed(first, Inverse(first)), Orientation::Normal) << Name(first);
    // The rectangle of pixels (1, 1) and (3, 2) of the 5 x 3 picture, turned.
    const SourceRect turned = TurnedRect(first, {1, 1, 3, 2}, 5, 3);
    const PixelPosition a = UprightPosition(first, 1, 1, 5, 3);
    const PixelPosition b = UprightPosition(first, 3, 2, 5, 3);
    EXPECT_EQ(turned.x, std::min(a.x, b.x)) << Name(first);
    EXPECT_EQ(turned.y, std::min(a.y, b.y)) << Name(first);
    EXPECT_EQ(turned.width, std::abs(a.x - b.x) + 1) << Name(first);
    EXPECT_EQ(turned.height, std::abs(a.y - b.y) + 1) << Name(first);
  }
}

TEST(Orientation, BatchesWrittenUpright) {
  for (const PixelFormat format : {PixelFormat::Bgr24, PixelFormat::Pal8}) {
    for (const Orientation o : kAll) {
      // Odd sizes so that row padding differs between the stored and upright strides.
      const int w = 7, h = 5;
      const Bitmap stored = Numbered(w, h, format);
      const Bitmap want = TurnedPixelByPixel(stored, o);
      Bitmap up(want.Width(), want.Height(), format);
      std::fill(up.Data(), up.Data() + up.SizeInBytes(), 0);
      UprightWriter writer(up, o, w, h);
      for (int first = 0; first < h; first += 2)
        writer.Place(first, std::min(2, h - first), stored.Row(first), stored.Stride());
      const std::string name = Name(o) + (format == PixelFormat::Pal8 ? " Pal8" : " Bgr24");
      EXPECT_EQ(Bytes(up), Bytes(want)) << name;
      Bitmap whole;
      OrientBitmap(stored, o, whole);
      EXPECT_EQ(Bytes(whole), Bytes(want)) << name;
    }
  }
}

// The view of the upright photo is the stored photo's view of StoredRect, turned: what lets
// the load average the stored rows as they come.
TEST(Orientation, ViewOfTheUprightPhotoIsTheTurnedViewOfTheStoredOne) {
  const int w = 97, h = 61;
  const Bitmap stored = testing::BgrFromRgb(testing::TestPicture(w, h, 3), w, h);
  struct Case {
    SourceRect rect;  // on the upright photo
    int viewWidth, viewHeight;
  };
  for (const Orientation o : kAll) {
    Bitmap upright;
    OrientBitmap(stored, o, upright);
    const Case cases[] = {{{0, 0, upright.Width(), upright.Height()}, 23, 17},
                          {{-3, 2, upright.Width() + 5, upright.Height() - 9}, 30, 11},
                          {{5, -4, 40, 50}, 13, 29}};
    for (const Case& c : cases) {
      Bitmap want(c.viewWidth, c.viewHeight);
      AreaResample(upright, c.rect, want);

      Bitmap streamed(c.viewWidth, c.viewHeight);
      StreamingUprightView view(c.rect, o, w, h, streamed);
      for (int y = 0; y < h; y += 16)
        view.AddStoredRows(y, std::min(16, h - y), stored.Row(y), stored.Stride());
      ASSERT_TRUE(view.Finish()) << Name(o);
      EXPECT_EQ(Bytes(streamed), Bytes(want)) << Name(o) << " rect x " << c.rect.x;
    }
  }
}

TEST(Orientation, DecodeWritesThePhotoUpright) {
  struct Case {
    const char* name;
    testing::EncodeOptions options;
  };
  // Taller than two of the decoder's buffers of rows to be turned, and short ones.
  const Case cases[] = {{"colour", {37, 21, 3}},
                        {"tall colour", {45, 293, 3}},
                        {"grey", {37, 150, 1}},
                        {"cmyk", {37, 140, 4}},
                        {"progressive", {37, 21, 3, false, true, true}}};
  for (const Case& c : cases) {
    const auto jpeg = testing::EncodeJpeg(
        c.options, testing::TestPicture(c.options.width, c.options.height, c.options.components));
    JpegDecoder plainDecoder;
    ASSERT_NE(plainDecoder.ReadMemory(jpeg.data(), jpeg.size()), FileRead::NoJpeg);
    Bitmap plain;
    plainDecoder.Decode(plain);
    for (const Orientation o : kAll) {
      JpegDecoder decoder;
      ASSERT_NE(decoder.ReadMemory(jpeg.data(), jpeg.size()), FileRead::NoJpeg);
      // The sink hears of every stored row once, in order, with its pixels.
      int rowsHeard = 0, rowsDiffering = 0;
      Bitmap turned;
      decoder.Decode(
          turned,
          [&](int first, int count, const uint8_t* rows, size_t stride) {
            if (first != rowsHeard) ++rowsDiffering;
            for (int i = 0; i < count; ++i)
              rowsDiffering +=
                  !std::equal(rows + stride * size_t(i),
                              rows + stride * size_t(i) + plain.Width() * plain.BytesPerPixel(),
                              plain.Row(first + i));
            rowsHeard += count;
          },
          o);
      EXPECT_EQ(rowsDiffering, 0) << c.name << " " << Name(o);
      Bitmap want;
      OrientBitmap(plain, o, want);
      EXPECT_EQ(rowsHeard, c.options.height) << c.name << " " << Name(o);
      ASSERT_EQ(turned.Width(), want.Width()) << c.name << " " << Name(o);
      EXPECT_EQ(Bytes(turned), Bytes(want)) << c.name << " " << Name(o);
      EXPECT_EQ(turned.PaletteSize(), plain.PaletteSize()) << c.name << " " << Name(o);
    }
  }
}

}  // namespace
}  // namespace framix::image
