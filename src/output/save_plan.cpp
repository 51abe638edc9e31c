/*
 * Turns the frame, the photo's size and path, and the option boxes into one SavePlan: the photo
 * pixels to cut, the output size in pixels, the DPI marking and frame resolution for inches or
 * centimetres, the quality and the output path. PlanSave fills every field it can even when the
 * save is refused, so a readout can still show a path and sizes. It then picks one refusal in a
 * fixed order. FirstEmptyBox serves both a save and a template, which asks for all four boxes.
 */
#include "output/save_plan.h"

#include <algorithm>

#include "output/output_path.h"
#include "output/save_photo.h"

namespace framix::output {
namespace {

double Inches(double value, SizeUnit unit) {
  // There are 2.54 centimetres to the inch, so 25.4 cm gives 10 inches. Any other unit passes
  // through unchanged.
  return unit == SizeUnit::Centimetres ? value / 2.54 : value;
}

}  // namespace

EmptyBox FirstEmptyBox(const SaveOptions& options, NumbersFor use) {
  const OutputSize& size = options.size;
  const bool all = use == NumbersFor::Template;
  // A save without scaling writes the frame's own size, so it needs no width, height or DPI. A
  // template keeps every number, so for a template every box counts.
  const bool sizes = all || !size.WithoutScaling;
  if (sizes && !size.Width) return EmptyBox::Width;
  if (sizes && !size.Height) return EmptyBox::Height;
  // The DPI is needed only to turn inches or centimetres into pixels.
  if ((all || (sizes && size.Unit != SizeUnit::Pixels)) && !size.Dpi) return EmptyBox::Dpi;
  if (!options.quality) return EmptyBox::Quality;
  return EmptyBox::None;
}

// False without a source. A side whose size is still unknown does not count as enlarging. For
// example, a 1200-wide source saved 1500 wide enlarges.
bool SavePlan::Enlarges() const {
  return source && ((width && *width > source->width) || (height && *height > source->height));
}

SavePlan PlanSave(const CropFrame& frame, geometry::PixelSize photo, const std::string& photoPath,
                  const SaveOptions& options) {
  SavePlan plan;
  const OutputSize& size = options.size;
  // No frame, or a photo of zero size, leaves source empty, and the plan is then refused with
  // NoFrame.
  if (frame.Exists && photo.Width > 0 && photo.Height > 0) {
    const geometry::PixelRect p = FramePixels(frame.PhotoRect, photo);
    plan.source = image::SourceRect{static_cast<int>(p.Left), static_cast<int>(p.Top),
                                    static_cast<int>(p.Width()), static_cast<int>(p.Height())};
  }

  if (size.WithoutScaling) {
    if (plan.source) plan.width = plan.source->width, plan.height = plan.source->height;
  } else if (size.Width && size.Height) {
    if (size.Unit == SizeUnit::Pixels) {
      plan.width = SizeToPixels(*size.Width, size.Unit, 0);
      plan.height = SizeToPixels(*size.Height, size.Unit, 0);
    } else {
      // Without a DPI, width and height stay empty and FirstEmptyBox reports Dpi.
      // framePixelsPerInch is still worked out below.
      if (size.Dpi) {
        plan.width = SizeToPixels(*size.Width, size.Unit, *size.Dpi);
        plan.height = SizeToPixels(*size.Height, size.Unit, *size.Dpi);
        plan.dotsPerInch = size.Dpi;
      }
      const double inchesWide = Inches(*size.Width, size.Unit);
      const double inchesHigh = Inches(*size.Height, size.Unit);
      if (plan.source && inchesWide > 0 && inchesHigh > 0) {
        // The smaller ratio is used. A 3000 x 2000 frame at 10 x 5 inches gives min(300, 400) =
        // 300 pixels per inch.
        plan.framePixelsPerInch =
            std::min(plan.source->width / inchesWide, plan.source->height / inchesHigh);
      }
    }
  }
  plan.quality = options.quality.value_or(0);
  const std::string suffix = SuffixOrDefault(options.suffix);
  plan.path = OutputPathFor(photoPath, suffix);
  if (!options.folder.empty()) {
    // The file name starts after the last backslash, slash or colon. A path with none of these is
    // taken whole, and the folder already ends in its separator.
    const size_t nameStart = plan.path.find_last_of("\\/:");
    plan.path = options.folder +
                (nameStart == std::string::npos ? plan.path : plan.path.substr(nameStart + 1));
  }

  // Refused for the first reason a user would mend first: no frame, a box, the size, the
  // suffix.
  plan.emptyBox = FirstEmptyBox(options, NumbersFor::Save);
  if (!plan.source) {
    plan.refusal = SavePlan::Refusal::NoFrame;
  } else if (plan.emptyBox != EmptyBox::None) {
    plan.refusal = SavePlan::Refusal::EmptyBox;
  } else if (!plan.width || !plan.height || !OutputSizeFits(*plan.width, *plan.height)) {
    plan.refusal = SavePlan::Refusal::SizeNotSavable;
  } else if (!SuffixFitsFileName(suffix)) {
    plan.refusal = SavePlan::Refusal::SuffixNotAllowed;
  }
  return plan;
}

}  // namespace framix::output
