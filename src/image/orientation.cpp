#include "image/orientation.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace framix::image {

namespace {

// Each upright axis runs along one stored axis, with it or against it.
struct Axes {
  bool swap;      // upright x runs along stored y
  bool mirrorUx;  // upright x runs against its stored axis
  bool mirrorUy;  // upright y runs against its stored axis
};

Axes AxesOf(Orientation o) {
  switch (o) {
    case Orientation::Normal:
      return {false, false, false};
    case Orientation::Mirrored:
      return {false, true, false};
    case Orientation::Rotated180:
      return {false, true, true};
    case Orientation::Flipped:
      return {false, false, true};
    case Orientation::Transposed:
      return {true, false, false};
    case Orientation::RotatedLeft:
      return {true, true, false};
    case Orientation::Transversed:
      return {true, true, true};
    case Orientation::RotatedRight:
      return {true, false, true};
  }
  throw std::invalid_argument("unknown orientation");
}

// Byte offsets in an upright bitmap of stored pixel (0, 0) and the steps to the next
// stored column and row.
struct Steps {
  ptrdiff_t origin, column, row;
};

Steps StepsOf(Orientation o, int storedWidth, int storedHeight, size_t uprightStride,
              int bytesPerPixel) {
  const Axes a = AxesOf(o);
  const auto stride = static_cast<ptrdiff_t>(uprightStride);
  const ptrdiff_t bpp = bytesPerPixel;
  // Along a mirrored axis the stored origin is the upright axis' last pixel.
  const ptrdiff_t uxLast = (a.swap ? storedHeight : storedWidth) - 1;
  const ptrdiff_t uyLast = (a.swap ? storedWidth : storedHeight) - 1;
  const ptrdiff_t ux0 = a.mirrorUx ? uxLast : 0, uy0 = a.mirrorUy ? uyLast : 0;
  const ptrdiff_t uxStep = a.mirrorUx ? -bpp : bpp, uyStep = a.mirrorUy ? -stride : stride;
  Steps s{uy0 * stride + ux0 * bpp, 0, 0};
  if (a.swap) {
    s.column = uyStep;  // stored x moves along upright y
    s.row = uxStep;
  } else {
    s.column = uxStep;
    s.row = uyStep;
  }
  return s;
}

template <int Bpp>
inline void CopyPixel(uint8_t* to, const uint8_t* from) {
  if constexpr (Bpp == 3) {
    to[0] = from[0], to[1] = from[1], to[2] = from[2];
  } else {
    to[0] = from[0];
  }
}

// Stored rows to upright places. Rows that become columns go a few stored columns at a
// time over the whole batch: the pixels of one column make one run in one upright row,
// written from its lowest address up, so each pixel but the run's last may be stored as 4
// bytes (its fourth is the next pixel's first, written right after). Four columns are
// loaded together as 12 bytes. Every run lies in another page of the upright bitmap, which
// no hardware prefetcher foresees: the runs a few columns ahead are asked for early.
constexpr int kPrefetchColumns = 8;

inline void PrefetchRun(const uint8_t* run, size_t bytes) {
  for (size_t b = 0; b < bytes; b += 64) __builtin_prefetch(run + b, 1);
  __builtin_prefetch(run + bytes - 1, 1);
}

void ScatterColumns3(const uint8_t* rows, size_t stride, int count, int width, uint8_t* base,
                     ptrdiff_t columnStep, ptrdiff_t rowStep) {
  // The run's lowest address belongs to the first row when rows go up in the upright row.
  const bool up = rowStep > 0;
  const ptrdiff_t fromStep = up ? ptrdiff_t(stride) : -ptrdiff_t(stride);
  const ptrdiff_t lowest = up ? 0 : ptrdiff_t(count - 1);
  const size_t runBytes = size_t(count) * 3;
  auto source = [&](int x) { return rows + size_t(x) * 3 + ptrdiff_t(stride) * lowest; };
  auto run = [&](int x) { return base + columnStep * x + rowStep * lowest; };
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; x + 4 <= width; x += 4) {
      for (int c = 0; c < 4 && x + kPrefetchColumns + c < width; ++c)
        PrefetchRun(run(x + kPrefetchColumns + c), runBytes);
      const uint8_t* from = source(x);
      uint8_t* to[4] = {run(x), run(x + 1), run(x + 2), run(x + 3)};
      for (int i = 1; i < count; ++i, from += fromStep) {
        uint64_t low;
        uint32_t high;
        std::memcpy(&low, from, 8);
        std::memcpy(&high, from + 8, 4);
        const uint32_t pixels[4] = {uint32_t(low), uint32_t(low >> 24),
                                    uint32_t(low >> 48) | high << 16, high >> 8};
        for (int c = 0; c < 4; ++c) {
          std::memcpy(to[c], &pixels[c], 4);
          to[c] += 3;
        }
      }
      for (int c = 0; c < 4; ++c) std::memcpy(to[c], from + 3 * c, 3);
    }
  }
  for (; x < width; ++x) {
    const uint8_t* from = source(x);
    uint8_t* to = run(x);
    if (x + 1 < width) {
      for (int i = 1; i < count; ++i, from += fromStep, to += 3) std::memcpy(to, from, 4);
    } else {
      for (int i = 1; i < count; ++i, from += fromStep, to += 3) std::memcpy(to, from, 3);
    }
    std::memcpy(to, from, 3);
  }
}

template <int Bpp>
void Scatter(const uint8_t* rows, size_t stride, int count, int width, uint8_t* base,
             ptrdiff_t columnStep, ptrdiff_t rowStep) {
  if (rowStep == Bpp || rowStep == -Bpp) {
    if constexpr (Bpp == 3) {
      ScatterColumns3(rows, stride, count, width, base, columnStep, rowStep);
    } else {
      for (int x = 0; x < width; ++x) {
        const uint8_t* from = rows + size_t(x);
        uint8_t* to = base + columnStep * x;
        for (int i = 0; i < count; ++i, from += stride, to += rowStep) *to = *from;
      }
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    const uint8_t* from = rows + stride * size_t(i);
    uint8_t* to = base + rowStep * i;
    if (columnStep == Bpp) {
      std::memcpy(to, from, size_t(width) * Bpp);
      continue;
    }
    for (int x = 0; x < width; ++x, from += Bpp, to += columnStep) CopyPixel<Bpp>(to, from);
  }
}

}  // namespace

std::optional<Orientation> OrientationFromTag(uint32_t value) {
  if (value < 1 || value > 8) return std::nullopt;
  return static_cast<Orientation>(value);
}

PixelPosition UprightPosition(Orientation o, int x, int y, int width, int height) {
  const Axes a = AxesOf(o);
  const int ux = a.swap ? y : x, uy = a.swap ? x : y;
  const int uxLast = (a.swap ? height : width) - 1, uyLast = (a.swap ? width : height) - 1;
  return {a.mirrorUx ? uxLast - ux : ux, a.mirrorUy ? uyLast - uy : uy};
}

SourceRect StoredRect(Orientation o, const SourceRect& r, int storedWidth, int storedHeight) {
  const Axes a = AxesOf(o);
  const int uxExtent = a.swap ? storedHeight : storedWidth;
  const int uyExtent = a.swap ? storedWidth : storedHeight;
  const int xStart = a.mirrorUx ? uxExtent - r.x - r.width : r.x;
  const int yStart = a.mirrorUy ? uyExtent - r.y - r.height : r.y;
  if (a.swap) return {yStart, xStart, r.height, r.width};
  return {xStart, yStart, r.width, r.height};
}

Orientation Composed(Orientation first, Orientation then) {
  // The one orientation that moves every pixel of a small picture of unequal sides as the
  // two in turn do: the corners of a 3 x 2 picture tell all eight apart.
  constexpr int kWidth = 3, kHeight = 2;
  const int middleW = SwapsAxes(first) ? kHeight : kWidth;
  const int middleH = SwapsAxes(first) ? kWidth : kHeight;
  for (uint8_t tag = 1; tag <= 8; ++tag) {
    const auto o = static_cast<Orientation>(tag);
    bool same = true;
    for (const PixelPosition corner :
         {PixelPosition{0, 0}, PixelPosition{kWidth - 1, 0}, PixelPosition{0, kHeight - 1}}) {
      const PixelPosition middle = UprightPosition(first, corner.x, corner.y, kWidth, kHeight);
      const PixelPosition a = UprightPosition(then, middle.x, middle.y, middleW, middleH);
      const PixelPosition b = UprightPosition(o, corner.x, corner.y, kWidth, kHeight);
      same = same && a.x == b.x && a.y == b.y;
    }
    if (same) return o;
  }
  return Orientation::Normal;  // not reached: the eight form a group
}

Orientation Inverse(Orientation o) {
  for (uint8_t tag = 1; tag <= 8; ++tag) {
    const auto candidate = static_cast<Orientation>(tag);
    if (Composed(o, candidate) == Orientation::Normal) return candidate;
  }
  return Orientation::Normal;
}

SourceRect TurnedRect(Orientation o, const SourceRect& rect, int width, int height) {
  // The turned picture is the stored one of the inverse turn, whose upright picture is this.
  const bool swap = SwapsAxes(o);
  return StoredRect(Inverse(o), rect, swap ? height : width, swap ? width : height);
}

UprightWriter::UprightWriter(Bitmap& upright, Orientation o, int storedWidth, int storedHeight)
    : upright_(upright), storedWidth_(storedWidth), bytesPerPixel_(upright.BytesPerPixel()) {
  const int w = SwapsAxes(o) ? storedHeight : storedWidth;
  const int h = SwapsAxes(o) ? storedWidth : storedHeight;
  if (upright.Width() != w || upright.Height() != h)
    throw std::invalid_argument("UprightWriter: the bitmap is not the upright size");
  const Steps s = StepsOf(o, storedWidth, storedHeight, upright.Stride(), bytesPerPixel_);
  origin_ = s.origin, columnStep_ = s.column, rowStep_ = s.row;
}

void UprightWriter::Place(int first, int count, const uint8_t* rows, size_t stride) {
  uint8_t* base = upright_.Data() + origin_ + rowStep_ * first;
  if (bytesPerPixel_ == 3) {
    Scatter<3>(rows, stride, count, storedWidth_, base, columnStep_, rowStep_);
  } else {
    Scatter<1>(rows, stride, count, storedWidth_, base, columnStep_, rowStep_);
  }
}

void OrientBitmap(const Bitmap& stored, Orientation o, Bitmap& dst) {
  const int w = stored.Width(), h = stored.Height();
  dst.Reset(SwapsAxes(o) ? h : w, SwapsAxes(o) ? w : h, stored.Format());
  dst.Palette() = stored.Palette();
  dst.SetPaletteSize(stored.PaletteSize());
  if (dst.Empty()) return;
  UprightWriter(dst, o, w, h).Place(0, h, stored.Data(), stored.Stride());
}

}  // namespace framix::image
