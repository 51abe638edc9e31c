#pragma once

#include <cstdint>

#include "crop/proportion_fit.h"
#include "geometry/rectangles.h"

namespace framix {

// The blocks a lossless crop keeps to, in photo pixels: a frame's left edge lies on
// Left + k * StepX and its top on Top + k * StepY. Pixels left or above the first line
// (the partial blocks that turning the photo upright trims away) cannot be framed; the
// grid reaches the photo's right and bottom edges.
struct BlockGrid {
  int64_t Left = 0, Top = 0;
  int64_t StepX = 1, StepY = 1;
  friend bool operator==(const BlockGrid&, const BlockGrid&) = default;
};

// How a frame goes onto the grid.
enum class GridSnap {
  KeepSize,      // a moved frame: its right and bottom edges go with the left and top
  KeepFarEdges,  // any other: its right and bottom edges stay where they are
};

// The frame with its left and top edges on the nearest grid lines inside the grid and the
// photo; the right and bottom edges stay free. A frame keeping its far edges takes the
// proportion again from its new corner when the proportion holds, so a locked frame keeps
// it. At least one pixel each way stays.
geometry::PixelRect SnapToGrid(const geometry::PixelRect& r, const BlockGrid& g, GridSnap how,
                               const RequestedProportion& p, geometry::PixelSize photo);

}  // namespace framix
