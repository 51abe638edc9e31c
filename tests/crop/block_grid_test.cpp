// The lossless save's block grid: the frame's left and top edges on it, whatever moves the
// frame, the right and bottom edges free.
#include "crop/block_grid.h"

#include <gtest/gtest.h>

#include "crop/frame_editor.h"
#include "geometry/rect_mapping.h"
#include "geometry/rect_printers.h"
#include "geometry/view_transforms.h"

namespace framix {
namespace {

using geometry::PixelRect;
using Photo = geometry::PhotoRectangle;

constexpr geometry::PixelSize kPhoto{400, 300};
// A photo stored turned, whose partial blocks were trimmed off its left (13 columns).
constexpr BlockGrid kGrid{13, 0, 16, 16};

TEST(SnapToGrid, LeftAndTopToTheNearestLineRightAndBottomFree) {
  const RequestedProportion free{};
  const struct {
    const char* name;
    PixelRect in;
    GridSnap how;
    PixelRect out;
  } cases[] = {
      {"nearest lines", {33, 9, 200, 100}, GridSnap::KeepFarEdges, {29, 16, 200, 100}},
      {"halves go down", {37, 8, 200, 100}, GridSnap::KeepFarEdges, {29, 0, 200, 100}},
      {"a moved frame keeps its size", {33, 9, 200, 100}, GridSnap::KeepSize, {29, 16, 196, 107}},
      {"the trimmed columns are out of reach",
       {0, 0, 50, 50},
       GridSnap::KeepFarEdges,
       {13, 0, 50, 50}},
      {"the last line leaves a pixel",
       {399, 299, 399, 299},
       GridSnap::KeepFarEdges,
       {397, 288, 399, 299}},
      {"kept size stops at the photo's edge",
       {390, 290, 399, 299},
       GridSnap::KeepSize,
       {397, 288, 399, 297}},
      {"on the grid already", {45, 32, 46, 33}, GridSnap::KeepSize, {45, 32, 46, 33}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SnapToGrid(c.in, kGrid, c.how, free, kPhoto), c.out) << c.name;

  // A locked frame takes its proportion again from the corner it snapped to.
  const PixelRect locked =
      SnapToGrid({33, 9, 232, 108}, kGrid, GridSnap::KeepFarEdges, {2, 1, true}, kPhoto);
  EXPECT_EQ(locked.Left, 29);
  EXPECT_EQ(locked.Top, 16);
  EXPECT_EQ(locked.Width(), 2 * locked.Height());
}

geometry::ViewTransform ZoomOne() {
  return geometry::testing::AtZoomOne(400, 300);
}

TEST(FrameEditorOnAGrid, DragsKeysAndWholePhotoKeepTheCornerOnIt) {
  const geometry::ViewTransform t = ZoomOne();
  FrameEditor e;
  auto onGrid = [&] {
    const PixelRect p = FramePixels(e.Frame.PhotoRect, kPhoto);
    return p.Left >= kGrid.Left && (p.Left - kGrid.Left) % kGrid.StepX == 0 &&
           p.Top % kGrid.StepY == 0;
  };
  const Photo drawn{50, 40, 250, 140};
  e.Frame = {geometry::PhotoRectToView(drawn, t), drawn, true};
  EXPECT_TRUE(e.SetGrid(kGrid, {}, t, kPhoto));
  EXPECT_EQ(e.Frame.PhotoRect, (Photo{45, 32, 250, 140})) << "snapped as it stood";
  EXPECT_EQ(e.Frame.ViewRect, geometry::PhotoRectToView(e.Frame.PhotoRect, t));

  // A new frame, shown snapped while it is drawn.
  e.Press(t, kPhoto, false, 300, 250);
  EXPECT_TRUE(e.Move(100, 100, {}));
  EXPECT_TRUE(onGrid());
  EXPECT_EQ(FramePixels(e.Frame.PhotoRect, kPhoto).Right, 300) << "the far edge stays free";
  e.Release();

  // A move keeps the size; the left and top go from line to line.
  const PixelRect before = FramePixels(e.Frame.PhotoRect, kPhoto);
  e.Press(t, kPhoto, false, 200, 200);
  e.Move(207, 203, {});
  e.Release();
  EXPECT_TRUE(onGrid());
  EXPECT_EQ(FramePixels(e.Frame.PhotoRect, kPhoto).Width(), before.Width());

  // The arrows go by whole blocks, and no further than the photo.
  const PixelRect atKeys = FramePixels(e.Frame.PhotoRect, kPhoto);
  EXPECT_TRUE(e.Nudge(1, 0, t, kPhoto));
  EXPECT_EQ(FramePixels(e.Frame.PhotoRect, kPhoto).Left, atKeys.Left + 16);
  EXPECT_TRUE(e.Nudge(0, -1, t, kPhoto));
  EXPECT_EQ(FramePixels(e.Frame.PhotoRect, kPhoto).Top, atKeys.Top - 16);
  for (int i = 0; i < 40; ++i) e.Nudge(-1, 0, t, kPhoto);
  EXPECT_EQ(FramePixels(e.Frame.PhotoRect, kPhoto).Left, kGrid.Left) << "not into the trimmed part";

  // Ctrl+A: all the grid lets a frame take.
  EXPECT_TRUE(e.FrameWholePhoto({}, t, kPhoto));
  EXPECT_EQ(e.Frame.PhotoRect, (Photo{13, 0, 399, 299}));

  // Without the grid the keys go by pixels again.
  EXPECT_FALSE(e.SetGrid(std::nullopt, {}, t, kPhoto));
  EXPECT_TRUE(e.Nudge(-1, 0, t, kPhoto));
  EXPECT_EQ(e.Frame.PhotoRect, (Photo{12, 0, 398, 299}));

  // A frame from before the grid, undone to while the grid is set, comes back onto it.
  EXPECT_TRUE(e.SetGrid(kGrid, {}, t, kPhoto));
  e.Undo(t, kPhoto);
  EXPECT_EQ(e.Frame.PhotoRect, (Photo{13, 0, 398, 299}));
}

}  // namespace
}  // namespace framix
