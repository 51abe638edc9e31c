#include "crop/crop_frame.h"

#include <algorithm>
#include <limits>

namespace framix {
namespace {

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

CropBounds CropBoundsFor(const geometry::ViewTransform& t, geometry::PixelSize photo) {
  const geometry::ViewTransform::Bounds b = t.PhotoBounds(photo.Width, photo.Height);
  return {Saturate(b.left), Saturate(b.top), Saturate(b.right), Saturate(b.bottom)};
}

}  // namespace framix
