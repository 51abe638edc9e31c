/*
 * Rounds photo coordinates to paint-box pixels with ties to even, and the visible photo region to
 * whole pixels; BoxToPhoto in the header is the unrounded inverse.
 */
#include "geometry/view_transform.h"

#include "format/number_format.h"

namespace framix::geometry {

using format::Round;

int32_t ViewTransform::PhotoToBoxX(double px) const {
  return static_cast<int32_t>(Round((px - ViewLeft) * Zoom + ViewOffsetX));
}

int32_t ViewTransform::PhotoToBoxY(double py) const {
  return static_cast<int32_t>(Round((py - ViewTop) * Zoom + ViewOffsetY));
}

ViewTransform::SourceRect ViewTransform::Source() const {
  return {Round(ViewLeft), Round(ViewTop), Round(ViewWidth / Zoom), Round(ViewHeight / Zoom)};
}

}  // namespace framix::geometry
