/*
 * Tests the zoom arithmetic with no window: fitting a photo to the box, centring the view, placing
 * the slider, stepping between levels and mapping points between photo and box. Each test fills a
 * ViewTransform by hand, calls the free functions in the order the view uses them (size the view
 * first, then centre it) and checks the fields they set.
 */
#include <gtest/gtest.h>

#include <optional>

#include "format/number_format.h"
#include "geometry/view_transform.h"
#include "view/zoom.h"

namespace framix::view {
namespace {

TEST(ZoomMath, FitExamples) {
  struct Case {
    int w, h, pbw, pbh;
    int vw, vh;
    double zoom;
    int offsetX, offsetY;
    const char* percent;  // Round(Zoom × 10000) / 100
  };
  const Case cases[] = {
      {1600, 1200, 760, 584, 760, 570, 0.475, 0, 7, "47.5"},
      {10, 10, 673, 464, 464, 464, 46.4, 104, 0, "4640"},
      {1001, 1500, 673, 464, 310, 464, 310.0 / 1001, 181, 0, "30.97"},
      // Only a pixel or so wide: the height bounds the fit and gives the zoom.
      {1, 2000, 760, 584, 1, 584, 0.292, 379, 0, "29.2"},  // the width would round to none
      {3, 5000, 760, 584, 1, 584, 0.1168, 379, 0, "11.68"},
      {1, 1000, 760, 584, 1, 584, 0.584, 379, 0, "58.4"},  // the width rounds up to a pixel
  };
  // The order matters: CenterViewInBox takes its margins from the ViewWidth and ViewHeight that
  // FitToBox has just set. For 1600x1200 in 760x584 the zoom is the smaller of 760/1600 = 0.475
  // and 584/1200, so the height is 570 and OffsetY is (584 - 570) / 2 = 7.
  for (const auto& c : cases) {
    geometry::ViewTransform t;
    FitToBox(t, c.w, c.h, c.pbw, c.pbh);
    CenterViewInBox(t, c.pbw, c.pbh);
    EXPECT_EQ(t.ViewWidth, c.vw) << c.w << "x" << c.h;
    EXPECT_EQ(t.ViewHeight, c.vh) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(t.Zoom, c.zoom) << c.w << "x" << c.h;
    EXPECT_EQ(t.ViewOffsetX, c.offsetX) << c.w << "x" << c.h;
    EXPECT_EQ(t.ViewOffsetY, c.offsetY) << c.w << "x" << c.h;
    EXPECT_EQ(format::FormatGeneral(format::Round(t.Zoom * 100 * 100) / 100.0, '.'), c.percent);
    EXPECT_EQ(t.ViewCenterX, c.w / 2.0);
    EXPECT_EQ(t.ViewLeft, 0);
  }
}

TEST(ZoomMath, SliderPlacement) {
  struct Case {
    double zoom;
    int position;
    int step;
    bool outside;  // beyond the levels
  };
  // 1.0 / 3 is about 3e-5 away from the 0.3333 level and is placed as between levels, at 37 with
  // step 1, while 0.3333 itself sits on 36 with step 2.
  const Case cases[] = {
      {0.475, 37, 1, false}, {0.5, 38, 2, false},    {1.5, 43, 1, false},     {0.0008, 0, 2, false},
      {0.0001, 0, 1, true},  {32, 62, 2, false},     {46.4, 62, 2, true},     {36.5, 62, 2, true},
      {1.0, 42, 2, false},   {0.3333, 36, 2, false}, {1.0 / 3, 37, 1, false},
  };
  for (const auto& c : cases) {
    const SliderPlacement placement = SliderPlacementFor(c.zoom);
    EXPECT_EQ(placement.position, c.position) << c.zoom;
    EXPECT_EQ(placement.step, c.step) << c.zoom;
    EXPECT_EQ(OutsideZoomLevels(c.zoom), c.outside) << c.zoom;
  }
}

TEST(ZoomMath, KeepZoomSizesTheViewForTheBox) {
  geometry::ViewTransform t;
  t.Zoom = 1;
  SizeViewForBox(t, 4000, 3000, 760, 584);
  EXPECT_EQ(t.ViewWidth, 760);
  EXPECT_EQ(t.ViewHeight, 584);
  // At zoom 0.1 the 4000x3000 photo gives a 400x300 view, which is smaller than the box. It is
  // centred at (760 - 400) / 2 = 180 and (584 - 300) / 2 = 142. At zoom 1 the view was instead cut
  // down to the box.
  t.Zoom = 0.1;
  SizeViewForBox(t, 4000, 3000, 760, 584);
  CenterViewInBox(t, 760, 584);
  EXPECT_EQ(t.ViewWidth, 400);
  EXPECT_EQ(t.ViewHeight, 300);
  EXPECT_EQ(t.ViewOffsetX, 180);
  EXPECT_EQ(t.ViewOffsetY, 142);
}

TEST(ZoomMath, NextLevelFromOnOrBetweenLevels) {
  struct Case {
    double zoom;
    int direction;
    std::optional<double> level;
  } const cases[] = {
      {0.5, +1, 0.6667},
      {0.5, -1, 0.3333},
      {0.475, +1, 0.5},  // between levels: the nearest one that way
      {0.475, -1, 0.3333},
      {66.67 / 100, +1, 1.0},  // a typed level, a last bit off it, is that level
      {66.67 / 100, -1, 0.5},
      {32, +1, std::nullopt},
      {46.4, -1, 32.0},  // a tiny photo's fit lies above every level
      {0.0008, -1, std::nullopt},
  };
  // A nullopt means that no level lies that way: 32 is the last level and 0.0008 the first.
  for (const Case& c : cases) {
    EXPECT_EQ(NextZoomLevel(c.zoom, c.direction), c.level) << c.zoom << " " << c.direction;
  }
}

TEST(ViewTransformMapping, PhotoAndBoxPointsMapBothWays) {
  geometry::ViewTransform t;
  t.Zoom = 0.5;
  t.ViewOffsetX = 20;
  t.ViewOffsetY = 7;
  t.ViewLeft = 100.5;
  t.ViewTop = 3;
  t.ViewWidth = 600;
  t.ViewHeight = 400;
  // (104.5 - 100.5) × 0.5 = 2 photo-to-view pixels, plus OffsetX 20.
  EXPECT_EQ(t.PhotoToBoxX(104.5), 22);  // 2 + 20
  EXPECT_EQ(t.PhotoToBoxX(105.5), 22);  // 22.5 → 22, ties to even
  EXPECT_EQ(t.PhotoToBoxX(107.5), 24);  // 23.5 → 24
  EXPECT_DOUBLE_EQ(t.BoxToPhotoX(22), 104.5);
  EXPECT_DOUBLE_EQ(t.BoxToPhotoY(7), 3);
  // The source size is the view size divided by the zoom: 600 / 0.5 = 1200 and 400 / 0.5 = 800.
  const auto source = t.Source();
  EXPECT_EQ(source.x, 100);  // 100.5 → 100
  EXPECT_EQ(source.width, 1200);
  EXPECT_EQ(source.height, 800);
}

}  // namespace
}  // namespace framix::view
