#pragma once

#include <cstdint>

#include "view/view_transform.h"

namespace framix {

// The crop frame in paint-box pixels (corners, both included, not ordered while a drag
// runs) and in photo pixels (what the save cuts), and whether the user has drawn one.
struct CropFrame {
  struct ViewRectangle {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const ViewRectangle&, const ViewRectangle&) = default;
  };
  struct PhotoRectangle {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const PhotoRectangle&, const PhotoRectangle&) = default;
  };
  ViewRectangle ViewRect;
  PhotoRectangle PhotoRect;
  bool Exists = false;
};

// The photo's first and last columns and rows on the paint box, which a dragged frame may
// not leave. Taken afresh at every press, from the view as it is then.
struct CropBounds {
  int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};
CropBounds CropBoundsFor(const view::ViewTransform& t, int photoWidth, int photoHeight);

// The view rectangle in photo pixels, unrounded. Left and Top are then brought into the
// photo; Right and Bottom may lie up to a pixel beyond its edge above zoom 1 and stay so.
CropFrame::PhotoRectangle ViewRectToPhoto(const CropFrame::ViewRectangle& r,
                                          const view::ViewTransform& t, int photoWidth,
                                          int photoHeight);
// The photo rectangle on the paint box, each edge rounded to the nearest pixel.
CropFrame::ViewRectangle PhotoRectToView(const CropFrame::PhotoRectangle& r,
                                         const view::ViewTransform& t);

}  // namespace framix
