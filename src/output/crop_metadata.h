#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/jpeg_encoder.h"
#include "image/jpeg_metadata.h"

namespace framix::output {

// How much of what the photographer's camera and programs wrote a crop carries.
enum class MetadataKept : uint8_t {
  All,
  // All but where the photo was taken (GPS) and the serial numbers of camera and lens.
  AllButPlaceAndSerials,
  // Only the colour profile, the orientation and the resolution.
  ProfileOrientationResolution,
};
inline constexpr MetadataKept kDefaultMetadataKept = MetadataKept::AllButPlaceAndSerials;

// What a saved crop carries over from its photo.
struct CropMetadata {
  std::span<const uint8_t> exif;        // the photo's EXIF TIFF block; empty: none
  std::span<const uint8_t> iccProfile;  // the photo's ICC profile; empty: none
  // Pixels per inch, when the size was asked for in inches or centimetres; none for pixels.
  std::optional<double> dotsPerInch;
  std::span<const uint8_t> xmp;  // the standard XMP packet; empty: none
  std::span<const image::ExtendedXmpChunk> extendedXmp;
  std::span<const uint8_t> photoshop;  // Photoshop's image resources (APP13)
  std::span<const std::vector<uint8_t>> comments;
  MetadataKept kept = kDefaultMetadataKept;
  // The crop keeps the photo's own coded colours (a lossless crop), so whatever colour space
  // its profile describes is still right.
  bool keepsColourSpace = false;
};

// Everything a photo's file says besides its pixels, as a save takes it.
CropMetadata MetadataOf(const image::JpegMetadata& photo, MetadataKept kept);

// The markers of a width x height crop: the EXIF rewritten for the crop (upright, no
// thumbnail, its size, the resolution when one was chosen; the place and serial numbers
// left out or the block cut down as `kept` says), the colour profile when it describes RGB
// (the re-encoded file always holds RGB, so a CMYK or grey profile would be wrong on it)
// or the crop keeps the photo's colours, the resolution as JFIF density, and, unless only
// the profile, orientation and resolution are kept, the XMP (standard and extended) and
// the IPTC record made over for the crop (EditXmpForCrop, PhotoshopResourcesForCrop) and
// the comments as they were. No part carries a picture of the photo. A part that does not
// parse is left out.
image::JpegMarkers MarkersForCrop(const CropMetadata& metadata, int width, int height);

}  // namespace framix::output
