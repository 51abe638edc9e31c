#include "geometry/rect_mapping.h"

namespace framix::geometry {
namespace {

// Below 0 becomes 0, otherwise beyond the last pixel becomes the last pixel.
double IntoPhoto(double v, int extent) {
  if (v < 0) return 0;
  if (v > extent - 1) return extent - 1;
  return v;
}

}  // namespace

PhotoRectangle ViewRectToPhoto(const ViewRectangle& r, const ViewTransform& t, PixelSize photo) {
  return {IntoPhoto(t.BoxToPhotoX(r.Left), photo.Width),
          IntoPhoto(t.BoxToPhotoY(r.Top), photo.Height), t.BoxToPhotoX(r.Right),
          t.BoxToPhotoY(r.Bottom)};
}

ViewRectangle PhotoRectToView(const PhotoRectangle& r, const ViewTransform& t) {
  return {t.PhotoToBoxX(r.Left), t.PhotoToBoxY(r.Top), t.PhotoToBoxX(r.Right),
          t.PhotoToBoxY(r.Bottom)};
}

}  // namespace framix::geometry
