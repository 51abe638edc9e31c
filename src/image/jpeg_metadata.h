#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/exif.h"
#include "image/orientation.h"
#include "image/xmp.h"

namespace framix::image {

// One APP2 "ICC_PROFILE\0" segment's part of a profile: its number (from 1) and the count of
// parts, as the segment gives them.
struct IccChunk {
  uint8_t number = 0, count = 0;
  std::span<const uint8_t> bytes;
};

// The profile the chunks make, in order of their numbers; none unless every chunk agrees on
// the count and each number from 1 to the count is there exactly once.
std::optional<std::vector<uint8_t>> AssembleIccProfile(std::span<const IccChunk> chunks);

// The most profile bytes one APP2 segment holds after its 14-byte header.
inline constexpr size_t kMaxIccChunk = 65535 - 2 - 14;

// The APP2 segment bodies ("ICC_PROFILE\0", number, count, bytes) that carry the profile;
// none for an empty profile or one too large for 255 segments.
std::vector<std::vector<uint8_t>> IccSegments(std::span<const uint8_t> profile);

// Whether the profile describes RGB data (colour space 'RGB ' in its header).
bool IsRgbProfile(std::span<const uint8_t> profile);

// What a JPEG file says about itself besides its pixels, from the segments before its
// first scan. A file that breaks off or holds damaged segments gives what came before.
struct JpegMetadata {
  // The TIFF block of the first APP1 "Exif\0\0" segment, and where it starts in the file.
  std::vector<uint8_t> exif;
  size_t exifOffset = 0;
  Orientation orientation = Orientation::Normal;
  // The EXIF thumbnail's bytes in the file.
  std::optional<ByteRange> thumbnail;
  // The ICC profile, empty when there is none or its chunks do not make one.
  std::vector<uint8_t> iccProfile;
  // The standard XMP packet of the first APP1 XMP segment, and the chunks of extended XMP.
  std::vector<uint8_t> xmp;
  std::vector<ExtendedXmpChunk> extendedXmp;
  // The Photoshop image resources of the APP13 segments, joined.
  std::vector<uint8_t> photoshop;
  // The bodies of the COM segments, in file order.
  std::vector<std::vector<uint8_t>> comments;
  // The frame header: its marker (SOF0..SOF15), size, and the largest sampling factors of
  // its components; none when it was not reached.
  struct Frame {
    uint8_t marker = 0;
    int width = 0, height = 0, components = 0;
    int maxHorizontal = 1, maxVertical = 1;
  };
  std::optional<Frame> frame;
};

JpegMetadata ReadJpegMetadata(std::span<const uint8_t> file);

}  // namespace framix::image
