#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// EXIF blocks for the tests: a real one, and small ones laid out field by field.
namespace framix::image::testing {

// The EXIF block of a real photo (Adobe Photoshop's, big-endian: IFD0 with Orientation 1,
// resolution 72 dpi and an Exif IFD with the pixel size), its thumbnail cut away.
std::vector<uint8_t> RealExifBlock();

// One IFD field: SHORT and LONG values one per element, RATIONAL as numerator-denominator
// pairs, BYTE and UNDEFINED one byte per element.
struct Field {
  uint16_t tag, type;
  std::vector<uint32_t> values;
};

struct TiffLayout {
  TiffLayout(bool big, std::vector<Field> first, std::vector<Field> exifFields = {},
             std::vector<uint8_t> thumbnailBytes = {}, bool last = true)
      : bigEndian(big),
        ifd0(std::move(first)),
        exif(std::move(exifFields)),
        thumbnail(std::move(thumbnailBytes)),
        thumbnailLast(last) {}
  bool bigEndian;
  std::vector<Field> ifd0;
  std::vector<Field> exif;         // an Exif IFD, pointed at from IFD0, when not empty
  std::vector<uint8_t> thumbnail;  // IFD1 with a JPEG thumbnail, when not empty
  bool thumbnailLast;              // IFD1 and the thumbnail after the Exif IFD, or before it
  std::vector<Field> gps;          // a GPS IFD after all of those, pointed at from IFD0
};

// The block: header, IFD0 and its values, then the Exif IFD and IFD1 in the order asked.
std::vector<uint8_t> BuildTiff(const TiffLayout& layout);

// The value of a one-value SHORT, LONG or RATIONAL (rounded) field of IFD0, or of the Exif
// IFD; none when it is not there. Read by a plain walk that trusts the block.
std::optional<uint32_t> Ifd0Value(const std::vector<uint8_t>& tiff, uint16_t tag);
std::optional<uint32_t> ExifIfdValue(const std::vector<uint8_t>& tiff, uint16_t tag);

// The tags of IFD0 and of the Exif IFD, in order, repeats included.
std::vector<uint16_t> Ifd0Tags(const std::vector<uint8_t>& tiff);
std::vector<uint16_t> ExifIfdTags(const std::vector<uint8_t>& tiff);
// The values of every IFD0 entry of the tag (as Ifd0Value reads one).
std::vector<uint32_t> Ifd0Values(const std::vector<uint8_t>& tiff, uint16_t tag);

// Whether the bytes hold the run `part`.
bool Holds(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part);

// The block with IFD0's Orientation value set (the field must be there).
std::vector<uint8_t> WithOrientation(std::vector<uint8_t> tiff, uint16_t value);

// The JPEG with an APPn segment inserted right after its start marker.
std::vector<uint8_t> WithSegment(const std::vector<uint8_t>& jpeg, uint8_t marker,
                                 const std::vector<uint8_t>& body);
std::vector<uint8_t> WithExif(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& tiff);

// The bodies of the file's segments with the given marker, in file order, up to its scan.
std::vector<std::vector<uint8_t>> SegmentBodies(const std::vector<uint8_t>& jpeg, uint8_t marker);

// The file without the segments with the given marker.
std::vector<uint8_t> WithoutSegments(const std::vector<uint8_t>& jpeg, uint8_t marker);

// A fake ICC profile of the given size whose header names the colour space ("RGB ", "CMYK",
// "GRAY"); its other bytes count up.
std::vector<uint8_t> FakeProfile(size_t size, const char* colourSpace);

}  // namespace framix::image::testing
