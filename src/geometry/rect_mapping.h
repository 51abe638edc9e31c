#pragma once

#include "geometry/rectangles.h"
#include "geometry/view_transform.h"

namespace framix::geometry {

// A photo rectangle on the paint box, each edge rounded to the nearest pixel.
ViewRectangle PhotoRectToView(const PhotoRectangle& r, const ViewTransform& t);

// The crop frame on the paint box, where it is drawn and grabbed: PhotoRectToView, kept on
// the photo's picture. Below zoom 1 the last column or row of the photo maps to the view
// pixel where the picture has already ended, and a frame reaching it would show no edge.
ViewRectangle FrameRectToView(const PhotoRectangle& r, const ViewTransform& t, PixelSize photo);

}  // namespace framix::geometry
