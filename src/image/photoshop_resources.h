#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace framix::image {

// Photoshop's image resources as JPEG files carry them: APP13 segments after
// "Photoshop 3.0\0", whose bytes, joined, are a run of resources ("8BIM", a 16-bit id, a
// Pascal name padded to an even size, a 32-bit size and the data padded to an even size).
// Resource 0x0404 holds the IPTC-IIM record (the caption, keywords, copyright a
// photographer writes), 0x0425 the MD5 of that record, by which readers tell whether it
// was changed behind their back; others hold thumbnails of the whole photo (0x0409,
// 0x040C), print settings and the like.

inline constexpr size_t kPhotoshopNameSize = 14;  // "Photoshop 3.0\0"
inline constexpr size_t kMaxPhotoshopChunk = 65535 - 2 - kPhotoshopNameSize;

// The resources a crop carries: the IPTC record without its object preview (datasets 2:200
// to 2:202) and its digest, made anew when the record changed. Empty when there is no IPTC
// record, or when the resources or the record do not parse (a record that cannot be read
// cannot be cleared of a preview).
std::vector<uint8_t> PhotoshopResourcesForCrop(std::span<const uint8_t> resources);

// The IPTC record among the resources, if they parse and hold one.
std::optional<std::vector<uint8_t>> IptcRecord(std::span<const uint8_t> resources);

// The APP13 segment bodies that carry the resources.
std::vector<std::vector<uint8_t>> PhotoshopSegments(std::span<const uint8_t> resources);

}  // namespace framix::image
