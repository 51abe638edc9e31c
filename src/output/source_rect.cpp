#include "output/source_rect.h"

#include <algorithm>
#include <cstdint>

#include "format/number_format.h"

namespace framix::output {

namespace {

// Far beyond any photo, and small enough that the sums below cannot overflow.
constexpr int64_t kCoordinateLimit = int64_t{1} << 40;

int64_t RoundedCoordinate(double value) {
  return std::clamp(format::Round(value), -kCoordinateLimit, kCoordinateLimit);
}

struct Span {
  int start = 0, length = 0;
};

// One axis: the first pixel and the count, on a photo of extent pixels.
std::optional<Span> SpanOnPhoto(double lowEdge, double highEdge, int extent) {
  const int64_t low = RoundedCoordinate(lowEdge), high = RoundedCoordinate(highEdge);
  int64_t start = low;
  int64_t end = low + (high >= low ? high - low : low - high) + 1;  // one past the last pixel
  if (start >= extent || end <= 0) return std::nullopt;
  start = std::max<int64_t>(start, 0);
  // One past the edge is the rounding of a frame drawn above zoom 1; more is a leftover.
  if (end > int64_t{extent} + 1) end = extent;
  return Span{static_cast<int>(start), static_cast<int>(end - start)};
}

}  // namespace

std::optional<image::SourceRect> SourceRectOnPhoto(const geometry::PhotoRectangle& r,
                                                   int photoWidth, int photoHeight) {
  const auto x = SpanOnPhoto(r.Left, r.Right, photoWidth);
  const auto y = SpanOnPhoto(r.Top, r.Bottom, photoHeight);
  if (!x || !y) return std::nullopt;
  return image::SourceRect{x->start, y->start, x->length, y->length};
}

}  // namespace framix::output
