#include "crop/crop_frame.h"

#include <algorithm>
#include <limits>

namespace framix {
namespace {

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Below 0 becomes 0, otherwise beyond the last pixel becomes the last pixel.
double IntoPhoto(double v, int extent) {
  if (v < 0) return 0;
  if (v > extent - 1) return extent - 1;
  return v;
}

}  // namespace

CropBounds CropBoundsFor(const view::ViewTransform& t, int photoWidth, int photoHeight) {
  const view::ViewTransform::Bounds b = t.PhotoBounds(photoWidth, photoHeight);
  return {Saturate(b.left), Saturate(b.top), Saturate(b.right), Saturate(b.bottom)};
}

CropFrame::PhotoRectangle ViewRectToPhoto(const CropFrame::ViewRectangle& r,
                                          const view::ViewTransform& t, int photoWidth,
                                          int photoHeight) {
  return {IntoPhoto(t.BoxToPhotoX(r.Left), photoWidth),
          IntoPhoto(t.BoxToPhotoY(r.Top), photoHeight), t.BoxToPhotoX(r.Right),
          t.BoxToPhotoY(r.Bottom)};
}

CropFrame::ViewRectangle PhotoRectToView(const CropFrame::PhotoRectangle& r,
                                         const view::ViewTransform& t) {
  return {t.PhotoToBoxX(r.Left), t.PhotoToBoxY(r.Top), t.PhotoToBoxX(r.Right),
          t.PhotoToBoxY(r.Bottom)};
}

}  // namespace framix
