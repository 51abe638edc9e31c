#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "output/source_rect.h"

namespace framix::output {
namespace {

using image::SourceRect;
using Photo = geometry::PhotoRectangle;

TEST(SourceRectOnPhoto, RoundsTiesToEvenAndCountsBothEdges) {
  struct Case {
    Photo frame;
    int photoWidth, photoHeight;
    std::optional<SourceRect> expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      // Round(109.5) = 110, Round(119.5) = 120, Round(20.6) = 21.
      {{10.4, 20.6, 109.5, 119.5}, 400, 300, SourceRect{10, 21, 101, 100}},
      {{0.5, 1.5, 2.5, 3.5}, 400, 300, SourceRect{0, 2, 3, 3}},
      // Right after start: the single pixel at the origin.
      {{0, 0, 0, 0}, 400, 300, SourceRect{0, 0, 1, 1}},
      // Above zoom 1 the far edge may round to one past the photo: kept, the edge repeats.
      {{100, 100, 400, 300}, 400, 300, SourceRect{100, 100, 301, 201}},
      // Left over from a larger photo: cut at this photo's edges ...
      {{300, 200, 3000, 2000}, 400, 300, SourceRect{300, 200, 100, 100}},
      {{-5, -7, 10, 10}, 400, 300, SourceRect{0, 0, 11, 11}},
      // ... or nothing of it on this one.
      {{500, 10, 900, 100}, 400, 300, std::nullopt},
      {{10, 300, 100, 400}, 400, 300, std::nullopt},
      {{-inf, 0, inf, 10}, 400, 300, SourceRect{0, 0, 400, 11}},
  };
  for (const Case& c : cases) {
    const auto r = SourceRectOnPhoto(c.frame, c.photoWidth, c.photoHeight);
    EXPECT_EQ(r, c.expected) << c.frame.Left << "," << c.frame.Top << " - " << c.frame.Right << ","
                             << c.frame.Bottom;
  }
}

}  // namespace
}  // namespace framix::output
