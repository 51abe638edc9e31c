#include "crop/turned_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace framix {
namespace {

using geometry::PixelRect;

std::string Name(const TurnedPhoto& t) {
  return std::to_string(t.photo.Width) + "x" + std::to_string(t.photo.Height) + " at " +
         std::to_string(t.degrees);
}

TEST(TurnedBounds, WhatCoversOnlyThePhoto) {
  const TurnedPhoto level{{400, 300}, 0};
  EXPECT_TRUE(CoversOnlyPhoto(level, {0, 0, 399, 299}));
  EXPECT_FALSE(CoversOnlyPhoto(level, {0, 0, 400, 299}));
  EXPECT_FALSE(CoversOnlyPhoto(level, {-1, 10, 20, 20}));
  const TurnedPhoto tilted{{400, 300}, 10};
  EXPECT_FALSE(CoversOnlyPhoto(tilted, {0, 0, 399, 299}));
  EXPECT_FALSE(CoversOnlyPhoto(tilted, {0, 0, 9, 9})) << "the canvas's corner";
  EXPECT_TRUE(CoversOnlyPhoto(tilted, {150, 100, 249, 199}));
  // Turned clockwise, the photo's top left corner moves right: the canvas's top right
  // corner is covered further in than the top left one.
  EXPECT_TRUE(CoversOnlyPhoto(tilted, {200, 40, 209, 49}));
}

// The largest frame of each proportion on photos turned by small and large angles either
// way: on the photo, of the proportion, and one pixel more on its leading side no longer is.
TEST(TurnedBounds, TheLargestFrameOfAProportion) {
  const RequestedProportion proportions[] = {
      {16, 9, true}, {1, 1, true}, {2, 3, true}, {1920, 1080, true}, {0, 0, false}};
  for (const geometry::PixelSize photo : {geometry::PixelSize{4000, 3000}, {1001, 1333}}) {
    for (const double degrees : {0.0, 0.1, -0.1, 3.0, -7.3, 10.0, 45.0, -45.0}) {
      const TurnedPhoto t{photo, degrees};
      for (const RequestedProportion& p : proportions) {
        const PixelRect r = LargestOnTurned(t, p);
        const RequestedProportion held =
            p.Holds() ? p : RequestedProportion{double(photo.Width), double(photo.Height), true};
        EXPECT_TRUE(CoversOnlyPhoto(t, r)) << Name(t) << " " << p.Width << ":" << p.Height;
        EXPECT_TRUE(HasProportion({r.Width(), r.Height()}, held)) << Name(t);
        const bool widthLeads = held.Width >= held.Height;
        // The next frame of the proportion: its leading side one pixel longer.
        constexpr int64_t kAny = int64_t{1} << 30;
        const FrameSides more = widthLeads ? LargestWithin(r.Width() + 1, kAny, held)
                                           : LargestWithin(kAny, r.Height() + 1, held);
        // One pixel more does not fit about the centre (Centred's place, or half a pixel the
        // other way); nor is the frame more than a pixel short of the largest one a frame of
        // real numbers could take, centred exactly.
        bool fits = false;
        const PixelRect c = Centred({0, 0, photo.Width - 1, photo.Height - 1}, more);
        for (int dx = 0; dx <= 1; ++dx)
          for (int dy = 0; dy <= 1; ++dy)
            fits =
                fits || CoversOnlyPhoto(t, {c.Left + dx, c.Top + dy, c.Right + dx, c.Bottom + dy});
        EXPECT_FALSE(fits) << Name(t) << " " << p.Width << ":" << p.Height << " " << r.Width()
                           << "x" << r.Height();
        const double a = degrees * std::numbers::pi / 180;
        const double cosA = std::abs(std::cos(a)), sinA = std::abs(std::sin(a));
        const double scale = std::min(photo.Width / (held.Width * cosA + held.Height * sinA),
                                      photo.Height / (held.Width * sinA + held.Height * cosA));
        EXPECT_GE(widthLeads ? r.Width() : r.Height(),
                  scale * (widthLeads ? held.Width : held.Height) - 2)
            << Name(t) << " " << p.Width << ":" << p.Height;
        if (degrees == 0 && p.Holds()) {
          EXPECT_EQ(r, LargestCentred({0, 0, photo.Width - 1, photo.Height - 1}, p)) << Name(t);
        }
      }
    }
  }
}

// A frame partly off the turned photo moves onto it the least way, its sides kept; one too
// large for it is cut about its centre to its proportion first.
TEST(TurnedBounds, AFrameMovesOntoThePhoto) {
  const TurnedPhoto t{{1200, 800}, 8};
  const RequestedProportion none;
  const PixelRect inside{500, 300, 699, 449};
  EXPECT_EQ(OntoTurned(t, inside, none), inside);
  for (const PixelRect r : {PixelRect{0, 0, 199, 149}, PixelRect{1000, 650, 1199, 799},
                            PixelRect{-50, 300, 149, 449}, PixelRect{1100, 0, 1299, 149}}) {
    const PixelRect moved = OntoTurned(t, r, none);
    EXPECT_TRUE(CoversOnlyPhoto(t, moved));
    EXPECT_EQ(moved.Width(), r.Width());
    EXPECT_EQ(moved.Height(), r.Height());
    // No placement of the same sides nearer to where the frame was covers only the photo
    // (within the pixel that rounding takes).
    const double moveX = moved.Left - r.Left, moveY = moved.Top - r.Top;
    const double distance = std::hypot(moveX, moveY);
    for (int dx = -300; dx <= 300; dx += 3)
      for (int dy = -300; dy <= 300; dy += 3) {
        if (std::hypot(dx, dy) >= distance - 1.5) continue;
        EXPECT_FALSE(CoversOnlyPhoto(t, {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}))
            << dx << "," << dy << " is nearer than " << moveX << "," << moveY;
      }
  }
  const PixelRect whole{0, 0, 1199, 799};
  const PixelRect cut = OntoTurned(t, whole, {3, 2, true});
  EXPECT_TRUE(CoversOnlyPhoto(t, cut));
  EXPECT_EQ(cut, LargestOnTurned(t, {3, 2, true}));
}

}  // namespace
}  // namespace framix
