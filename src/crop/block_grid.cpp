#include "crop/block_grid.h"

#include <algorithm>

namespace framix {

namespace {

// The grid line nearest to edge (halves go to the lower line), no further right than the
// last line that leaves a pixel before the photo's edge.
int64_t NearestLine(int64_t edge, int64_t first, int64_t step, int64_t extent) {
  const int64_t last = first + (extent - 1 - first) / step * step;
  const int64_t k = (std::max<int64_t>(edge - first, 0) + (step - 1) / 2) / step;
  return std::min(first + k * step, last);
}

}  // namespace

geometry::PixelRect SnapToGrid(const geometry::PixelRect& r, const BlockGrid& g, GridSnap how,
                               const RequestedProportion& p, geometry::PixelSize photo) {
  if (g.Left >= photo.Width || g.Top >= photo.Height || g.StepX < 1 || g.StepY < 1) return r;
  const int64_t left = NearestLine(r.Left, g.Left, g.StepX, photo.Width);
  const int64_t top = NearestLine(r.Top, g.Top, g.StepY, photo.Height);
  if (how == GridSnap::KeepSize) {
    const int64_t right = std::min<int64_t>(left + r.Width() - 1, photo.Width - 1);
    const int64_t bottom = std::min<int64_t>(top + r.Height() - 1, photo.Height - 1);
    return {left, top, right, bottom};
  }
  if (left == r.Left && top == r.Top) return r;
  const int64_t right = std::max(r.Right, left), bottom = std::max(r.Bottom, top);
  if (p.Holds()) return FitCornerToProportion(left, top, right, bottom, p, photo);
  return {left, top, right, bottom};
}

}  // namespace framix
