#include "app/frame_readout.h"

#include <algorithm>

#include "format/fill_text.h"
#include "format/number_format.h"
#include "output/source_rect.h"

namespace framix {
namespace {

// A percentage to a tenth, as few digits as it needs.
std::string Percent(double saved, double framed) {
  return format::FormatGeneral(static_cast<double>(format::Round(saved / framed * 1000)) / 10);
}

double Inches(double value, SizeUnit unit) {
  return unit == SizeUnit::Centimetres ? value / 2.54 : value;
}

}  // namespace

bool FrameReadout::Enlarges() const {
  return (OutputWidth && *OutputWidth > Frame.width) ||
         (OutputHeight && *OutputHeight > Frame.height);
}

std::optional<FrameReadout> ReadFrame(const geometry::PhotoRectangle& frame,
                                      geometry::PixelSize photo, const OutputSize& size) {
  const auto cut = output::SourceRectOnPhoto(frame, photo.Width, photo.Height);
  if (!cut) return std::nullopt;
  FrameReadout readout{*cut, {}, {}, {}};
  if (size.WithoutScaling) {
    readout.OutputWidth = cut->width;
    readout.OutputHeight = cut->height;
    return readout;
  }
  if (!size.Width || !size.Height) return readout;
  if (size.Unit == SizeUnit::Pixels) {
    readout.OutputWidth = SizeToPixels(*size.Width, size.Unit, 0);
    readout.OutputHeight = SizeToPixels(*size.Height, size.Unit, 0);
    return readout;
  }
  if (size.Dpi) {
    readout.OutputWidth = SizeToPixels(*size.Width, size.Unit, *size.Dpi);
    readout.OutputHeight = SizeToPixels(*size.Height, size.Unit, *size.Dpi);
  }
  const double inchesWide = Inches(*size.Width, size.Unit);
  const double inchesHigh = Inches(*size.Height, size.Unit);
  if (inchesWide > 0 && inchesHigh > 0) {
    readout.PixelsPerInch = std::min(cut->width / inchesWide, cut->height / inchesHigh);
  }
  return readout;
}

std::string FormatReadout(const FrameReadout& readout, const ReadoutTexts& texts) {
  const image::SourceRect& f = readout.Frame;
  std::string text = format::FillText(texts.Frame, {{"x", std::to_string(f.x)},
                                                    {"y", std::to_string(f.y)},
                                                    {"w", std::to_string(f.width)},
                                                    {"h", std::to_string(f.height)}});
  if (readout.OutputWidth && readout.OutputHeight) {
    const int64_t w = *readout.OutputWidth, h = *readout.OutputHeight;
    std::string scale = Percent(static_cast<double>(w), f.width);
    const std::string scaleHigh = Percent(static_cast<double>(h), f.height);
    if (scaleHigh != scale) scale += " × " + scaleHigh;
    text += " " + format::FillText(
                      texts.Output,
                      {{"w", std::to_string(w)}, {"h", std::to_string(h)}, {"scale", scale}});
  }
  if (readout.PixelsPerInch) {
    text += ", " + format::FillText(
                       texts.Ppi, {{"ppi", std::to_string(format::Round(*readout.PixelsPerInch))}});
  }
  if (readout.Enlarges()) text += "  " + texts.Enlarged;
  return text;
}

}  // namespace framix
