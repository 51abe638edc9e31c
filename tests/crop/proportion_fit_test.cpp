/*
 * Tests three crop-frame calculations on inclusive pixel rectangles, where 100 to 500 is 401
 * pixels. FitCornerToProportion drags a corner from an anchor towards the pointer within a photo.
 * LargestWithin finds the biggest frame of a proportion inside a box. TravelledFrame carries a
 * frame to a photo of another size. The other side is derived from the leading one by rounding
 * ties to even.
 */
#include "crop/proportion_fit.h"

#include <gtest/gtest.h>

#include "geometry/rect_printers.h"

#include <limits>

namespace framix {
namespace {

TEST(ProportionFit, ACornerAgainstTheAnchorOnAPhotoOf1000x800) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const RequestedProportion wide{16, 9, true}, tall{9, 16, true};
  struct Case {
    const char* name;
    int ax, ay, px, py;
    RequestedProportion p;
    geometry::PixelRect frame;
  } const cases[] = {
      // 401 wide: Round(225.56) = 226 high.
      {"straight across grows down", 100, 100, 500, 100, wide, {100, 100, 500, 325}},
      // 401 high leads Round(712.89) = 713 wide, which gives back Round(401.06) = 401.
      {"straight down grows right", 100, 100, 100, 500, wide, {100, 100, 812, 500}},
      {"across the bottom row grows up", 500, 799, 100, 799, wide, {100, 574, 500, 799}},
      {"the larger movement leads", 500, 500, 100, 300, wide, {100, 275, 500, 500}},
      // 601 high asks for 1068 wide; 100 columns are left: 100 x 56.
      {"the photo's edge makes it smaller", 900, 100, 999, 700, wide, {900, 100, 999, 155}},
      {"on the anchor: the least frame", 10, 10, 10, 10, wide, {10, 10, 11, 10}},
      // 101 wide asks for Round(179.56) = 180 high, which gives back 101.
      {"a tall proportion across", 100, 100, 200, 100, tall, {100, 100, 200, 279}},
      {"a needle of a proportion", 0, 0, 100, 20, {0.00001, 1000000, true}, {0, 0, 0, 799}},
      {"free: the pointer's rectangle", 500, 500, 100, 300, {16, 9, false}, {100, 300, 500, 500}},
      {"no height is free", 500, 500, 100, 300, {16, 0, true}, {100, 300, 500, 500}},
      {"no number is free", 500, 500, 100, 300, {kNaN, 9, true}, {100, 300, 500, 500}},
  };
  // The larger of the two pointer movements picks the leading side. When the photo cuts that side
  // short, the other side is recomputed from what is left, as 100 columns give Round(56.25) = 56
  // rows.
  for (const Case& c : cases) {
    const geometry::PixelRect r = FitCornerToProportion(c.ax, c.ay, c.px, c.py, c.p, {1000, 800});
    EXPECT_EQ(r, c.frame) << c.name;
    // A cleared flag, a zero height or a NaN makes Holds false, so no proportion is checked and
    // the frame is just the rectangle spanned by anchor and pointer.
    if (c.p.Holds()) {
      EXPECT_TRUE(HasProportion({r.Width(), r.Height()}, c.p)) << c.name;
    }
  }
}

TEST(ProportionFit, TheLargestFrameWithinABoxHasTheLongerSideAsAsked) {
  struct Case {
    int64_t maxWidth, maxHeight;
    RequestedProportion p;
    FrameSides sides;
  } const cases[] = {
      {1920, 1080, {16, 9, true}, {1920, 1080}},
      {1917, 2000, {16, 9, true}, {1917, 1078}},  // Round(1078.3)
      {2000, 1078, {16, 9, true}, {1917, 1078}},  // the widest whose height rounds to 1078
      {2000, 1000, {9, 16, true}, {562, 1000}},   // Round(562.5), ties to even
      {100, 1000, {1, 1, true}, {100, 100}},
      {1, 1, {1000000, 0.00001, true}, {1, 1}},
  };
  for (const Case& c : cases) {
    const FrameSides s = LargestWithin(c.maxWidth, c.maxHeight, c.p);
    EXPECT_EQ(s, c.sides) << c.maxWidth << " x " << c.maxHeight;
    // Beside the exact sides, each result must pass HasProportion; the least frame is 1 x 1 even
    // for an extreme proportion.
    EXPECT_TRUE(HasProportion(s, c.p)) << s.Width << " x " << s.Height;
  }
}

TEST(ProportionFit, AFrameTravelsToTheNextPhotoAtTheSamePlace) {
  const RequestedProportion free{}, wide{16, 9, true};
  // 1600 x 900 at (1000, 500) on a 4000 x 3000 photo: centred at (1800, 950).
  const geometry::PixelRect from{1000, 500, 2599, 1399};
  struct Case {
    const char* name;
    geometry::PixelSize to;
    RequestedProportion p;
    bool samePixelSize;
    geometry::PixelRect frame;
  } const cases[] = {
      {"the same photo size", {4000, 3000}, wide, false, from},
      {"half the size: half the frame", {2000, 1500}, wide, false, {500, 250, 1299, 699}},
      {"free on another shape: stretched with it",
       {3000, 4000},
       free,
       false,
       {750, 667, 1949, 1866}},
      // 1200 x 1200 relative room holds 1200 x 675 of 16 : 9, about (1350, 1267).
      {"locked on a portrait: the proportion within the relative size",
       {3000, 4000},
       wide,
       false,
       {750, 929, 1949, 1603}},
      {"without scaling: the same pixels", {2000, 1500}, wide, true, {100, 25, 1699, 924}},
      {"without scaling, too large: the most that fits",
       {1000, 500},
       wide,
       true,
       {6, 0, 894, 499}},  // 889 x 500 about (450, 250)
  };
  // Every case starts from the same 1600 x 900 frame on a 4000 x 3000 photo. Scaling carries the
  // centre with the photo, so half the size gives 800 x 450. The free case scales each axis on its
  // own, x by 0.75 and y by 4/3, giving 1200 x 1200. samePixelSize keeps 1600 x 900 and shrinks it
  // only when the photo is too small.
  for (const Case& c : cases) {
    EXPECT_EQ(TravelledFrame(from, {4000, 3000}, c.to, c.p, c.samePixelSize), c.frame) << c.name;
  }
}

}  // namespace
}  // namespace framix
