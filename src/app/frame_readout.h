#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "crop/output_size.h"
#include "geometry/rectangles.h"
#include "i18n/lang_texts.h"
#include "image/resample.h"

namespace framix {

// What a save of the frame as it stands would write, for the status bar.
struct FrameReadout {
  // The photo pixels the save cuts, by the save's own rule.
  image::SourceRect Frame;
  // The size the save writes them at: the frame's own without scaling, else the requested
  // size in pixels. None while a field it needs holds no number.
  std::optional<int64_t> OutputWidth, OutputHeight;
  // For a size in inches or centimetres, the frame's own pixels per inch of it: the
  // smaller of the two sides'.
  std::optional<double> PixelsPerInch;

  // The save has to make up pixels the frame does not have.
  bool Enlarges() const;
};

// Nothing when no pixel of the frame lies on the photo (the save would refuse it).
std::optional<FrameReadout> ReadFrame(const geometry::PhotoRectangle& frame,
                                      geometry::PixelSize photo, const OutputSize& size);

// The readout in the words of the language, numbers in the user's format; the scale is
// the saved size over the framed one, and an enlarging save is marked.
std::string FormatReadout(const FrameReadout& readout, const ReadoutTexts& texts);

}  // namespace framix
