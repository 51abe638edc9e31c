/*
 * Checks how a frame's fractional photo rectangle becomes the whole pixels a save cuts, and how a
 * photo rectangle maps to view coordinates. FramePixels rounds each edge half to even, puts the
 * edges in order and clamps them onto the photo; PhotoRectToView rounds each mapped edge
 * separately.
 */
#include "crop/crop_frame.h"

#include <gtest/gtest.h>

#include <limits>

#include "geometry/rect_printers.h"

#include "geometry/rect_mapping.h"

namespace framix {
namespace {

TEST(CropFrame, FramePixelsAreThePixelsASaveCutsKeptOnThePhoto) {
  struct Case {
    const char* name;
    geometry::PhotoRectangle photo;
    geometry::PixelRect pixels;
  } const cases[] = {
      {"each edge rounded, ties to even", {10.4, 20.6, 109.5, 119.5}, {10, 21, 110, 120}},
      {"halves to even both ways", {0.5, 1.5, 2.5, 3.5}, {0, 2, 2, 4}},
      {"one pixel", {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"in order", {50, 40, 10, 5}, {10, 5, 50, 40}},
      {"onto the photo", {-3, -0.7, 400.2, 312}, {0, 0, 399, 299}},
      {"infinite edges",
       {-std::numeric_limits<double>::infinity(), 0, std::numeric_limits<double>::infinity(), 10},
       {0, 0, 399, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(FramePixels(c.photo, {400, 300}), c.pixels) << c.name;
}

TEST(CropFrame, ThePhotoRectangleOnTheBoxRoundsEachEdge) {
  geometry::ViewTransform t;
  t.Zoom = 1;
  t.ViewLeft = 0.7;
  t.ViewTop = 10.25;
  t.ViewOffsetX = 3;
  // Left is 0 - 0.7 + 3 = 2.3, giving 2; bottom is 49 - 10.25 = 38.75, giving 39.
  const CropFrame::ViewRectangle back = geometry::PhotoRectToView({0, 10.75, 99.5, 49}, t);
  EXPECT_EQ(back, (CropFrame::ViewRectangle{2, 0, 102, 39}));  // Round(101.8), Round(0.5)
}

}  // namespace
}  // namespace framix
