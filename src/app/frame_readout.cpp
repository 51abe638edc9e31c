/*
 * Builds the status bar's readout from a save plan. It fills the language's templates for the
 * frame, the output size with its scale, and the pixels per inch, in that order, then appends the
 * enlargement mark.
 */
#include "app/frame_readout.h"

#include "format/fill_text.h"
#include "format/number_format.h"

namespace framix {
namespace {

// A percentage to a tenth, as few digits as it needs.
std::string Percent(double saved, double framed) {
  // Rounds to tenths through an integer: 1000 of 1280 gives 781.25, rounded to 781, then 78.1.
  return format::FormatGeneral(static_cast<double>(format::Round(saved / framed * 1000)) / 10);
}

}  // namespace

std::string FormatReadout(const output::SavePlan& plan, const ReadoutTexts& texts) {
  if (!plan.source) return {};
  const image::SourceRect& f = *plan.source;
  std::string text = format::FillText(texts.Frame, {{"x", std::to_string(f.x)},
                                                    {"y", std::to_string(f.y)},
                                                    {"w", std::to_string(f.width)},
                                                    {"h", std::to_string(f.height)}});
  if (plan.width && plan.height) {
    const int64_t w = *plan.width, h = *plan.height;
    std::string scale = Percent(static_cast<double>(w), f.width);
    const std::string scaleHigh = Percent(static_cast<double>(h), f.height);
    // One figure when both sides scale alike; otherwise width's then height's, as "50 × 50.1".
    if (scaleHigh != scale) scale += " × " + scaleHigh;
    text += " " + format::FillText(
                      texts.Output,
                      {{"w", std::to_string(w)}, {"h", std::to_string(h)}, {"scale", scale}});
  }
  if (plan.framePixelsPerInch) {
    text +=
        ", " + format::FillText(texts.Ppi,
                                {{"ppi", std::to_string(format::Round(*plan.framePixelsPerInch))}});
  }
  if (plan.Enlarges()) text += "  " + texts.Enlarged;
  return text;
}

}  // namespace framix
