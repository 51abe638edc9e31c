#include "view/frame_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace framix::view {
namespace {

std::vector<uint8_t> Bytes(const image::Bitmap& bitmap) {
  return {bitmap.Data(), bitmap.Data() + bitmap.SizeInBytes()};
}

image::Bitmap RandomBitmap(int width, int height, std::mt19937& random) {
  image::Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (size_t i = 0; i < bitmap.Stride(); ++i) bitmap.Row(y)[i] = uint8_t(random());
  }
  return bitmap;
}

constexpr Guide kAllGuides[] = {Guide::None, Guide::Thirds, Guide::Golden, Guide::Diagonals,
                                Guide::Centre};

// A frame anywhere about a view of 160 x 100 at (7, 5), corners in any order, partly or
// wholly off it at times, with any guide.
FrameOverlay RandomFrame(std::mt19937& random) {
  std::uniform_int_distribution<int> x(-20, 190), y(-20, 130), pick(0, 99);
  FrameOverlay frame;
  frame.Rect = {x(random), y(random), x(random), y(random)};
  if (pick(random) < 10) frame.Rect.Right = frame.Rect.Left;  // a line
  frame.Locked = pick(random) < 50;
  frame.Guides = kAllGuides[pick(random) % 5];
  frame.Passport = pick(random) < 30;
  return frame;
}

TEST(GuideLines, EachGuideAtItsShareOfTheFrame) {
  // An opening of 301 x 201 at (100, 50): thirds of 301 are 100.3 and 200.7, of 201 are
  // 67 and 134. The lines run inside the one-pixel outline.
  const image::Corners opening{100, 50, 401, 251};
  struct Case {
    Guide guide;
    std::vector<GuideLine> lines;
  };
  const Case cases[] = {
      {Guide::None, {}},
      {Guide::Thirds,
       {{200, 51, 200, 249}, {301, 51, 301, 249}, {101, 117, 399, 117}, {101, 184, 399, 184}}},
      // 0.382 and 0.618 of 301 are 115.0 and 186.0, of 201 are 76.8 and 124.2.
      {Guide::Golden,
       {{215, 51, 215, 249}, {286, 51, 286, 249}, {101, 127, 399, 127}, {101, 174, 399, 174}}},
      {Guide::Diagonals, {{101, 51, 399, 249}, {399, 51, 101, 249}}},
      {Guide::Centre, {{251, 51, 251, 249}, {101, 151, 399, 151}}},
  };
  for (const Case& c : cases) {
    const auto lines = GuideLines(opening, c.guide, false, 1);
    ASSERT_EQ(lines.size(), c.lines.size()) << int(c.guide);
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].x0, c.lines[i].x0) << int(c.guide) << " line " << i;
      EXPECT_EQ(lines[i].y0, c.lines[i].y0) << int(c.guide) << " line " << i;
      EXPECT_EQ(lines[i].x1, c.lines[i].x1) << int(c.guide) << " line " << i;
      EXPECT_EQ(lines[i].y1, c.lines[i].y1) << int(c.guide) << " line " << i;
    }
  }
  // A passport frame of 350 x 450 (35 x 45 mm at 10 px per mm): crown between 30 and 50,
  // eyes between 135 and 225, chin between 370 and 390 below its top, after the guide's.
  const auto passport = GuideLines({0, 0, 350, 450}, Guide::Centre, true, 1);
  std::vector<int> rows;
  for (const GuideLine& g : passport) {
    if (g.y0 == g.y1) rows.push_back(g.y0);
  }
  EXPECT_EQ(rows, (std::vector<int>{225, 30, 50, 135, 225, 370, 390}));
  // Lines that would fall on the outline, and frames with no inside, have none.
  EXPECT_TRUE(GuideLines({0, 0, 2, 2}, Guide::Thirds, true, 1).empty());
  EXPECT_TRUE(GuideLines({5, 5, 5, 90}, Guide::Diagonals, false, 1).empty());
}

TEST(FrameOverlay, GuidesAreXoredSoTheyShowOnBlackAndOnWhite) {
  for (const uint8_t shade : {uint8_t{0}, uint8_t{255}}) {
    image::Bitmap view(100, 100);
    for (int y = 0; y < 100; ++y) std::fill_n(view.Row(y), view.Stride(), shade);
    image::Bitmap composed;
    DrawFrameOverlay(view, composed, {{0, 0, 89, 89}, false, Guide::Thirds}, 0, 0, {});
    const uint8_t* onLine = composed.Row(50) + 3 * 30;  // the first third, x = 30
    const uint8_t* beside = composed.Row(50) + 3 * 31;
    EXPECT_EQ(onLine[1], shade ^ 0x80) << int(shade);
    EXPECT_EQ(beside[1], shade) << int(shade);
  }
}

// The ground the partial repaint stands on: a part composed alone is what the whole
// compose puts there, and leaves everything else as it was.
TEST(FrameOverlay, APartComposedAloneIsThatPartOfTheWholeCompose) {
  std::mt19937 random(7);
  const image::Bitmap view = RandomBitmap(160, 100, random);
  std::uniform_int_distribution<int> x(-10, 170), y(-10, 110);
  for (int round = 0; round < 300; ++round) {
    const FrameOverlay frame = RandomFrame(random);
    const OverlayStyle style{round % 2 ? 5 : 3, round % 2 ? 2 : 1};
    image::Bitmap whole;
    DrawFrameOverlay(view, whole, frame, 7, 5, style);
    image::Bitmap part = RandomBitmap(160, 100, random);
    image::Bitmap before;
    image::CopyBitmap(part, before);
    const image::Corners clip{x(random), y(random), x(random), y(random)};
    DrawFrameOverlayIn(view, part, frame, 7, 5, style, clip);
    const int l = std::min(clip.x1, clip.x2), r = std::max(clip.x1, clip.x2);
    const int t = std::min(clip.y1, clip.y2), b = std::max(clip.y1, clip.y2);
    for (int row = 0; row < 100; ++row) {
      for (int col = 0; col < 160; ++col) {
        const bool inside = col >= l && col < r && row >= t && row < b;
        const image::Bitmap& expected = inside ? whole : before;
        ASSERT_EQ(0, std::memcmp(part.Row(row) + 3 * col, expected.Row(row) + 3 * col, 3))
            << "round " << round << " at " << col << "," << row << (inside ? " inside" : "");
      }
    }
  }
}

TEST(FrameOverlay, ComposingTheChangedPartsTurnsOneFrameIntoTheOther) {
  std::mt19937 random(11);
  const image::Bitmap view = RandomBitmap(160, 100, random);
  for (int round = 0; round < 500; ++round) {
    const OverlayStyle style{round % 2 ? 5 : 3, round % 2 ? 2 : 1};
    const FrameOverlay before = RandomFrame(random);
    FrameOverlay after = RandomFrame(random);
    if (round % 3 == 0) {  // a drag's small step: the frame moved or one corner went on
      after = before;
      after.Rect.Right += int(random() % 9) - 4;
      after.Rect.Bottom += int(random() % 9) - 4;
      if (round % 2) after.Rect.Left += 3, after.Rect.Top -= 2;
    }
    image::Bitmap composed, expected;
    DrawFrameOverlay(view, composed, before, 7, 5, style);
    DrawFrameOverlay(view, expected, after, 7, 5, style);
    for (const image::Corners& part : ChangedParts(before, after, 7, 5, style))
      DrawFrameOverlayIn(view, composed, after, 7, 5, style, part);
    ASSERT_EQ(Bytes(composed), Bytes(expected)) << "round " << round;
  }
}

}  // namespace
}  // namespace framix::view
