#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace framix::image {

// XMP as JPEG files carry it: a standard packet in an APP1 segment after
// "http://ns.adobe.com/xap/1.0/\0", and, when it does not fit there, an extended packet cut
// into APP1 chunks after "http://ns.adobe.com/xmp/extension/\0", each with the MD5 of the
// whole extended packet (32 hex digits), its length and the chunk's offset in it. The
// standard packet names that digest in xmpNote:HasExtendedXMP.
//
// Packets come from any file a user opens: the XML is read without entities, DTDs or
// anything fetched, every position is checked, and a packet whose elements do not nest is
// refused as a whole.

inline constexpr size_t kXmpNameSize = 29;            // "http://ns.adobe.com/xap/1.0/\0"
inline constexpr size_t kExtendedXmpHeaderSize = 75;  // its name (35), the digest, length, offset
// The most one APP1 segment holds of a standard packet, and of an extended packet's chunk.
inline constexpr size_t kMaxXmpPacket = 65535 - 2 - kXmpNameSize;
inline constexpr size_t kMaxExtendedXmpChunk = 65535 - 2 - kExtendedXmpHeaderSize;

// One chunk of an extended packet, as its segment gives it.
struct ExtendedXmpChunk {
  std::string guid;
  uint32_t fullLength = 0, offset = 0;
  std::vector<uint8_t> bytes;
};

// The extended packet the chunks of guid make: they must agree on the length and cover it
// exactly once. None otherwise.
std::optional<std::vector<uint8_t>> AssembleExtendedXmp(std::span<const ExtendedXmpChunk> chunks,
                                                        const std::string& guid);

// The APP1 segment bodies that carry an extended packet, named by its MD5.
std::vector<std::vector<uint8_t>> ExtendedXmpSegments(std::span<const uint8_t> packet);

// The digest (32 hex digits, upper case) that names an extended packet.
std::string ExtendedXmpGuid(std::span<const uint8_t> packet);

// What the packet names as its extended part (xmpNote:HasExtendedXMP), if it parses.
std::optional<std::string> NamedExtendedXmp(std::span<const uint8_t> packet);

struct XmpForCrop {
  uint32_t width = 0, height = 0;
  // The resolution chosen, in pixels per inch; none keeps what the packet says.
  std::optional<uint32_t> dotsPerInch;
  // Leave out the GPS position and the serial numbers of camera and lens.
  bool withoutPlaceAndSerials = false;
  // The new digest of the extended packet, for xmpNote:HasExtendedXMP; empty: the
  // extended packet is not carried, and the property goes.
  std::optional<std::string> extendedGuid;
};

// The packet for a crop of its photo, changed as little as can be: the values it states of
// the orientation (1), the pixel size and, when one was chosen, the resolution become the
// crop's; every picture in it (xmp:Thumbnails, and any property whose value is a base64
// JPEG or PNG: a preview, a depth map) goes, with the property that holds it; every other
// byte stays. None for a packet that does not parse.
std::optional<std::vector<uint8_t>> EditXmpForCrop(std::span<const uint8_t> packet,
                                                   const XmpForCrop& crop);

// The packet brought within maxSize by taking blanks from its padding (the white space
// before "<?xpacket end"); none when that is not enough.
std::optional<std::vector<uint8_t>> FitXmpPacket(std::vector<uint8_t> packet, size_t maxSize);

}  // namespace framix::image
