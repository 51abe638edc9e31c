/*
 * Builds the JPEG markers a saved crop carries, from the photo's metadata. MetadataOf gathers the
 * photo's parts and the chosen `kept` level into a CropMetadata. MarkersForCrop then works from
 * that in order: it picks the resolution, rewrites the EXIF at the detail `kept` allows, and keeps
 * the ICC profile when it still fits. Below the essentials-only level, it also appends XMP,
 * Photoshop resources and comments to markers.more. AddXmp edits the extended packet before the
 * standard one, because the standard packet must name the edited extended packet's GUID.
 */
#include "output/crop_metadata.h"

#include <cmath>

#include "image/exif.h"
#include "image/photoshop_resources.h"
#include "image/xmp.h"

namespace framix::output {

namespace {

// APP1 carries XMP, APP13 carries Photoshop resources, and COM carries comments.
constexpr uint8_t kApp1 = 0xE1, kApp13 = 0xED, kCom = 0xFE;

// The XMP segments for the crop: the standard packet, then the extended one's chunks.
void AddXmp(const CropMetadata& m, const image::XmpForCrop& base, image::JpegMarkers& markers) {
  if (m.xmp.empty()) return;
  image::XmpForCrop crop = base;
  std::optional<std::vector<uint8_t>> extended;
  if (const auto named = image::NamedExtendedXmp(m.xmp)) {
    if (const auto packet = image::AssembleExtendedXmp(m.extendedXmp, *named))
      extended = image::EditXmpForCrop(*packet, base);
    // When the extended packet cannot be assembled or edited, an empty GUID goes into the standard
    // packet and no extended chunks are written below.
    crop.extendedGuid = extended ? image::ExtendedXmpGuid(*extended) : std::string();
  }
  auto standard = image::EditXmpForCrop(m.xmp, crop);
  if (standard) standard = image::FitXmpPacket(std::move(*standard), image::kMaxXmpPacket);
  // If the standard packet fails to edit or to fit, no XMP is written at all, and neither are the
  // extended chunks, which need it.
  if (!standard) return;
  // The body opens with the XMP namespace identifier and a zero byte, which is what marks this
  // APP1 segment as XMP rather than EXIF.
  std::vector<uint8_t> body{'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.',
                            'a', 'd', 'o', 'b', 'e', '.', 'c', 'o', 'm', '/',
                            'x', 'a', 'p', '/', '1', '.', '0', '/', 0};
  body.insert(body.end(), standard->begin(), standard->end());
  markers.more.push_back({kApp1, std::move(body)});
  if (extended)
    for (auto& chunk : image::ExtendedXmpSegments(*extended))
      markers.more.push_back({kApp1, std::move(chunk)});
}

}  // namespace

// dotsPerInch and keepsColourSpace keep their defaults (none and false); a caller sets them
// afterwards.
CropMetadata MetadataOf(const image::JpegMetadata& photo, MetadataKept kept) {
  CropMetadata m;
  m.exif = photo.exif;
  m.iccProfile = photo.iccProfile;
  m.xmp = photo.xmp;
  m.extendedXmp = photo.extendedXmp;
  m.photoshop = photo.photoshop;
  m.comments = photo.comments;
  m.kept = kept;
  return m;
}

image::JpegMarkers MarkersForCrop(const CropMetadata& metadata, int width, int height) {
  image::JpegMarkers markers;
  std::optional<uint32_t> dpi;
  // The DPI box takes whole numbers up to 4000; JFIF holds 16 bits.
  if (metadata.dotsPerInch && *metadata.dotsPerInch >= 0.5 && *metadata.dotsPerInch < 65535.5)
    dpi = static_cast<uint32_t>(std::lround(*metadata.dotsPerInch));
  // Rounding within that range always fits 16 bits: 299.6 gives 300, and 65535.4 gives 65535.
  // Values below 0.5, which would round to 0, leave no density.
  if (dpi) markers.dotsPerInch = static_cast<uint16_t>(*dpi);
  // For AllButPlaceAndSerials only withoutPlace is true; for ProfileOrientationResolution both
  // flags are.
  const bool onlyEssentials = metadata.kept == MetadataKept::ProfileOrientationResolution;
  const bool withoutPlace = metadata.kept != MetadataKept::All;
  if (!metadata.exif.empty()) {
    image::ExifForCrop crop{static_cast<uint32_t>(width), static_cast<uint32_t>(height), dpi};
    crop.detail = onlyEssentials ? image::ExifDetail::OrientationAndResolution
                  : withoutPlace ? image::ExifDetail::WithoutPlaceAndSerials
                                 : image::ExifDetail::Whole;
    // An EXIF block that the rewrite cannot handle is left out.
    if (auto exif = image::RewriteExifForCrop(metadata.exif, crop)) markers.exif = std::move(*exif);
  }
  if (metadata.keepsColourSpace || image::IsRgbProfile(metadata.iccProfile))
    markers.iccProfile.assign(metadata.iccProfile.begin(), metadata.iccProfile.end());
  // The essentials level stops here, with no XMP, Photoshop resources or comments.
  if (onlyEssentials) return markers;

  AddXmp(metadata,
         {static_cast<uint32_t>(width), static_cast<uint32_t>(height), dpi, withoutPlace, {}},
         markers);
  const std::vector<uint8_t> resources = image::PhotoshopResourcesForCrop(metadata.photoshop);
  // The rewritten resources may need several APP13 segments, and they are pushed in order.
  for (auto& chunk : image::PhotoshopSegments(resources))
    markers.more.push_back({kApp13, std::move(chunk)});
  for (const auto& comment : metadata.comments)
    if (comment.size() <= image::kMaxSegmentBody) markers.more.push_back({kCom, comment});
  return markers;
}

}  // namespace framix::output
