// The press and step rules of a drag on a view whose photo bounds cross: a photo one pixel
// wide at zoom 0.06, centred at column 300, has MinX 300 and MaxX 299.
#include "crop/crop_drag.h"

#include <gtest/gtest.h>

namespace framix {
namespace {

TEST(CropDrag, WhereTheBoundsCrossAPressTakesTheLowerOneAStepTheUpperOne) {
  geometry::ViewTransform t;
  t.Zoom = 0.06;
  t.ViewOffsetX = 300;
  const CropBounds bounds = CropBoundsFor(t, {1, 10000});
  ASSERT_EQ(bounds.MinX, 300);
  ASSERT_EQ(bounds.MaxX, 299);

  struct Case {
    int32_t pressX;
    int32_t left;
  };
  for (const Case c : {Case{250, 300}, Case{350, 299}}) {
    CropDrag drag;
    CropFrame frame;
    drag.Press(frame, t, {1, 10000}, /*locked=*/false, c.pressX, 10);
    EXPECT_EQ(frame.ViewRect.Left, c.left) << c.pressX;
    drag.Step(frame.ViewRect, 250, 20, {});
    EXPECT_EQ(frame.ViewRect.Right, 299) << "a step's upper bound wins";
  }
}

}  // namespace
}  // namespace framix
