/*
 * Two rotated samplers. SampleTurned fills dst with rect of the photo turned by degrees about its
 * centre, using a separable Lanczos filter with weights tabulated once per fractional place.
 * RenderTurnedView draws a rect of the turned photo into a view of any size from a scaled source,
 * bilinearly, painting background off the photo. Both split their rows between two threads through
 * InTwoHalves, each row written by one call.
 */
#include "image/turned_resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "image/two_halves.h"

namespace framix::image {
namespace {

// Taps per axis: kLanczosRadius on each side of the sample.
constexpr int kTaps = 2 * kLanczosRadius;

// Below this many pixels a second thread costs more than it saves.
constexpr int64_t kTwoThreadPixels = int64_t{1} << 18;

// Fractions round to the nearest 1/1024, so the table has 1025 rows; place 1024 (a fraction
// rounding up to 1) keeps its own row rather than wrapping.
constexpr int kPlaces = 1024;  // fractional places a sample's weights are kept for

// sinc(x)·sinc(x/a) with a = kLanczosRadius; 1 near zero, where the formula would be 0/0, and zero
// at or past the radius.
double Lanczos(double x) {
  x = std::abs(x);
  if (x < 1e-12) return 1;
  if (x >= kLanczosRadius) return 0;
  const double px = std::numbers::pi * x;
  return kLanczosRadius * std::sin(px) * std::sin(px / kLanczosRadius) / (px * px);
}

// The six weights of a sample at fractional place f (0..1) past pixel i: pixels i - 2 to
// i + 3, normalised.
struct Weights {
  std::array<std::array<float, kTaps>, kPlaces + 1> at;
  Weights() {
    for (int p = 0; p <= kPlaces; ++p) {
      const double f = double(p) / kPlaces;
      double sum = 0;
      std::array<double, kTaps> w;
      // Tap k lies f + radius - 1 - k from the sample; with radius 3 and f = 0.25: 2.25, 1.25,
      // 0.25, -0.75, -1.75, -2.75.
      for (int k = 0; k < kTaps; ++k) sum += w[size_t(k)] = Lanczos(f + (kLanczosRadius - 1) - k);
      // Normalised, so each row sums to 1 and a flat area keeps its level.
      for (int k = 0; k < kTaps; ++k) at[size_t(p)][size_t(k)] = float(w[size_t(k)] / sum);
    }
  }
};

// Function-local static, built once on first use with thread-safe initialisation and shared by
// both halves.
const Weights& TheWeights() {
  static const Weights weights;
  return weights;
}

// Negative lobes can push a sum outside 0..255 near sharp edges, so it is rounded and clamped.
uint8_t Level(float v) {
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Rows first..end of dst.
void SampleRows(const Bitmap& photo, double degrees, const SourceRect& rect, Bitmap& dst, int first,
                int end) {
  const Weights& weights = TheWeights();
  const double a = degrees * std::numbers::pi / 180;
  const double c = std::cos(a), s = std::sin(a);
  const double cx = photo.Width() / 2.0, cy = photo.Height() / 2.0;
  const int w = photo.Width(), h = photo.Height();
  const bool grey = photo.Format() == PixelFormat::Pal8;
  // A Pal8 photo counts as grey: each index maps to its entry's red, and only the b sum is formed.
  std::array<uint8_t, 256> levels{};
  if (grey)
    for (int i = 0; i < 256; ++i) levels[size_t(i)] = photo.Palette()[size_t(i)].red;
  for (int y = first; y < end; ++y) {
    uint8_t* out = dst.Row(y);
    // Canvas pixel centres relative to the photo's centre, which the rotation turns about.
    const double dy = rect.y + y + 0.5 - cy;
    for (int x = 0; x < rect.width; ++x) {
      const double dx = rect.x + x + 0.5 - cx;
      // The canvas point turned back onto the photo, in pixel indexes (centres at .0).
      const double fx = cx + dx * c + dy * s - 0.5, fy = cy - dx * s + dy * c - 0.5;
      // ix, iy are the pixel at or before the point; fx = 10.3 gives ix 10 and weight row
      // lround(307.2) = 307.
      const double ix = std::floor(fx), iy = std::floor(fy);
      const auto& wx = weights.at[size_t(std::lround((fx - ix) * kPlaces))];
      const auto& wy = weights.at[size_t(std::lround((fy - iy) * kPlaces))];
      int columns[kTaps];
      for (int k = 0; k < kTaps; ++k)
        columns[k] = std::clamp(int(ix) - (kLanczosRadius - 1) + k, 0, w - 1);
      float b = 0, g = 0, r = 0;
      for (int j = 0; j < kTaps; ++j) {
        const uint8_t* row = photo.Row(std::clamp(int(iy) - (kLanczosRadius - 1) + j, 0, h - 1));
        float rb = 0, rg = 0, rr = 0;
        if (grey) {
          for (int k = 0; k < kTaps; ++k) rb += wx[size_t(k)] * levels[row[columns[k]]];
        } else {
          for (int k = 0; k < kTaps; ++k) {
            const uint8_t* p = row + 3 * columns[k];
            rb += wx[size_t(k)] * p[0];
            rg += wx[size_t(k)] * p[1];
            rr += wx[size_t(k)] * p[2];
          }
        }
        b += wy[size_t(j)] * rb, g += wy[size_t(j)] * rg, r += wy[size_t(j)] * rr;
      }
      if (grey) {
        // One byte per pixel, which the grey palette SampleTurned sets maps back to the level.
        out[x] = Level(b);
      } else {
        out[3 * x] = Level(b), out[3 * x + 1] = Level(g), out[3 * x + 2] = Level(r);
      }
    }
  }
}

}  // namespace

void SampleTurned(const Bitmap& photo, double degrees, const SourceRect& rect, Bitmap& dst) {
  const bool grey = photo.Format() == PixelFormat::Pal8;
  // dst takes the rect's size; a Pal8 photo gives a Pal8 dst with an identity grey palette.
  dst.Reset(rect.width, rect.height, grey ? PixelFormat::Pal8 : PixelFormat::Bgr24);
  if (grey) {
    for (int i = 0; i < 256; ++i) {
      const auto v = uint8_t(i);
      dst.Palette()[size_t(i)] = PaletteEntry{v, v, v, 0};
    }
    dst.SetPaletteSize(256);
  }
  // Returns after the palette is set, so even an empty result has its format.
  if (dst.Empty() || photo.Empty()) return;
  // Two threads for a rect worth it; the machine's second core is the save's to take.
  InTwoHalves(rect.height, int64_t(rect.width) * rect.height >= kTwoThreadPixels,
              [&](int first, int end) { SampleRows(photo, degrees, rect, dst, first, end); });
}

namespace {

void RenderRows(const Bitmap& source, double k, int photoWidth, int photoHeight, double degrees,
                const SourceRect& rect, Bitmap& view, uint8_t background, int first, int end) {
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  const double cx = photoWidth / 2.0, cy = photoHeight / 2.0;
  // View pixels map onto rect by these steps, so the view's size need not match rect.
  const double stepX = double(rect.width) / view.Width(),
               stepY = double(rect.height) / view.Height();
  const int sw = source.Width(), sh = source.Height();
  for (int y = first; y < end; ++y) {
    uint8_t* out = view.Row(y);
    const double dy = rect.y + (y + 0.5) * stepY - cy;
    for (int x = 0; x < view.Width(); ++x) {
      const double dx = rect.x + (x + 0.5) * stepX - cx;
      // On the photo, then on the source, pixel centres at .0.
      const double px = cx + dx * c + dy * s, py = cy - dx * s + dy * c;
      uint8_t* o = out + 3 * x;
      // Points off the photo take the background level in all three channels.
      if (px < 0 || py < 0 || px >= photoWidth || py >= photoHeight) {
        o[0] = o[1] = o[2] = background;
        continue;
      }
      // k scales photo coordinates onto the source; -0.5 moves to its pixel-centre grid. k = 0.25,
      // px = 100 gives fx = 24.5.
      const double fx = std::clamp(px * k - 0.5, 0.0, sw - 1.0);
      const double fy = std::clamp(py * k - 0.5, 0.0, sh - 1.0);
      const int x0 = int(fx), y0 = int(fy);
      // On the last column fx is sw - 1, so wx is 0 and the clamped neighbour adds nothing.
      const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
      const double wx = fx - x0, wy = fy - y0;
      const uint8_t* r0 = source.Row(y0);
      const uint8_t* r1 = source.Row(y1);
      for (int ch = 0; ch < 3; ++ch) {
        const double top = r0[3 * x0 + ch] + wx * (r0[3 * x1 + ch] - r0[3 * x0 + ch]);
        const double bottom = r1[3 * x0 + ch] + wx * (r1[3 * x1 + ch] - r1[3 * x0 + ch]);
        // The blend stays between its samples, so adding 0.5 and truncating rounds without a
        // clamp.
        o[ch] = uint8_t(top + wy * (bottom - top) + 0.5);
      }
    }
  }
}

}  // namespace

void RenderTurnedView(const Bitmap& source, double sourceScale, int photoWidth, int photoHeight,
                      double degrees, const SourceRect& rect, Bitmap& view, uint8_t background) {
  // An empty view, source or rect leaves the view untouched.
  if (view.Empty() || source.Empty() || rect.width < 1 || rect.height < 1) return;
  // Passes true, so the split does not depend on size, unlike SampleTurned's pixel threshold.
  InTwoHalves(view.Height(), true, [&](int first, int end) {
    RenderRows(source, sourceScale, photoWidth, photoHeight, degrees, rect, view, background, first,
               end);
  });
}

}  // namespace framix::image
