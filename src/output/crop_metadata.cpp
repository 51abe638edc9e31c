#include "output/crop_metadata.h"

#include <cmath>

#include "image/exif.h"
#include "image/jpeg_metadata.h"

namespace framix::output {

image::JpegMarkers MarkersForCrop(const CropMetadata& metadata, int width, int height) {
  image::JpegMarkers markers;
  std::optional<uint32_t> dpi;
  // The DPI box takes whole numbers up to 4000; JFIF holds 16 bits.
  if (metadata.dotsPerInch && *metadata.dotsPerInch >= 0.5 && *metadata.dotsPerInch < 65535.5)
    dpi = static_cast<uint32_t>(std::lround(*metadata.dotsPerInch));
  if (dpi) markers.dotsPerInch = static_cast<uint16_t>(*dpi);
  if (!metadata.exif.empty()) {
    const image::ExifForCrop crop{static_cast<uint32_t>(width), static_cast<uint32_t>(height), dpi};
    if (auto exif = image::RewriteExifForCrop(metadata.exif, crop)) markers.exif = std::move(*exif);
  }
  if (image::IsRgbProfile(metadata.iccProfile))
    markers.iccProfile.assign(metadata.iccProfile.begin(), metadata.iccProfile.end());
  return markers;
}

}  // namespace framix::output
