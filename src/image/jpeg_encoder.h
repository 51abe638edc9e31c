#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "image/bitmap.h"

namespace framix::image {

// Where encoded bytes go. Write returns false when it could not keep them (a full disk, a
// lost network folder); the encoder then stops.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(const uint8_t* data, size_t size) = 0;
};

// Encoding stopped: libjpeg raised an error ("JPEG error #<code>") or the sink refused bytes.
class JpegEncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// libjpeg's limit on either side of an image.
inline constexpr int kMaxJpegSide = 65500;

// One marker segment: its marker (0xE0 + n for APPn, 0xFE for COM) and its body, at most
// kMaxSegmentBody bytes.
struct JpegSegment {
  uint8_t marker = 0;
  std::vector<uint8_t> body;
};
inline constexpr size_t kMaxSegmentBody = 65535 - 2;

// What a file carries besides its pixels, as markers after the JFIF one.
struct JpegMarkers {
  // The JFIF density in dots per inch; none keeps libjpeg's 1:1 without a unit.
  std::optional<uint16_t> dotsPerInch;
  // A TIFF block for an APP1 "Exif\0\0" segment (at most kMaxExifBlock bytes); empty: none.
  std::vector<uint8_t> exif;
  // An ICC profile for APP2 segments (IccSegments); empty: none.
  std::vector<uint8_t> iccProfile;
  // Further segments (XMP, Photoshop's resources, comments), written after those.
  std::vector<JpegSegment> more;
};

// The segments the markers make, in the order they are written: EXIF, the profile's
// chunks, the rest. Throws std::invalid_argument for a body too large for its segment.
std::vector<JpegSegment> MarkerSegments(const JpegMarkers& markers);

// Encodes a Bgr24 bitmap as a baseline JFIF 1.01 file: libjpeg's defaults (YCbCr with 2x2
// chroma subsampling, standard Huffman tables, no resolution unit at 1:1 density, accurate
// integer DCT), then jpeg_set_quality(quality, force baseline). The rows are handed to the
// library in place, blue first, which it converts exactly as it would the same pixels given
// red first, so the file is byte for byte what cjpeg -quality Q -baseline makes of them.
// quality is brought into 1..100. The markers go between the JFIF marker and the tables;
// they change no byte of the image data. Throws JpegEncodeError, std::invalid_argument for
// an empty bitmap, a Pal8 one or one wider or taller than kMaxJpegSide, or a marker too
// large for its segment.
void EncodeJpeg(const Bitmap& bitmap, int quality, ByteSink& sink, const JpegMarkers& markers = {});

}  // namespace framix::image
