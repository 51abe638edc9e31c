#pragma once

#include "crop/proportion_fit.h"
#include "geometry/rectangles.h"

namespace framix {

// A straightened photo: the photo turned by an angle about its centre, on a canvas of the
// photo's own size. The view shows the canvas, and a frame on it may cover only pixels of
// the turned photo: the canvas's corners beyond it have none.
struct TurnedPhoto {
  geometry::PixelSize photo;
  double degrees = 0;  // clockwise as seen; 0 is the photo as it is
};

// Whether every pixel of r (each a whole square of the canvas) lies on the turned photo.
bool CoversOnlyPhoto(const TurnedPhoto& t, const geometry::PixelRect& r);

// The largest frame of the proportion (when it does not hold, of the photo's own) that
// covers only the photo, centred on the canvas. Being centred costs nothing: the turned
// photo is symmetric about its centre and convex, so the largest frame of a proportion
// inside it is a centred one.
geometry::PixelRect LargestOnTurned(const TurnedPhoto& t, const RequestedProportion& p);

// r moved the least way that makes it cover only the photo; sides that fit nowhere are cut
// first, about r's centre, to the largest frame of the proportion (r's own when it does not
// hold) that fits.
geometry::PixelRect OntoTurned(const TurnedPhoto& t, const geometry::PixelRect& r,
                               const RequestedProportion& p);

}  // namespace framix
