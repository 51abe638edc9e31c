#pragma once

#include <optional>

#include "geometry/rectangles.h"
#include "image/resample.h"

namespace framix::output {

// The photo pixels a save cuts out for the frame's photo rectangle. Each edge is rounded to
// the nearest pixel (ties to even) and both edges count: the left column is Round(Left), the
// width |Round(Right) - Round(Left)| + 1; rows alike.
//
// Above zoom 1 the right or bottom edge can round to one past the photo; that column or row
// is kept (the resampler repeats the edge pixels), so the saved size stays what the frame
// shows. A rectangle left over from an earlier, larger photo is cut at this photo's edges,
// and gives nothing when no pixel of it lies on the photo.
std::optional<image::SourceRect> SourceRectOnPhoto(const geometry::PhotoRectangle& r,
                                                   int photoWidth, int photoHeight);

}  // namespace framix::output
