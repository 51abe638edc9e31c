/*
 * Derives what a batch applies to each photo: BatchProportion turns the save size into a
 * proportion, and BatchFrame places a frame with it, then puts it on a lossless block grid.
 */
#include "batch/batch_options.h"

#include <algorithm>

#include "crop/block_grid.h"

namespace framix::batch {

RequestedProportion BatchProportion(const BatchOptions& options) {
  const OutputSize& size = options.save.size;
  RequestedProportion p;
  // Unset width or height count as 0.
  p.Locked = !size.WithoutScaling || size.KeepProportions;
  p.Width = size.Width.value_or(0);
  p.Height = size.Height.value_or(0);
  return p;
}

geometry::PixelRect BatchFrame(const BatchOptions& options, geometry::PixelSize photo,
                               const std::optional<output::LosslessGrid>& grid) {
  const RequestedProportion p = BatchProportion(options);
  // On a grid, only what the grid lets a frame take.
  const geometry::PixelRect whole{grid ? grid->left : 0, grid ? grid->top : 0, photo.Width - 1,
                                  photo.Height - 1};
  geometry::PixelRect frame;
  // A Relative placement without a known frame photo size falls back to the centred frame.
  if (options.placement == Placement::Relative && options.framePhoto.Width > 0 &&
      options.framePhoto.Height > 0) {
    frame = TravelledFrame(options.frame, options.framePhoto, photo, p, false);
  } else {
    frame = LargestCentred(whole, p);
  }
  if (!grid) return frame;
  const BlockGrid blocks{grid->left, grid->top, grid->stepX, grid->stepY};
  return SnapToGrid(frame, blocks, GridSnap::KeepFarEdges, p, photo);
}

}  // namespace framix::batch
