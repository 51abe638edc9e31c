#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/orientation.h"

namespace framix::image {

// EXIF as JPEG files carry it: a TIFF block (byte order mark, 42, the offset of IFD0) after
// "Exif\0\0" in an APP1 segment. Every offset in the block counts from its first byte.
// Only IFD0, the Exif IFD, IFD1 (the thumbnail's) and, to know which bytes are in use,
// the GPS and interoperability IFDs are walked; maker notes are bytes, never read.
//
// Both functions take bytes from any file a user opens: every offset, count and size is
// checked against the block, and a damaged block reads as one without the damaged part.

// A part of the block, by offset and length.
struct ByteRange {
  size_t offset = 0, length = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

struct ExifInfo {
  // The Orientation tag of IFD0 when it holds 1..8.
  std::optional<Orientation> orientation;
  // The thumbnail JPEG IFD1 points at (JPEGInterchangeFormat and its length), when both
  // tags are there and the bytes lie inside the block.
  std::optional<ByteRange> thumbnail;
};

ExifInfo ReadExif(std::span<const uint8_t> tiff);

// How much of the photo's EXIF a crop carries.
enum class ExifDetail : uint8_t {
  Whole,
  // No GPS position (the GPS IFD's pointer goes and its bytes are zeroed), no serial numbers
  // of camera or lens (their values zeroed in place), and no maker notes, where cameras keep
  // their serial numbers in forms of their own (the entry goes, its bytes are zeroed).
  WithoutPlaceAndSerials,
  // A new block of IFD0 alone: Orientation 1 and the resolution.
  OrientationAndResolution,
};

// What a saved crop's EXIF says about itself.
struct ExifForCrop {
  uint32_t width = 0, height = 0;  // PixelXDimension, PixelYDimension
  // XResolution and YResolution (pixels per inch, ResolutionUnit 2); none keeps them as
  // they were.
  std::optional<uint32_t> dotsPerInch;
  ExifDetail detail = ExifDetail::Whole;
};

// The largest TIFF block an APP1 segment holds after "Exif\0\0".
inline constexpr size_t kMaxExifBlock = 65535 - 2 - 6;

// The block for a crop of the photo: Orientation 1, the thumbnail and IFD1 dropped, the
// pixel dimensions (and resolution) of the crop; every other byte where it was, so maker
// notes and any offset into the block stay valid. Values are written over the old ones
// where the tag holds one value of a fitting type (every entry of the tag, where an IFD
// repeats one); otherwise (a tag missing, or of another shape, or an entry to drop) the
// IFD is written anew after the block's end with the old entries and the new ones, and the
// one pointer to it is changed, so the old IFD is left unused. An IFD whose link to the
// next one is cut off by the block's end gets a link of 0 first, so nothing written after
// the end reads as one. The thumbnail's bytes and IFD1 (and what the detail leaves out)
// are cut off when they end the block, and zeroed where no other part of the block uses
// them. A JPEG stream anywhere in the maker notes or in bytes no part of the block uses (a
// camera's preview) is zeroed from its start to its end marker. No block (nullopt) for a
// block that does not parse, or one that would outgrow kMaxExifBlock.
std::optional<std::vector<uint8_t>> RewriteExifForCrop(std::span<const uint8_t> tiff,
                                                       const ExifForCrop& crop);

}  // namespace framix::image
