#include "crop/crop_frame.h"

#include <gtest/gtest.h>

#include "geometry/rect_mapping.h"

namespace framix {
namespace {

geometry::ViewTransform Transform(double zoom, double left, double top, int ox, int oy) {
  geometry::ViewTransform t;
  t.Zoom = zoom;
  t.ViewLeft = left;
  t.ViewTop = top;
  t.ViewOffsetX = ox;
  t.ViewOffsetY = oy;
  return t;
}

TEST(CropFrameConversions, ClampLeftAndTopOnlyAfterTheConversion) {
  struct Case {
    const char* name;
    geometry::ViewTransform t;
    CropFrame::ViewRectangle view;
    CropFrame::PhotoRectangle photo;
  } const cases[] = {
      // Photo column 0 at view x -0.7: MinX = -1 lies 0.3 photo pixels left of the photo.
      {"left edge at -0.7", Transform(1, 0.7, 0, 0, 0), {-1, 0, 50, 40}, {0, 0, 50.7, 40}},
      {"margins and zoom", Transform(0.5, 0, 0, 20, 10), {20, 10, 120, 60}, {0, 0, 200, 100}},
      // Above zoom 1 MaxX lies half a photo pixel beyond the last column; Right stays.
      {"right beyond the photo", Transform(2, 0, 0, 0, 0), {10, 10, 199, 199}, {5, 5, 99.5, 99.5}},
      {"left beyond the photo", Transform(2, 0, 0, 0, 0), {199, 199, 10, 10}, {99, 99, 5, 5}},
  };
  for (const Case& c : cases) {
    const CropFrame::PhotoRectangle p = geometry::ViewRectToPhoto(c.view, c.t, {100, 100});
    EXPECT_DOUBLE_EQ(p.Left, c.photo.Left) << c.name;
    EXPECT_DOUBLE_EQ(p.Top, c.photo.Top) << c.name;
    EXPECT_DOUBLE_EQ(p.Right, c.photo.Right) << c.name;
    EXPECT_DOUBLE_EQ(p.Bottom, c.photo.Bottom) << c.name;
  }
}

TEST(CropFrameConversions, BoundsAndTheWayBack) {
  const geometry::ViewTransform t = Transform(1, 0.7, 10.25, 3, 0);
  const CropBounds b = CropBoundsFor(t, {100, 50});
  EXPECT_EQ(b.MinX, 2);    // Round(2.3)
  EXPECT_EQ(b.MaxX, 101);  // Round(101.3)
  EXPECT_EQ(b.MinY, -10);  // Round(-10.25)
  EXPECT_EQ(b.MaxY, 39);   // Round(38.75)
  const CropFrame::ViewRectangle back = geometry::PhotoRectToView({0, 10.75, 99.5, 49}, t);
  EXPECT_EQ(back, (CropFrame::ViewRectangle{2, 0, 102, 39}));  // Round(101.8), Round(0.5)
}

}  // namespace
}  // namespace framix
