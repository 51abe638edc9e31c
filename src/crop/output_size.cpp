#include "crop/output_size.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "format/number_format.h"

namespace framix {

// Sizes in centimetres are divided in the x87 80-bit format, so a template stored in
// centimetres keeps giving the pixel size of the crops already saved with it; a toolchain
// with a narrower long double would round some sizes differently.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended type");

int64_t SizeToPixels(double value, SizeUnit unit, double dpi) {
  switch (unit) {
    case SizeUnit::Pixels:
      return format::Round(value);
    case SizeUnit::Inches:
      return format::Round(value * dpi);
    case SizeUnit::Centimetres: {
      const double inches = static_cast<double>(static_cast<long double>(value) / 2.54L);
      return format::Round(inches * dpi);
    }
  }
  return 0;
}

double LengthInInches(double value, SizeUnit unit, double dpi) {
  switch (unit) {
    case SizeUnit::Pixels:
      return value / dpi;
    case SizeUnit::Centimetres:
      return value / 2.54;
    case SizeUnit::Inches:
      break;
  }
  return value;
}

double LengthFromInches(double inches, SizeUnit unit, double dpi) {
  switch (unit) {
    case SizeUnit::Pixels:
      return std::max(1.0, std::round(inches * dpi));
    case SizeUnit::Centimetres:
      return inches * 2.54;
    case SizeUnit::Inches:
      break;
  }
  return inches;
}

SizeFieldsVisibility SizeFieldsVisibilityFor(bool keepProportions, bool withoutScaling) {
  // With the lock on the width and height still give the frame its proportion.
  return {keepProportions || !withoutScaling, !withoutScaling};
}

}  // namespace framix
