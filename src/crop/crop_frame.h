#pragma once

#include <cstdint>

#include "geometry/rectangles.h"
#include "geometry/view_transform.h"

namespace framix {

// The crop frame in paint-box pixels (corners, both included, not ordered while a drag
// runs) and in photo pixels (what the save cuts), and whether the user has drawn one.
struct CropFrame {
  using ViewRectangle = geometry::ViewRectangle;
  using PhotoRectangle = geometry::PhotoRectangle;
  ViewRectangle ViewRect;
  PhotoRectangle PhotoRect;
  bool Exists = false;
};

// The photo's first and last columns and rows on the paint box, which a dragged frame may
// not leave. Taken afresh at every press, from the view as it is then.
struct CropBounds {
  int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};
CropBounds CropBoundsFor(const geometry::ViewTransform& t, geometry::PixelSize photo);

}  // namespace framix
