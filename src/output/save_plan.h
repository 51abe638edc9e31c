#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "crop/crop_frame.h"
#include "crop/output_size.h"
#include "geometry/rectangles.h"
#include "image/resample.h"

namespace framix::output {

// The option boxes a save reads, as they hold them at one moment.
struct SaveOptions {
  OutputSize size;
  std::optional<int> quality;  // none: the box holds no number
  std::string suffix;          // as typed; empty gives the default
  // The folder the crop goes to, with its separator; empty: beside the photo.
  std::string folder;
};

// A box a save needs that holds no number.
enum class EmptyBox : uint8_t { None, Width, Height, Dpi, Quality };

// The first box without a number among those a save with these options needs: the width
// and height (with scaling), the DPI (inches and centimetres, with scaling) and the quality;
// for a template, which keeps them all, among all four.
enum class NumbersFor : uint8_t { Save, Template };
EmptyBox FirstEmptyBox(const SaveOptions& options, NumbersFor use);

// What a save of the frame on the photo would write, or why it writes nothing: the one
// answer the status bar's readout, the save button and every other save read.
struct SavePlan {
  enum class Refusal : uint8_t {
    None,
    NoFrame,           // no frame drawn on this photo
    EmptyBox,          // emptyBox holds no number
    SizeNotSavable,    // the output size is zero, or more than a JPEG or memory can hold
    SuffixNotAllowed,  // the suffix holds a character no file name may hold
  };
  Refusal refusal = Refusal::None;
  EmptyBox emptyBox = EmptyBox::None;

  // The photo pixels it cuts; none without a frame.
  std::optional<image::SourceRect> source;
  // The size it writes them at: the frame's own without scaling, else the requested size
  // in pixels; none while a box it needs holds no number.
  std::optional<int64_t> width, height;
  // For a size in inches or centimetres: the DPI the file is marked with, and the frame's
  // own pixels per inch of that size (the smaller of its two sides').
  std::optional<double> dotsPerInch;
  std::optional<double> framePixelsPerInch;
  int quality = 0;
  std::string path;  // the file written: the photo's path with the suffix

  bool Saves() const { return refusal == Refusal::None; }
  // The save has to make up pixels the frame does not have.
  bool Enlarges() const;
};

SavePlan PlanSave(const CropFrame& frame, geometry::PixelSize photo, const std::string& photoPath,
                  const SaveOptions& options);

}  // namespace framix::output
