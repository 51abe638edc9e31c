#pragma once

// Views the tests place photos in.
#include "geometry/view_transform.h"

namespace framix::geometry::testing {

// A photo of width x height pixels shown whole at zoom 1, its top left corner at the view's.
inline ViewTransform AtZoomOne(int width, int height) {
  ViewTransform t;
  t.Zoom = 1;
  t.ViewWidth = width;
  t.ViewHeight = height;
  return t;
}

}  // namespace framix::geometry::testing
