#include "crop/output_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace framix {
namespace {

// Runs in the native and the MinGW tree alike: both must divide centimetres in the 80-bit
// format, or sizes like the last two below come out one pixel off.
TEST(OutputSize, SizeToPixels) {
  struct Case {
    double value;
    SizeUnit unit;
    double dpi;
    int64_t pixels;
  } const cases[] = {
      {1920, SizeUnit::Pixels, 300, 1920},
      {1920.5, SizeUnit::Pixels, 300, 1920},  // ties to even
      {1921.5, SizeUnit::Pixels, 300, 1922},
      {0.4, SizeUnit::Pixels, 300, 0},
      {4, SizeUnit::Inches, 300, 1200},
      {1920, SizeUnit::Inches, 300, 576000},          // the number is not converted with the unit
      {1000000, SizeUnit::Inches, 4000, 4000000000},  // beyond 32 bits, for the caller to refuse
      {3, SizeUnit::Inches, 0, 0},
      {10, SizeUnit::Centimetres, 300, 1181},  // 1181.10
      {15, SizeUnit::Centimetres, 300, 1772},  // 1771.65
      // Products that land on a half only when the quotient was taken in extended precision.
      {0.25, SizeUnit::Centimetres, 889, 88},
      {0.33, SizeUnit::Centimetres, 127, 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeToPixels(c.value, c.unit, c.dpi), c.pixels)
        << c.value << " in unit " << static_cast<int>(c.unit) << " at " << c.dpi;
  }
}

TEST(OutputSize, PixelsNeverReadTheDpi) {
  EXPECT_EQ(SizeToPixels(640, SizeUnit::Pixels, std::numeric_limits<double>::quiet_NaN()), 640);
}

TEST(OutputSize, SizeFieldsVisibility) {
  struct Case {
    bool keep, without;
    SizeFieldsVisibility shown;
  } const cases[] = {
      {true, false, {true, true}},
      {true, true, {true, false}},  // the sizes give the proportion only
      {false, false, {true, true}},
      {false, true, {false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeFieldsVisibilityFor(c.keep, c.without), c.shown)
        << "keep " << c.keep << " without scaling " << c.without;
  }
}

}  // namespace
}  // namespace framix
