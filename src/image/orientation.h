#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "image/bitmap.h"
#include "image/resample.h"

namespace framix::image {

// How the stored pixels of a photo are turned to be seen upright: the values of the EXIF
// Orientation tag. The names say what the stored picture is, seen upright.
enum class Orientation : uint8_t {
  Normal = 1,
  Mirrored = 2,  // left and right swapped
  Rotated180 = 3,
  Flipped = 4,       // top and bottom swapped
  Transposed = 5,    // stored row y is upright column y
  RotatedLeft = 6,   // stored turned 90 degrees anticlockwise: turn it clockwise to see it
  Transversed = 7,   // transposed and turned 180 degrees
  RotatedRight = 8,  // stored turned 90 degrees clockwise: turn it anticlockwise to see it
};

// The orientation a tag value stands for; none for values outside 1..8.
std::optional<Orientation> OrientationFromTag(uint32_t value);

// Whether the upright photo is the stored one with width and height exchanged.
inline bool SwapsAxes(Orientation o) {
  return static_cast<uint8_t>(o) >= 5;
}

// Where stored pixel (x, y) of a width x height picture lands in the upright picture.
struct PixelPosition {
  int x = 0, y = 0;
};
PixelPosition UprightPosition(Orientation o, int x, int y, int width, int height);

// The stored rectangle whose pixels make up rect of the upright picture (which may reach
// past the edges, as a SourceRect may).
SourceRect StoredRect(Orientation o, const SourceRect& uprightRect, int storedWidth,
                      int storedHeight);

// The orientation that does what `first` does and then what `then` does to the picture it
// gave: the photo's own EXIF orientation followed by a turn the user asked for.
Orientation Composed(Orientation first, Orientation then);

// Whether o mirrors the picture (a flip, alone or with a turn) rather than only turning it.
inline bool Mirrors(Orientation o) {
  return o == Orientation::Mirrored || o == Orientation::Flipped || o == Orientation::Transposed ||
         o == Orientation::Transversed;
}

// The orientation that undoes o.
Orientation Inverse(Orientation o);

// Where rect of a width x height picture lies once the picture is turned by o.
SourceRect TurnedRect(Orientation o, const SourceRect& rect, int width, int height);

// Writes stored rows, as a decoder hands them out, straight into the upright bitmap (Bgr24
// or Pal8, already sized upright). Rows that turn into columns are written one column at a
// time across the whole batch, so each upright row gets one run of bytes per batch (whole
// cache lines for a batch of 64 rows) while the batch stays in the cache.
class UprightWriter {
 public:
  UprightWriter(Bitmap& upright, Orientation o, int storedWidth, int storedHeight);
  // Stored rows first .. first + count - 1; row i starts at rows + i * stride.
  void Place(int first, int count, const uint8_t* rows, size_t stride);

 private:
  Bitmap& upright_;
  int storedWidth_, bytesPerPixel_;
  // Byte offset in the upright bitmap of stored pixel (0, 0), and the steps for one stored
  // column and one stored row.
  ptrdiff_t origin_, columnStep_, rowStep_;
};

// The whole stored bitmap turned upright into dst (resized; same format, palette kept).
void OrientBitmap(const Bitmap& stored, Orientation o, Bitmap& dst);

}  // namespace framix::image
