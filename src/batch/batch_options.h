#pragma once

#include <cstdint>

#include "crop/proportion_fit.h"
#include "geometry/rectangles.h"
#include "output/crop_metadata.h"
#include "output/lossless_crop.h"
#include "output/save_plan.h"

namespace framix::batch {

// Where the frame goes on each photo of a batch.
enum class Placement : uint8_t {
  Centred,   // the largest frame of the requested proportion, centred
  Relative,  // the frame a photo had, at the same place and size relative to each photo
};

// What a batch does where a file of the output's name exists.
enum class ExistingFile : uint8_t { NumberedCopy, Replace, Skip };

// One size, one placement, for every photo of a batch.
struct BatchOptions {
  // The size, the quality, the suffix and the folder (empty: beside each photo), as a save
  // takes them from the option boxes.
  output::SaveOptions save;
  // With WithoutScaling: the crop cuts the photo's compressed data.
  bool lossless = false;
  output::MetadataKept metadata = output::kDefaultMetadataKept;
  Placement placement = Placement::Centred;
  // For Relative: the frame, on a photo of this size (both upright).
  geometry::PixelRect frame;
  geometry::PixelSize framePhoto;
  ExistingFile existing = ExistingFile::NumberedCopy;
};

// The proportion a batch holds every frame to: the requested width and height, unless
// the frame keeps its own size and is not held to one ("Without scaling" with the lock off),
// where no proportion holds and a frame takes the whole photo (or its relative part).
RequestedProportion BatchProportion(const BatchOptions& options);

// The frame a batch cuts from an upright photo of this size; on a lossless photo's block
// grid (grid), its left and top on the grid's lines. Always on the photo.
geometry::PixelRect BatchFrame(const BatchOptions& options, geometry::PixelSize photo,
                               const std::optional<output::LosslessGrid>& grid = std::nullopt);

}  // namespace framix::batch
