#include "crop/proportion_fit.h"

#include <gtest/gtest.h>

#include <limits>

namespace framix {
namespace {

TEST(ProportionFit, Table) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    int ax, ay, px, py;
    double w, h;
    bool locked;
    int outX, outY;  // the corner before the call is (-1, -1)
  } const cases[] = {
      {"taller than 16:9", 0, 0, 100, 100, 1920, 1080, true, 100, 56},  // Round(56.25)
      {"wider than 16:9", 0, 0, 100, 20, 1920, 1080, true, 36, 20},     // Round(35.56)
      {"on the anchor's row", 0, 0, 100, 0, 1920, 1080, true, -1, -1},
      {"on the anchor's column", 0, 0, 0, 50, 1920, 1080, true, 0, 0},
      {"a half rounds to even", 0, 0, 8, 100, 1920, 1080, true, 8, 4},  // Round(4.5)
      {"towards the upper left", 200, 200, 100, 100, 1920, 1080, true, 100, 144},
      {"towards the lower left", 200, 200, 100, 210, 1920, 1080, true, 182, 210},
      {"exactly the proportion", 10, 10, 26, 19, 16, 9, true, 26, 19},
      {"unlocked follows the pointer", 0, 0, 100, 20, 1920, 1080, false, 100, 20},
      {"unlocked on the anchor's row", 0, 0, 100, 0, 1920, 1080, false, 100, 0},
      {"zero width acts unlocked", 0, 0, 100, 20, 0, 1080, true, 100, 20},
      {"zero height acts unlocked", 0, 0, 100, 20, 1920, 0, true, 100, 20},
      {"no number acts unlocked", 0, 0, 100, 20, kNaN, 1080, true, 100, 20},
      {"extreme proportion", 0, 0, 100, 20, 0.00001, 1000000, true, 0, 20},
  };
  for (const Case& c : cases) {
    int32_t x = -1, y = -1;
    FitCornerToProportion(c.ax, c.ay, x, y, c.px, c.py, c.w, c.h, c.locked);
    EXPECT_EQ(x, c.outX) << c.name;
    EXPECT_EQ(y, c.outY) << c.name;
  }
}

}  // namespace
}  // namespace framix
