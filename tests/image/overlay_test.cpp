/*
 * Tests the overlay drawing routines against plain reference walks on noisy bitmaps, where any
 * wrongly written pixel shows. Covered are the veil that whitens all but an opening, solid and XOR
 * dash-dot outlines, wide pens, the alternating focus outline, XOR lines, the refusal of palette
 * bitmaps and CopyBitmap's reuse of its buffer. Outline is the shared reference: it lists an
 * unclipped rectangle's border in drawing order, so its index k is also the step fed to DashDotOn
 * or to the focus outline's black and white alternation.
 */
#include "image/overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace framix::image {
namespace {

// Seeded mt19937 makes each test's picture the same on every run. Only width * 3 bytes of each row
// are written, which is all that the tests compare.
Bitmap RandomBitmap(int width, int height, unsigned seed) {
  Bitmap bitmap(width, height);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < width * 3; ++i) bitmap.Row(y)[i] = uint8_t(random());
  }
  return bitmap;
}

TEST(Veil, ValueIsWhiteAtOpacity200) {
  for (int v = 0; v < 256; ++v) {
    // The expected veil maps 0..255 onto 200..255 and rounds to nearest, e.g. v = 128 gives 200 +
    // 27.6, so 228.
    EXPECT_EQ(VeilValue(uint8_t(v)), std::lround(200 + v * 55 / 255.0)) << v;
  }
  EXPECT_EQ(VeilValue(0), 200);
  EXPECT_EQ(VeilValue(255), 255);
}

// Paint-box frame (100, 80)-(300, 200) with margins OX = 20, OY = 0: the opening has the
// corners (L - OX, T - OY) and (R - OX + 1, B - OY + 1).
TEST(Veil, LeavesExactlyTheOpeningUntouched) {
  struct Case {
    const char* name;
    Corners opening;
    int left, top, right, bottom;  // expected untouched pixels, inclusive; left > right: none
  };
  // The second corner is exclusive on both axes whichever way round the corners come, so the
  // untouched span is min .. max - 1, clipped to 400 x 300. For example, {280, 80, 81, 201} leaves
  // columns 81..279. The INT_MIN..INT_MAX case must still give the whole bitmap.
  const Case cases[] = {
      {"ordered frame", {80, 80, 281, 201}, 80, 80, 280, 200},
      {"dragged left past the anchor", {280, 80, 81, 201}, 81, 80, 279, 200},
      {"corners in any order", {281, 201, 80, 80}, 80, 80, 280, 200},
      {"partly outside", {-50, 250, 30, 400}, 0, 250, 29, 299},
      {"wholly outside", {500, 10, 600, 20}, 1, 0, 0, 0},
      {"empty", {100, 100, 100, 150}, 1, 0, 0, 0},
      {"far beyond int16", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0, 399, 299},
  };
  // The destination is reused across cases, so CopyVeiled is also checked when writing over an
  // earlier case's result.
  const Bitmap original = RandomBitmap(400, 300, 7);
  Bitmap bitmap;
  for (const Case& c : cases) {
    CopyVeiled(original, bitmap, c.opening);
    int wrong = 0;
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 400; ++x) {
        const bool open = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        for (int ch = 0; ch < 3; ++ch) {
          const uint8_t v = original.Row(y)[x * 3 + ch];
          const uint8_t expected = open ? v : VeilValue(v);
          // Only the first three wrong bytes of a case are reported. A broken case still fails
          // without flooding the log.
          if (bitmap.Row(y)[x * 3 + ch] != expected && wrong++ < 3)
            ADD_FAILURE() << c.name << ": pixel " << x << "," << y;
        }
      }
    }
  }
}

// The outline pixels, walked the plain way over the whole (unclipped) rectangle.
std::vector<std::pair<int, int>> Outline(Corners c) {
  // Treats the second corner as exclusive (r and b are max - 1). The walk goes along the top left
  // to right, down the right side, right to left along the bottom, then up the left side. The
  // early returns for a single row or column keep each pixel listed once, e.g. {5, 5, 7, 7} gives
  // (5,5), (6,5), (6,6), (5,6).
  const int l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2) - 1;
  const int t = std::min(c.y1, c.y2), b = std::max(c.y1, c.y2) - 1;
  std::vector<std::pair<int, int>> points;
  if (l > r || t > b) return points;
  for (int x = l; x <= r; ++x) points.emplace_back(x, t);
  if (b == t) return points;
  for (int y = t + 1; y <= b; ++y) points.emplace_back(r, y);
  for (int x = r - 1; x >= l; --x) points.emplace_back(x, b);
  if (r == l) return points;
  for (int y = b - 1; y > t; --y) points.emplace_back(l, y);
  return points;
}

const Corners kRects[] = {
    {77, 77, 84, 84},        // a handle: columns 77..83 around column 80
    {84, 84, 77, 77},        // the same, corners swapped
    {5, 5, 6, 30},           // one column
    {5, 5, 40, 6},           // one row
    {5, 5, 7, 7},            // two by two
    {9, 9, 9, 20},           // empty
    {-30, -10, 45, 25},      // clipped top left
    {30, 20, 90, 70},        // clipped bottom right
    {-100, -100, 200, 200},  // only the outline's absence is visible
    {-5, 10, 70, 11},        // a row running off both sides
};

TEST(HollowRect, DrawsTheOutlineOnly) {
  const Bitmap original = RandomBitmap(64, 48, 3);
  Bitmap bitmap;
  const Colour pen{0x80, 0x80, 0x80};
  for (const Corners& c : kRects) {
    CopyBitmap(original, bitmap);
    DrawHollowRect(bitmap, c, pen);
    Bitmap expected;
    CopyBitmap(original, expected);
    // Only in-bounds outline pixels are painted, so a clipped rectangle must drop its off-bitmap
    // border rather than draw it at the edge.
    for (auto [x, y] : Outline(c)) {
      if (x >= 0 && x < 64 && y >= 0 && y < 48) std::fill_n(expected.Row(y) + x * 3, 3, 0x80);
    }
    for (int y = 0; y < 48; ++y) {
      ASSERT_TRUE(std::equal(bitmap.Row(y), bitmap.Row(y) + 64 * 3, expected.Row(y)))
          << "rect " << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " row " << y;
    }
  }
}

TEST(HollowRect, HandleCoversSevenPixelsAroundItsPoint) {
  Bitmap bitmap(200, 100);
  std::fill_n(bitmap.Data(), bitmap.SizeInBytes(), 0);
  // Handle at paint-box point (100, 80) with OX = 20, OY = 0.
  DrawHollowRect(bitmap, {100 - 3 - 20, 80 - 3, 100 + 4 - 20, 80 + 4}, {1, 2, 3});
  for (int x = 70; x < 90; ++x) {
    const bool drawn = x >= 77 && x <= 83;
    EXPECT_EQ(bitmap.Row(77)[x * 3 + 2], drawn ? 1 : 0) << x;  // top row, red channel
    // On the middle row only the two side pixels are drawn and the inside keeps its zeros. Byte 0
    // holding 3 shows the colour's third value lands in the pixel's first byte.
    EXPECT_EQ(bitmap.Row(80)[x * 3], (x == 77 || x == 83) ? 3 : 0) << x;
  }
}

TEST(XorDashDot, FlipsTheTopBitsAlongTheDashesOnly) {
  const Bitmap original = RandomBitmap(64, 48, 5);
  Bitmap bitmap;
  for (const Corners& c : kRects) {
    CopyBitmap(original, bitmap);
    DrawXorDashDotRect(bitmap, c);
    Bitmap expected;
    CopyBitmap(original, expected);
    const auto outline = Outline(c);
    for (size_t k = 0; k < outline.size(); ++k) {
      const auto [x, y] = outline[k];
      // Off-bitmap pixels still advance k, so the dash phase counts from the unclipped outline's
      // top-left corner, not from where the outline enters the bitmap.
      if (x < 0 || x >= 64 || y < 0 || y >= 48 || !DashDotOn(int64_t(k))) continue;
      for (int ch = 0; ch < 3; ++ch) expected.Row(y)[x * 3 + ch] ^= 0x80;
    }
    for (int y = 0; y < 48; ++y) {
      ASSERT_TRUE(std::equal(bitmap.Row(y), bitmap.Row(y) + 64 * 3, expected.Row(y)))
          << "rect " << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " row " << y;
    }
    // A second drawing restores the original exactly. That also shows no pixel is flipped twice
    // within one drawing.
    DrawXorDashDotRect(bitmap, c);
    for (int y = 0; y < 48; ++y) {
      ASSERT_TRUE(std::equal(bitmap.Row(y), bitmap.Row(y) + 64 * 3, original.Row(y)));
    }
  }
}

// A pen of several pixels, as on a screen of high DPI, lies inside the rectangle: the
// outlines of the rectangle and of each one inset by a pixel, as many as the pen is wide.
std::vector<std::pair<int, int>> WideOutline(Corners c, int width) {
  // Unlike in Outline, r and b here are the exclusive corners, which Outline then reduces by one.
  // A ring inset by i is kept only while it still has width and height. For example, pen 2 on {5,
  // 5, 7, 7} keeps just the 2 x 2 ring, because ring 1 is empty.
  const int l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2);
  const int t = std::min(c.y1, c.y2), b = std::max(c.y1, c.y2);
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i < width; ++i) {
    const auto ring = Outline({l + i, t + i, r - i, b - i});
    if (l + i < r - i && t + i < b - i) points.insert(points.end(), ring.begin(), ring.end());
  }
  return points;
}

TEST(WidePen, HollowRectDrawsItsRingsAndXorFlipsOnlyThemInStepAndUndoes) {
  const Bitmap original = RandomBitmap(64, 48, 7);
  for (const int width : {2, 3})
    for (const Corners& c : kRects) {
      const std::string name = "rect " + std::to_string(c.x1) + "," + std::to_string(c.y1) + "-" +
                               std::to_string(c.x2) + "," + std::to_string(c.y2) + " pen " +
                               std::to_string(width);
      Bitmap drawn, expected;
      CopyBitmap(original, drawn);
      CopyBitmap(original, expected);
      DrawHollowRect(drawn, c, {0x80, 0x80, 0x80}, width);
      // Marks every pixel of any ring, so the dashed check can require that nothing else changes.
      std::vector<bool> ring(64 * 48);
      for (auto [x, y] : WideOutline(c, width)) {
        if (x < 0 || x >= 64 || y < 0 || y >= 48) continue;
        ring[size_t(y * 64 + x)] = true;
        std::fill_n(expected.Row(y) + x * 3, 3, 0x80);
      }
      for (int y = 0; y < 48; ++y)
        ASSERT_TRUE(std::equal(drawn.Row(y), drawn.Row(y) + 64 * 3, expected.Row(y)))
            << name << " row " << y;

      Bitmap dashed;
      CopyBitmap(original, dashed);
      DrawXorDashDotRect(dashed, c, {0x80, 0x80, 0x80}, width);
      const int l = std::min(c.x1, c.x2), t = std::min(c.y1, c.y2);
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
          // XOR with 0x80 always changes a byte, so byte 0 alone tells whether the pixel was
          // flipped.
          const bool flipped = dashed.Row(y)[x * 3] != original.Row(y)[x * 3];
          if (!ring[size_t(y * 64 + x)]) {
            ASSERT_FALSE(flipped) << name << " at " << x << "," << y;
          }
          // Along the top, every line of the pen keeps the outer one's dashes, each as many
          // times longer as the pen is wide.
          if (ring[size_t(y * 64 + x)] && y - t < width) {
            // With pen 3, the pattern's first nine steps cover columns l .. l + 26, then the next
            // 18 columns stay unflipped.
            ASSERT_EQ(flipped, DashDotOn((x - l) / width)) << name << " at " << x << "," << y;
          }
        }
      DrawXorDashDotRect(dashed, c, {0x80, 0x80, 0x80}, width);
      for (int y = 0; y < 48; ++y)
        ASSERT_TRUE(std::equal(dashed.Row(y), dashed.Row(y) + 64 * 3, original.Row(y)))
            << name << " row " << y;
    }
}

TEST(FocusRect, AlternatesBlackAndWhiteAlongTheOutlineAndRedrawsTheSame) {
  const Bitmap original = RandomBitmap(64, 48, 7);
  Bitmap bitmap;
  for (const Corners& c : kRects) {
    CopyBitmap(original, bitmap);
    DrawFocusRect(bitmap, c);
    Bitmap expected;
    CopyBitmap(original, expected);
    const auto outline = Outline(c);
    for (size_t k = 0; k < outline.size(); ++k) {
      const auto [x, y] = outline[k];
      if (x >= 0 && x < 64 && y >= 0 && y < 48)
        std::fill_n(expected.Row(y) + x * 3, 3, k % 2 == 0 ? 0x00 : 0xFF);
    }
    DrawFocusRect(bitmap, c);  // over itself: nothing changes
    for (int y = 0; y < 48; ++y) {
      ASSERT_TRUE(std::equal(bitmap.Row(y), bitmap.Row(y) + 64 * 3, expected.Row(y)))
          << "rect " << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " row " << y;
    }
  }
}

TEST(XorDashDot, PatternIsDashGapDotGap) {
  // The cycle is 24 steps: nine on, six off, three on, six off. Two cycles are checked so the wrap
  // at 24 is covered.
  const bool expected[24] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0,
                             0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 48; ++k) EXPECT_EQ(DashDotOn(k), expected[k % 24]) << k;
}

TEST(XorDashDot, HugeRectanglesCostOnlyTheirVisiblePart) {
  Bitmap bitmap = RandomBitmap(32, 32, 9);
  // Would take seconds if the outline were walked pixel by pixel outside the bitmap.
  for (int i = 0; i < 1000; ++i) {
    // A side running from INT_MIN to INT_MAX is about 2^32 pixels long. Finishing 1000 such
    // drawings quickly shows the work is limited to the visible part. Varying the top by i moves
    // the dash phase at the visible edge.
    DrawXorDashDotRect(bitmap, {INT_MIN, INT_MIN + i, INT_MAX, 20});
    DrawHollowRect(bitmap, {INT_MIN, 5, INT_MAX, INT_MAX}, {});
  }
  SUCCEED();
}

TEST(XorLine, APixelPerStepRoundedHalfUpEitherWayAndUndoneByASecondDrawing) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1, width;
    std::vector<std::pair<int, int>> pixels;
  };
  // Running backwards gives the same pixels. On the steep two-wide line, each step's pixel gets
  // its right-hand neighbour, e.g. (1, 1) and (2, 1).
  const Case cases[] = {
      // Half-way steps of 0.5 and 1.5 round up, whichever end the line starts from.
      {"shallow", 0, 0, 4, 2, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"shallow backwards", 4, 2, 0, 0, 1, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
      {"steep, two wide", 1, 0, 0, 2, 2, {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {0, 2}, {1, 2}}},
      {"a point", 3, 3, 3, 3, 1, {{3, 3}}},
      {"off the bitmap at both ends",
       -2,
       1,
       7,
       1,
       1,
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
  };
  for (const Case& c : cases) {
    Bitmap bitmap(6, 5);
    std::fill_n(bitmap.Data(), bitmap.SizeInBytes(), uint8_t{0x11});
    // The last argument is the clip rectangle, with an exclusive end: here the whole 6 x 5 bitmap.
    // That is why the run-off line keeps columns 0..5.
    DrawXorLine(bitmap, c.x0, c.y0, c.x1, c.y1, {0x80, 0x80, 0x80}, c.width, {0, 0, 6, 5});
    std::vector<std::pair<int, int>> flipped;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        // Pixels are collected row by row, which is why the expected list is sorted by (y, x)
        // before comparing.
        if (bitmap.Row(y)[3 * x] == (0x11 ^ 0x80)) flipped.push_back({x, y});
      }
    }
    auto expected = c.pixels;
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) {
      return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    EXPECT_EQ(flipped, expected) << c.name;
    DrawXorLine(bitmap, c.x0, c.y0, c.x1, c.y1, {0x80, 0x80, 0x80}, c.width, {0, 0, 6, 5});
    // Every byte is checked, padding included, so neither drawing may touch anything outside the
    // line.
    EXPECT_TRUE(std::all_of(bitmap.Data(), bitmap.Data() + bitmap.SizeInBytes(), [](uint8_t v) {
      return v == 0x11;
    })) << c.name;
  }
}

TEST(Overlay, RefusesPaletteBitmaps) {
  Bitmap pal(10, 10, PixelFormat::Pal8);
  // Each routine throws std::invalid_argument for a Pal8 bitmap.
  EXPECT_THROW(DrawHollowRect(pal, {2, 2, 5, 5}, {}), std::invalid_argument);
  EXPECT_THROW(DrawXorDashDotRect(pal, {2, 2, 5, 5}), std::invalid_argument);
  EXPECT_THROW(DrawXorLine(pal, 2, 2, 5, 5, {}, 1, {0, 0, 10, 10}), std::invalid_argument);
}

TEST(CopyBitmap, CopiesPixelsAndReusesTheBuffer) {
  const Bitmap big = RandomBitmap(40, 30, 11), small = RandomBitmap(20, 10, 12);
  Bitmap dst;
  CopyBitmap(big, dst);
  const uint8_t* buffer = dst.Data();
  CopyBitmap(small, dst);
  // Copying the smaller bitmap into a buffer left by the larger one keeps the same data pointer,
  // so no new allocation is made.
  EXPECT_EQ(dst.Data(), buffer);
  ASSERT_EQ(dst.Width(), 20);
  ASSERT_EQ(dst.Height(), 10);
  // Comparing SizeInBytes bytes, padding included, shows the copy also takes on the source's row
  // layout.
  EXPECT_TRUE(std::equal(small.Data(), small.Data() + small.SizeInBytes(), dst.Data()));
}

}  // namespace
}  // namespace framix::image
