#pragma once

#include <cstdint>
#include <optional>

namespace framix {

// The unit of the requested output width and height.
enum class SizeUnit { Pixels, Inches, Centimetres };

// A requested size in pixels, rounded to the nearest integer with ties to even. Inches are
// multiplied by dpi in doubles; centimetres are first divided by 2.54 in extended precision,
// the quotient held as a double, then multiplied by dpi. dpi is not read for Pixels. The
// result is 64-bit so that a caller can refuse a size no bitmap can hold (up to 1000000
// inches at 4000 dpi); a value beyond the 64-bit range saturates.
int64_t SizeToPixels(double value, SizeUnit unit, double dpi);

// A width or height going over from one unit to another at dpi pixels per inch (dpi > 0),
// through its length in inches: the box's number in a unit, and back. A pixel count is
// whole, at least 1.
double LengthInInches(double value, SizeUnit unit, double dpi);
double LengthFromInches(double inches, SizeUnit unit, double dpi);

// The requested output size as the option controls hold it at one moment. An emptied
// number field holds no number.
struct OutputSize {
  std::optional<double> Width;
  std::optional<double> Height;
  SizeUnit Unit = SizeUnit::Pixels;
  std::optional<double> Dpi;
  bool KeepProportions = true;
  bool WithoutScaling = false;
};

// Which of the size controls are shown for the two option boxes: the width and height
// fields with their labels, and the panel of the unit buttons and the DPI field.
struct SizeFieldsVisibility {
  bool Sizes = true;
  bool UnitPanel = true;
  friend bool operator==(const SizeFieldsVisibility&, const SizeFieldsVisibility&) = default;
};
SizeFieldsVisibility SizeFieldsVisibilityFor(bool keepProportions, bool withoutScaling);

}  // namespace framix
