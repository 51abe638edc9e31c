#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace framix::image {

// MD5 (RFC 1321). Metadata formats name their parts by it: extended XMP by the digest of
// its packet, Photoshop's IPTC digest resource by that of the IPTC record. Not for security.
std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes);

}  // namespace framix::image
