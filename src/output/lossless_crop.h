#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "image/jpeg_metadata.h"
#include "image/jpeg_scan_index.h"
#include "image/orientation.h"
#include "image/resample.h"
#include "output/crop_metadata.h"

namespace framix::output {

// The blocks a lossless crop keeps to, in upright photo pixels. A JPEG's pixels come in
// blocks of 8 or 16 pixels each way (the file's iMCU); a crop that cuts the compressed data
// starts on a block's edge. Turning a photo upright moves the partial blocks of its right
// and bottom edges to the left or top, where no block may be partial: those pixels are
// trimmed away, and the grid starts after them.
struct LosslessGrid {
  int left = 0, top = 0;      // the first pixel a crop can take
  int width = 0, height = 0;  // the pixels a crop can take from there
  int stepX = 8, stepY = 8;   // a crop's left edge is left + k * stepX, its top alike
  friend bool operator==(const LosslessGrid&, const LosslessGrid&) = default;
};

// The grid of a photo from its frame header and EXIF orientation; none for a file whose
// coding the transform does not take (no frame header, lossless or hierarchical coding) or
// where nothing is left after the trimming.
std::optional<LosslessGrid> LosslessGridOf(const image::JpegMetadata& photo);

// The rectangle of a save on the grid: its left and top must lie on the grid (none
// otherwise); its right and bottom edges are kept within it (a frame above zoom 1 can end
// one pixel past the photo).
std::optional<image::SourceRect> LosslessRect(const image::SourceRect& rect,
                                              const LosslessGrid& grid);

// The transform refused the photo: what() is TurboJPEG's own text.
class LosslessCropError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Saves rect (upright photo pixels, as LosslessRect gives it) of the JPEG file by cropping
// its compressed data, turned upright on the way: no decode and no encode, so the crop's
// blocks are the photo's own. A photo stored upright in one baseline scan is cut straight
// from its coded data (CutIndexedScan), with index when given (IndexJpegScan of these very
// bytes, reaching the frame's last row) or with one made of the rows it needs; any other,
// or one whose data does not read that way, goes through TurboJPEG's transform. It is written with
// Orientation 1, the photo's metadata made over for it (MarkersForCrop, keeping whatever colour
// space the profile describes), through a temporary beside path (platform::ReplacingFile). A
// progressive photo gives a progressive crop. Throws LosslessCropError (the transform
// refused the file, or rect is not on the photo's grid), std::bad_alloc or
// platform::FileError; path is then as it was. turn is a turn or flip the user asked for
// after the photo's own orientation: rect is then of the photo so turned (the grid of
// LosslessGridOf with the two composed), and the transform turns it so.
void SaveLosslessCrop(std::span<const uint8_t> file, image::SourceRect rect, MetadataKept kept,
                      const std::string& path, const image::JpegScanIndex* index = nullptr,
                      image::Orientation turn = image::Orientation::Normal);

}  // namespace framix::output
