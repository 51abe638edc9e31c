#include "image/overlay.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace framix::image {

namespace {

struct Span {
  int64_t left, top, right, bottom;  // right and bottom excluded
  bool Empty() const { return left >= right || top >= bottom; }
};

Span Normalise(Corners c) {
  return Span{std::min<int64_t>(c.x1, c.x2), std::min<int64_t>(c.y1, c.y2),
              std::max<int64_t>(c.x1, c.x2), std::max<int64_t>(c.y1, c.y2)};
}

// Drawing writes three bytes per pixel: on a Pal8 bitmap it would run past the rows.
void RequireBgr24(const Bitmap& bitmap) {
  if (bitmap.Format() != PixelFormat::Bgr24) throw std::invalid_argument("overlay on Pal8");
}

Span Clip(Span s, const Bitmap& b) {
  return Span{std::max<int64_t>(s.left, 0), std::max<int64_t>(s.top, 0),
              std::min<int64_t>(s.right, b.Width()), std::min<int64_t>(s.bottom, b.Height())};
}

// 200 + round(55 v / 255): white at opacity 200/255 over v. The division by 255 is done
// as (x + 1 + (x >> 8)) >> 8, exact for these x, so the loops below run on 16-bit vector
// lanes where a byte table would be looked up one byte at a time.
inline uint8_t Veil(uint8_t v) {
  const uint16_t x = static_cast<uint16_t>(v * 55 + 127);
  return static_cast<uint8_t>(200 + ((x + 1 + (x >> 8)) >> 8));
}

void VeilBytes(const uint8_t* __restrict from, uint8_t* __restrict to, size_t n) {
  for (size_t i = 0; i < n; ++i) to[i] = Veil(from[i]);
}

constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotPeriod = 24;

constexpr std::array<bool, kDashDotPeriod> MakeDashDotMask() {
  std::array<bool, kDashDotPeriod> mask{};
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < kDashDot[i]; ++j) mask[size_t(k++)] = (i % 2 == 0);
  }
  return mask;
}
constexpr std::array<bool, kDashDotPeriod> kDashDotMask = MakeDashDotMask();

// Calls plot(x, y, k) for each visible pixel of the outline of s, a pen of `width` pixels
// drawn inside it, once each; k is the position along the outline (clockwise from the top
// left corner) of the outermost pixel in line with it, so that the inner lines of a wide pen
// run in step with the outer one.
template <typename Plot>
void WalkOutline(const Bitmap& bitmap, Span s, int64_t width, Plot plot,
                 Span clip = {INT64_MIN / 4, INT64_MIN / 4, INT64_MAX / 4, INT64_MAX / 4}) {
  if (s.Empty()) return;
  clip = Clip(clip, bitmap);
  width = std::max<int64_t>(width, 1);
  const int64_t w = s.right - s.left, h = s.bottom - s.top;
  // The top and bottom bands run the full width; the sides fill the rows between them.
  const int64_t topEnd = std::min(s.top + width, s.bottom);
  const int64_t bottomStart = std::max(s.bottom - width, topEnd);
  const int64_t rightStart = std::max(s.right - width, s.left);
  const int64_t leftEnd = std::min(s.left + width, rightStart);
  auto band = [&](int64_t x0, int64_t x1, int64_t y0, int64_t y1, auto position) {
    x0 = std::max(x0, clip.left), x1 = std::min(x1, clip.right);
    y0 = std::max(y0, clip.top), y1 = std::min(y1, clip.bottom);
    for (int64_t y = y0; y < y1; ++y)
      for (int64_t x = x0; x < x1; ++x) plot(x, y, position(x, y));
  };
  band(s.left, s.right, s.top, topEnd, [&](int64_t x, int64_t) { return x - s.left; });
  band(rightStart, s.right, topEnd, bottomStart,
       [&](int64_t, int64_t y) { return w + (y - s.top - 1); });
  band(s.left, s.right, bottomStart, s.bottom,
       [&](int64_t x, int64_t) { return w + h - 1 + (s.right - 2 - x); });
  band(s.left, leftEnd, topEnd, bottomStart,
       [&](int64_t, int64_t y) { return 2 * w + h - 2 + (s.bottom - 2 - y); });
}

}  // namespace

uint8_t VeilValue(uint8_t v) {
  return Veil(v);
}

bool DashDotOn(int64_t position) {
  const int64_t k = position % kDashDotPeriod;
  return kDashDotMask[size_t(k < 0 ? k + kDashDotPeriod : k)];
}

void CopyBitmap(const Bitmap& src, Bitmap& dst) {
  dst.Reset(src.Width(), src.Height(), src.Format());
  if (src.Format() == PixelFormat::Pal8) {
    dst.Palette() = src.Palette();
    dst.SetPaletteSize(src.PaletteSize());
  }
  if (!src.Empty()) std::memcpy(dst.Data(), src.Data(), src.SizeInBytes());
}

namespace {

Span Hole(const Bitmap& bitmap, Corners opening) {
  const Span hole = Clip(Normalise(opening), bitmap);
  return hole.Empty() ? Span{0, 0, 0, 0} : hole;
}

}  // namespace

void CopyVeiled(const Bitmap& src, Bitmap& dst, Corners opening) {
  if (src.Format() != PixelFormat::Bgr24) {
    CopyBitmap(src, dst);
    return;
  }
  dst.Reset(src.Width(), src.Height(), src.Format());
  if (src.Empty()) return;
  const size_t rowBytes = size_t(src.Width()) * 3;
  const Span hole = Hole(src, opening);
  for (int y = 0; y < src.Height(); ++y) {
    const uint8_t* from = src.Row(y);
    uint8_t* to = dst.Row(y);
    if (y < hole.top || y >= hole.bottom) {
      VeilBytes(from, to, rowBytes);
    } else {
      const size_t left = size_t(hole.left) * 3, right = size_t(hole.right) * 3;
      VeilBytes(from, to, left);
      std::memcpy(to + left, from + left, right - left);
      VeilBytes(from + right, to + right, rowBytes - right);
    }
  }
}

void DrawHollowRect(Bitmap& bitmap, Corners rect, Colour pen, int width) {
  DrawHollowRect(bitmap, rect, pen, width, {0, 0, bitmap.Width(), bitmap.Height()});
}

void DrawHollowRect(Bitmap& bitmap, Corners rect, Colour pen, int width, Corners clip) {
  RequireBgr24(bitmap);
  WalkOutline(
      bitmap, Normalise(rect), width,
      [&](int64_t x, int64_t y, int64_t) {
        uint8_t* p = bitmap.Row(int(y)) + x * 3;
        p[0] = pen.blue, p[1] = pen.green, p[2] = pen.red;
      },
      Normalise(clip));
}

void DrawXorDashDotRect(Bitmap& bitmap, Corners rect, Colour pen, int width) {
  DrawXorDashDotRect(bitmap, rect, pen, width, {0, 0, bitmap.Width(), bitmap.Height()});
}

void DrawXorDashDotRect(Bitmap& bitmap, Corners rect, Colour pen, int width, Corners clip) {
  RequireBgr24(bitmap);
  const int64_t stretch = std::max(width, 1);
  WalkOutline(
      bitmap, Normalise(rect), width,
      [&](int64_t x, int64_t y, int64_t k) {
        if (!DashDotOn(k / stretch)) return;
        uint8_t* p = bitmap.Row(int(y)) + x * 3;
        p[0] ^= pen.blue, p[1] ^= pen.green, p[2] ^= pen.red;
      },
      Normalise(clip));
}

void CopyVeiledIn(const Bitmap& src, Bitmap& dst, Corners opening, Corners clip) {
  const Span area = Clip(Normalise(clip), src);
  if (area.Empty()) return;
  const size_t x0 = size_t(area.left) * 3, x1 = size_t(area.right) * 3;
  if (src.Format() != PixelFormat::Bgr24) return;
  const Span hole = Hole(src, opening);
  for (int64_t y = area.top; y < area.bottom; ++y) {
    const uint8_t* from = src.Row(int(y));
    uint8_t* to = dst.Row(int(y));
    if (y < hole.top || y >= hole.bottom) {
      VeilBytes(from + x0, to + x0, x1 - x0);
      continue;
    }
    // Veiled left of the hole, copied in it, veiled right of it: each part within the area.
    const size_t left = std::clamp(size_t(hole.left) * 3, x0, x1);
    const size_t right = std::clamp(size_t(hole.right) * 3, left, x1);
    VeilBytes(from + x0, to + x0, left - x0);
    std::memcpy(to + left, from + left, right - left);
    VeilBytes(from + right, to + right, x1 - right);
  }
}

void DrawXorLine(Bitmap& bitmap, int x0, int y0, int x1, int y1, Colour pen, int width,
                 Corners clip) {
  RequireBgr24(bitmap);
  const Span area = Clip(Normalise(clip), bitmap);
  if (area.Empty()) return;
  width = std::max(width, 1);
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  const bool steep = std::abs(dy) > std::abs(dx);
  // Along the longer axis a pixel per step; the shorter one's place at step i is its
  // share of the way, rounded half up; a clip walks only the steps that lie in it.
  const int64_t steps = std::max(std::abs(dx), std::abs(dy));
  const int64_t major0 = steep ? y0 : x0, minor0 = steep ? x0 : y0;
  const int64_t majorSign = (steep ? dy : dx) >= 0 ? 1 : -1;
  const int64_t minorDelta = steep ? dx : dy;
  const int64_t majorLow = steep ? area.top : area.left,
                majorHigh = steep ? area.bottom : area.right;
  const int64_t minorLow = steep ? area.left : area.top,
                minorHigh = steep ? area.right : area.bottom;
  // The steps whose major coordinate lies in the clip.
  int64_t first = majorSign > 0 ? majorLow - major0 : major0 - (majorHigh - 1);
  int64_t last = majorSign > 0 ? majorHigh - 1 - major0 : major0 - majorLow;
  first = std::max<int64_t>(first, 0), last = std::min(last, steps);
  if (first > last) return;
  // The minor offset at step i is floor((2 i d + steps) / (2 steps)): worked out once for
  // the first step, then carried along as a quotient and a remainder.
  const int64_t denominator = 2 * std::max<int64_t>(steps, 1), stride = 2 * minorDelta;
  const int64_t numerator = 2 * first * minorDelta + steps;
  int64_t quotient = numerator / denominator, remainder = numerator % denominator;
  if (remainder < 0) remainder += denominator, --quotient;
  for (int64_t i = first; i <= last; ++i) {
    const int64_t major = major0 + majorSign * i, minor = minor0 + quotient;
    for (int k = 0; k < width; ++k) {
      const int64_t across = minor + k;
      if (across < minorLow || across >= minorHigh) continue;
      const int64_t x = steep ? across : major, y = steep ? major : across;
      uint8_t* p = bitmap.Row(int(y)) + x * 3;
      p[0] ^= pen.blue, p[1] ^= pen.green, p[2] ^= pen.red;
    }
    remainder += stride;  // |stride| <= denominator: one carry at most
    if (remainder >= denominator) remainder -= denominator, ++quotient;
    if (remainder < 0) remainder += denominator, --quotient;
  }
}

void DrawFocusRect(Bitmap& bitmap, Corners rect) {
  RequireBgr24(bitmap);
  WalkOutline(bitmap, Normalise(rect), 1, [&](int64_t x, int64_t y, int64_t k) {
    uint8_t* p = bitmap.Row(int(y)) + x * 3;
    p[0] = p[1] = p[2] = k % 2 == 0 ? 0x00 : 0xFF;
  });
}

}  // namespace framix::image
