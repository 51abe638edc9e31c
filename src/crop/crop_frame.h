#pragma once

#include "geometry/rectangles.h"

namespace framix {

// The crop frame in paint-box pixels (where it is drawn and hit) and in photo pixels (what
// the save cuts), and whether the user has drawn one. The photo rectangle is the frame;
// the view rectangle follows it wherever the view goes.
struct CropFrame {
  using ViewRectangle = geometry::ViewRectangle;
  using PhotoRectangle = geometry::PhotoRectangle;
  ViewRectangle ViewRect;
  PhotoRectangle PhotoRect;
  bool Exists = false;
};

// The pixels a save cuts for a photo rectangle (each edge rounded as it rounds them), in
// order and kept on the photo, which must have at least one pixel.
geometry::PixelRect FramePixels(const geometry::PhotoRectangle& r, geometry::PixelSize photo);

}  // namespace framix
