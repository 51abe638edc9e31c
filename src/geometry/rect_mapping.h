#pragma once

#include "geometry/rectangles.h"
#include "geometry/view_transform.h"

namespace framix::geometry {

// A view rectangle in photo pixels, unrounded. Left and Top are then brought into the
// photo; Right and Bottom may lie up to a pixel beyond its edge above zoom 1 and stay so.
PhotoRectangle ViewRectToPhoto(const ViewRectangle& r, const ViewTransform& t, PixelSize photo);

// A photo rectangle on the paint box, each edge rounded to the nearest pixel.
ViewRectangle PhotoRectToView(const PhotoRectangle& r, const ViewTransform& t);

}  // namespace framix::geometry
