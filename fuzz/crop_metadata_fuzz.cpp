// libFuzzer target for what a save carries of a photo's metadata besides EXIF: the XMP edit
// (standard and extended packets), Photoshop's resources with the IPTC record, and the whole
// of MarkersForCrop over a file's segments at each level of what is kept. The first byte
// picks the reader: 'X' an XMP packet, 'P' Photoshop's resources, anything else a JPEG
// file. Replays saved inputs given as file arguments.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/jpeg_encoder.h"
#include "image/jpeg_metadata.h"
#include "image/photoshop_resources.h"
#include "image/xmp.h"
#include "output/crop_metadata.h"

namespace {

using namespace framix;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool HoldsJpeg(std::span<const uint8_t> b) {
  const uint8_t start[] = {0xFF, 0xD8, 0xFF};
  return std::search(b.begin(), b.end(), std::begin(start), std::end(start)) != b.end();
}

void Xmp(std::span<const uint8_t> packet, uint32_t size) {
  for (const bool private_ : {false, true}) {
    const image::XmpForCrop crop{
        size, size / 2 + 1, size % 3 ? std::optional<uint32_t>(size % 4001) : std::nullopt,
        private_, size % 5 ? std::nullopt : std::optional<std::string>("")};
    const auto out = image::EditXmpForCrop(packet, crop);
    if (!out) continue;
    // Whole elements and attributes go and text is replaced by text: what parsed still does.
    Check(image::EditXmpForCrop(*out, crop).has_value());
    if (const auto fitted = image::FitXmpPacket(*out, packet.size()))
      Check(fitted->size() <= packet.size());
  }
  const auto segments = image::ExtendedXmpSegments(packet);
  for (const auto& s : segments) Check(s.size() <= 65533);
}

void Photoshop(std::span<const uint8_t> resources) {
  const auto out = image::PhotoshopResourcesForCrop(resources);
  if (out.empty()) return;
  // Made over once, the resources hold nothing more to drop.
  Check(image::PhotoshopResourcesForCrop(out) == out);
  const auto record = image::IptcRecord(out);
  Check(record.has_value());
  for (const auto& s : image::PhotoshopSegments(out)) Check(s.size() <= 65533);
}

void Jpeg(std::span<const uint8_t> file, uint32_t size) {
  const image::JpegMetadata meta = image::ReadJpegMetadata(file);
  for (const auto kept : {output::MetadataKept::All, output::MetadataKept::AllButPlaceAndSerials,
                          output::MetadataKept::ProfileOrientationResolution}) {
    output::CropMetadata m = output::MetadataOf(meta, kept);
    if (size % 2) m.dotsPerInch = size % 4001;
    const image::JpegMarkers markers =
        output::MarkersForCrop(m, int(size % 70000) + 1, int(size % 977) + 1);
    for (const image::JpegSegment& s : image::MarkerSegments(markers)) {
      Check(s.body.size() <= image::kMaxSegmentBody);
      // No preview of the photo in XMP, Photoshop's resources or the comments' company.
      if (s.marker == 0xED)
        Check(!HoldsJpeg(
            image::IptcRecord(std::span(s.body).subspan(14)).value_or(std::vector<uint8_t>{})));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> input(data + 1, size - 1);
  const uint32_t cropSize = data[size - 1] * 257u + data[0] + 1;
  if (data[0] == 'X')
    Xmp(input, cropSize);
  else if (data[0] == 'P')
    Photoshop(input);
  else
    Jpeg(std::span<const uint8_t>(data, size), cropSize);
  return 0;
}
