#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "image/jpeg_encoder.h"

namespace framix::output {

// What a saved crop carries over from its photo.
struct CropMetadata {
  std::span<const uint8_t> exif;        // the photo's EXIF TIFF block; empty: none
  std::span<const uint8_t> iccProfile;  // the photo's ICC profile; empty: none
  // Pixels per inch, when the size was asked for in inches or centimetres; none for pixels.
  std::optional<double> dotsPerInch;
};

// The markers of a width x height crop: the EXIF rewritten for the crop (upright, no
// thumbnail, its size, the resolution when one was chosen), the colour profile when it
// describes RGB (the saved file always holds RGB, so a CMYK or grey profile would be
// wrong on it), and the resolution as JFIF density. An EXIF block that does not parse is
// left out.
image::JpegMarkers MarkersForCrop(const CropMetadata& metadata, int width, int height);

}  // namespace framix::output
