/*
 * Checks AreaResample against ReferenceResample, a slow pixel-by-pixel statement of the same area
 * average, and requires them to agree byte for byte. The cases shrink, enlarge, crop past the
 * edges, read palette images, and reach the batched, 64-bit and two-thread paths. FillSource fills
 * each source so that every run sees the same bytes. Two smaller tests pin one worked average and
 * the inputs AreaResample refuses.
 */
#include "image/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

namespace framix::image {
namespace {

// The definition, written out pixel by pixel: the weight of source pixel i for
// destination pixel d is the overlap of [i, i + 1) with [d * n / m, (d + 1) * n / m)
// (scaled by m to stay in integers) when the axis shrinks, else 1 for the single pixel
// floor((d + 0.5) * n / m).
int64_t Weight(int64_t i, int64_t d, int64_t n, int64_t m) {
  // Enlarging picks a single source pixel: for n = 3 into m = 7, d = 2 gives (5 * 3) / 14 = 1.
  if (n <= m) return i == (2 * d + 1) * n / (2 * m) ? 1 : 0;
  // Shrinking weighs each source pixel by its overlap, in units of 1/m. For n = 3 into m = 2,
  // pixel 0 takes weights 2 and 1 from columns 0 and 1, and pixel 1 takes 1 and 2 from columns 1
  // and 2; each set sums to n.
  const int64_t lo = std::max(i * m, d * n), hi = std::min((i + 1) * m, (d + 1) * n);
  return std::max<int64_t>(hi - lo, 0);
}

void ReferenceResample(const Bitmap& src, SourceRect rect, Bitmap& dst) {
  // A zero-sized rect is read as a single pixel, as the case named for it expects.
  rect.width = std::max(rect.width, 1);
  rect.height = std::max(rect.height, 1);
  for (int dy = 0; dy < dst.Height(); ++dy) {
    for (int dx = 0; dx < dst.Width(); ++dx) {
      uint64_t sum[3] = {}, total = 0;
      for (int j = 0; j < rect.height; ++j) {
        const int64_t wy = Weight(j, dy, rect.height, dst.Height());
        if (wy == 0) continue;
        for (int i = 0; i < rect.width; ++i) {
          const int64_t w = wy * Weight(i, dx, rect.width, dst.Width());
          if (w == 0) continue;
          // Coordinates outside the source are clamped, so a rect past an edge repeats the edge
          // pixels.
          const int x = std::clamp(rect.x + i, 0, src.Width() - 1);
          const int y = std::clamp(rect.y + j, 0, src.Height() - 1);
          uint8_t bgr[3];
          if (src.Format() == PixelFormat::Pal8) {
            // A palette pixel is looked up and read as blue, green, red, the byte order of Bgr24.
            const PaletteEntry& e = src.Palette()[src.Row(y)[x]];
            bgr[0] = e.blue, bgr[1] = e.green, bgr[2] = e.red;
          } else {
            std::copy_n(src.Row(y) + x * 3, 3, bgr);
          }
          for (int c = 0; c < 3; ++c) sum[c] += uint64_t(w) * bgr[c];
          total += uint64_t(w);
        }
      }
      for (int c = 0; c < 3; ++c) {
        // Rounds half up: a sum of 91 over a total of 2 gives (182 + 2) / 4 = 46. The total is
        // never zero, because every destination pixel gets weight from at least one source pixel.
        dst.Row(dy)[dx * 3 + c] = static_cast<uint8_t>((2 * sum[c] + total) / (2 * total));
      }
    }
  }
}

enum class Fill { Random, White };

void FillSource(Bitmap& bitmap, Fill fill, unsigned seed) {
  // The seed changes from case to case, so each source differs from the others, yet every run sees
  // the same bytes.
  std::mt19937 random(seed);
  const int bytes = bitmap.Width() * bitmap.BytesPerPixel();
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int i = 0; i < bytes; ++i) {
      bitmap.Row(y)[i] = fill == Fill::White ? 255 : static_cast<uint8_t>(random());
    }
  }
  if (bitmap.Format() == PixelFormat::Pal8) {
    for (auto& e : bitmap.Palette()) {
      e = fill == Fill::White
              ? PaletteEntry{255, 255, 255, 0}
              : PaletteEntry{uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    }
    // With 256 entries, every index byte the random fill writes has a palette entry.
    bitmap.SetPaletteSize(256);
  }
}

struct Case {
  const char* name;
  int srcW, srcH;
  PixelFormat format;
  SourceRect rect;
  int dstW, dstH;
  // The fill defaults to random; a white source lets a test check that large sums come back as
  // exactly 255.
  Fill fill = Fill::Random;
};

TEST(AreaResample, MatchesTheReferenceExactly) {
  const Case cases[] = {
      {"identity", 5, 4, PixelFormat::Bgr24, {0, 0, 5, 4}, 5, 4},
      {"halve", 8, 6, PixelFormat::Bgr24, {0, 0, 8, 6}, 4, 3},
      {"fractional shrink", 7, 5, PixelFormat::Bgr24, {0, 0, 7, 5}, 3, 2},
      {"shrink by 5.6 like a 50 MP fit", 56, 28, PixelFormat::Bgr24, {0, 0, 56, 28}, 10, 5},
      {"enlarge", 3, 2, PixelFormat::Bgr24, {0, 0, 3, 2}, 7, 5},
      {"enlarge a part", 10, 10, PixelFormat::Bgr24, {3, 4, 3, 2}, 8, 7},
      {"shrink across, enlarge down", 9, 2, PixelFormat::Bgr24, {0, 0, 9, 2}, 4, 5},
      {"enlarge across, shrink down", 2, 9, PixelFormat::Bgr24, {0, 0, 2, 9}, 5, 4},
      {"shrink across only", 9, 3, PixelFormat::Bgr24, {0, 0, 9, 3}, 4, 3},
      {"shrink down only", 3, 9, PixelFormat::Bgr24, {0, 0, 3, 9}, 3, 4},
      {"1x1 to 1x1", 1, 1, PixelFormat::Bgr24, {0, 0, 1, 1}, 1, 1},
      {"1x1 to 5x3", 1, 1, PixelFormat::Bgr24, {0, 0, 1, 1}, 5, 3},
      {"column to fewer rows", 1, 17, PixelFormat::Bgr24, {0, 0, 1, 17}, 1, 5},
      {"row to fewer columns", 17, 1, PixelFormat::Bgr24, {0, 0, 17, 1}, 4, 1},
      {"row to one pixel", 13, 1, PixelFormat::Bgr24, {0, 0, 13, 1}, 1, 1},
      {"square to a 1xN column", 10, 10, PixelFormat::Bgr24, {0, 0, 10, 10}, 1, 7},
      {"square to a Nx1 row", 10, 10, PixelFormat::Bgr24, {0, 0, 10, 10}, 7, 1},
      {"rect past the right and bottom edges", 10, 8, PixelFormat::Bgr24, {6, 5, 6, 5}, 4, 3},
      {"rect before the left and top edges", 10, 8, PixelFormat::Bgr24, {-1, -1, 4, 4}, 3, 3},
      {"rect past the edge, enlarged", 10, 8, PixelFormat::Bgr24, {8, 6, 3, 3}, 9, 9},
      {"rect wholly outside", 4, 4, PixelFormat::Bgr24, {6, 7, 3, 2}, 2, 2},
      {"zero-sized rect counts as one pixel", 6, 6, PixelFormat::Bgr24, {2, 3, 0, 0}, 3, 2},
      {"Pal8 shrink", 9, 7, PixelFormat::Pal8, {0, 0, 9, 7}, 4, 3},
      {"Pal8 enlarge", 3, 3, PixelFormat::Pal8, {0, 0, 3, 3}, 8, 8},
      {"Pal8 rect past the edge", 5, 5, PixelFormat::Pal8, {3, 3, 4, 4}, 3, 3},
      // More than 257 full-weight rows: the 16-bit row sums are flushed in batches.
      {"600 rows into one, white", 3, 600, PixelFormat::Bgr24, {0, 0, 3, 600}, 2, 1, Fill::White},
      {"600 rows into two, random", 3, 600, PixelFormat::Bgr24, {0, 0, 3, 600}, 2, 2},
      {"wide row into one, white", 700, 2, PixelFormat::Bgr24, {0, 0, 700, 2}, 1, 1, Fill::White},
      // Column sums of 4097 rows added over 4097 columns pass 2^32: the 64-bit path.
      {"sums beyond 32 bits", 8, 8, PixelFormat::Bgr24, {-2000, -2000, 4097, 4097}, 2, 1},
      {"sums beyond 32 bits, white",
       8,
       8,
       PixelFormat::Bgr24,
       {0, 0, 4097, 4097},
       1,
       1,
       Fill::White},
      // A megapixel or more of work: the lower half of the rows is made on a second thread.
      {"two bands, shrink", 1100, 1000, PixelFormat::Bgr24, {0, 0, 1100, 1000}, 7, 9},
      {"two bands, enlarge", 4, 3, PixelFormat::Bgr24, {0, 0, 4, 3}, 1200, 900},
      {"two bands, shrink across, enlarge down",
       2000,
       600,
       PixelFormat::Bgr24,
       {0, 0, 2000, 600},
       5,
       701},
      {"two bands, Pal8 part past the edge",
       1200,
       1000,
       PixelFormat::Pal8,
       {100, 50, 1200, 1000},
       10,
       11},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    Bitmap src(c.srcW, c.srcH, c.format);
    FillSource(src, c.fill, seed++);
    Bitmap fast(c.dstW, c.dstH), slow(c.dstW, c.dstH);
    AreaResample(src, c.rect, fast);
    ReferenceResample(src, c.rect, slow);
    int mismatches = 0;
    for (int y = 0; y < c.dstH; ++y) {
      for (int i = 0; i < c.dstW * 3; ++i) {
        // At most three mismatching bytes are reported per case: the count reaches 3 after the
        // third report, and later mismatches are skipped.
        if (fast.Row(y)[i] == slow.Row(y)[i] || mismatches++ >= 3) continue;
        ADD_FAILURE() << c.name << ": byte " << i << " of row " << y << " is "
                      << int(fast.Row(y)[i]) << ", expected " << int(slow.Row(y)[i]);
      }
    }
    if (c.fill == Fill::White) {
      // A white source must stay white, which any wrap-around in the batched or 32-bit sums would
      // not give.
      EXPECT_EQ(fast.Row(0)[0], 255) << c.name;
    }
  }
}

TEST(AreaResample, ShrinkAveragesWithFractionalEdgeWeights) {
  // Three source columns 0, 90, 180 into two: each destination pixel covers 1.5 pixels,
  // (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) / 1.5 = 150.
  Bitmap src(3, 1), dst(2, 1);
  const uint8_t values[] = {0, 90, 180};
  // Each source pixel is grey, with the same value in all three channels.
  for (int x = 0; x < 3; ++x) std::fill_n(src.Row(0) + x * 3, 3, values[x]);
  AreaResample(src, {0, 0, 3, 1}, dst);
  EXPECT_EQ(dst.Row(0)[0], 30);
  // Byte 3 is the first channel of the second destination pixel.
  EXPECT_EQ(dst.Row(0)[3], 150);
}

TEST(AreaResample, RefusesWhatItCannotDo) {
  Bitmap empty, src(4, 4), dst(2, 2), pal(2, 2, PixelFormat::Pal8);
  // An empty source, a Pal8 destination and a rect wider than 1 << 24 are refused, while an empty
  // destination is not an error.
  EXPECT_THROW(AreaResample(empty, {0, 0, 1, 1}, dst), std::invalid_argument);
  EXPECT_THROW(AreaResample(src, {0, 0, 4, 4}, pal), std::invalid_argument);
  EXPECT_THROW(AreaResample(src, {0, 0, (1 << 24) + 1, 4}, dst), std::invalid_argument);
  Bitmap none;
  EXPECT_NO_THROW(AreaResample(src, {0, 0, 4, 4}, none));
}

}  // namespace
}  // namespace framix::image
