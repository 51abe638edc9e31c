#pragma once

// The stages AreaResample and StreamingAreaResampler share, and their limits. Both must
// give the same bytes: the vertical stage each uses (VerticalSum, RowByRowSum) forms the
// same integer sums, and both end in the same horizontal stage and rounding.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/bitmap.h"
#include "image/resample.h"

namespace framix::image::resample {

__extension__ typedef unsigned __int128 Uint128;

// A rect may be at most this many source pixels each way: weights and sums stay below
// 2^58, which RoundingDivider needs.
inline constexpr int kMaxRectSide = 1 << 24;
// A destination may be at most this many pixels each way: a full weight is the
// destination size and must fit 16 bits.
inline constexpr int kMaxDestinationSide = 65535;
// Rows of full weight summed in 16 bits before the sum must be weighted: 257 x 255 fits.
inline constexpr int kMaxRowsIn16Bits = 257;
static_assert(kMaxRowsIn16Bits * 255 <= UINT16_MAX);

// One destination index along one axis. Shrinking: source pixels first .. first+count-1
// (count >= 2), the first and last weighted wFirst and wLast, the ones between weighted
// the axis' full weight. Block mode: count 1, the single source pixel first.
struct Tap {
  int first;
  int count;
  uint16_t wFirst;
  uint16_t wLast;
};

// Weights are in units of 1/m of a source pixel (m = destination size), so every
// coverage is an exact integer and a destination pixel's weights sum to n (source size).
struct Axis {
  bool shrink = false;
  uint64_t total = 1;  // sum of one destination pixel's weights
  uint16_t full = 1;   // weight of a fully covered source pixel
  std::vector<Tap> taps;
};

// n source pixels onto m destination pixels.
Axis MakeAxis(int n, int m);

inline int MaxCount(const Axis& axis) {
  int most = 0;
  for (const Tap& tap : axis.taps) most = std::max(most, tap.count);
  return most;
}

// Whether the horizontal stage may add a pixel's three channels as one vector of 32-bit
// lanes: only while the widest destination pixel's column sums cannot overflow them.
inline bool FitsLanes(const Axis& across, const Axis& down) {
  return across.shrink && 255 * down.total * uint64_t(MaxCount(across)) < (uint64_t{1} << 32);
}

// floor(s / d + 1/2) without a division: numerators 2s + d stay below 2^58 (weights and
// sums are bounded by the kMaxRectSide limit), so a multiply by a precomputed reciprocal is
// exact (Granlund and Montgomery, "Division by invariant integers using multiplication",
// theorem 4.2, with N = 62). d >= 2 on every path that divides, so the shift is at least
// 64 and the quotient comes from the high half of one 64 x 64 -> 128-bit product.
class RoundingDivider {
 public:
  explicit RoundingDivider(uint64_t d) : d_(d) {
    const uint64_t q = 2 * d;
    int l = 0;
    while ((uint64_t{1} << l) < q) ++l;
    const int shift = kNumeratorBits + std::max(l, 2);
    magic_ = static_cast<uint64_t>((Uint128{1} << shift) / q) + 1;
    highShift_ = shift - 64;
  }
  uint8_t operator()(uint64_t s) const {
    const uint64_t high = static_cast<uint64_t>((Uint128(2 * s + d_) * magic_) >> 64);
    return static_cast<uint8_t>(high >> highShift_);
  }

 private:
  static constexpr int kNumeratorBits = 62;
  uint64_t d_;
  uint64_t magic_ = 0;
  int highShift_ = 0;
};

// The source pixels of one rect row, as Bgr24 bytes for rect columns 0 .. width-1.
class RectRows {
 public:
  RectRows(const Bitmap& src, const SourceRect& rect) : src_(src), rect_(rect) {
    direct_ = src.Format() == PixelFormat::Bgr24 && rect.x >= 0 &&
              int64_t{rect.x} + rect.width <= src.Width();
    if (!direct_) {
      for (auto& slot : slots_) slot.bytes.resize(size_t(rect.width) * 3);
    }
  }

  int SourceRow(int r) const {
    return std::clamp(int64_t{rect_.y} + r, int64_t{0}, int64_t{src_.Height() - 1});
  }

  // A caller holding several rows at once asks for each through its own slot.
  const uint8_t* Get(int r, int slot = 0) {
    const int y = SourceRow(r);
    const uint8_t* row = src_.Row(y);
    if (direct_) return row + size_t(rect_.x) * 3;
    Slot& cache = slots_[size_t(slot)];
    if (y == cache.row) return cache.bytes.data();
    cache.row = y;
    const int64_t lastColumn = src_.Width() - 1;
    uint8_t* out = cache.bytes.data();
    if (src_.Format() == PixelFormat::Bgr24) {
      for (int j = 0; j < rect_.width; ++j, out += 3) {
        const uint8_t* p = row + std::clamp(int64_t{rect_.x} + j, int64_t{0}, lastColumn) * 3;
        out[0] = p[0], out[1] = p[1], out[2] = p[2];
      }
    } else {
      const auto& palette = src_.Palette();
      for (int j = 0; j < rect_.width; ++j, out += 3) {
        const PaletteEntry& e =
            palette[row[std::clamp(int64_t{rect_.x} + j, int64_t{0}, lastColumn)]];
        out[0] = e.blue, out[1] = e.green, out[2] = e.red;
      }
    }
    return cache.bytes.data();
  }

  static constexpr int kTop = 0, kBottom = 1, kInner = 2, kInner2 = 3;

 private:
  struct Slot {
    int row = -1;
    std::vector<uint8_t> bytes;
  };
  const Bitmap& src_;
  SourceRect rect_;
  bool direct_ = false;
  Slot slots_[4];
};

// The vertical stage: the weighted sum of one destination row's source rows, per byte.
// Rows of full weight are first summed in 16 bits (at most kMaxRowsIn16Bits rows), so most
// of the work is plain adds; only the edge rows and the 16-bit sums are multiplied.
class VerticalSum {
 public:
  // One spare element after the row, read and ignored by HorizontalRowLanes.
  explicit VerticalSum(size_t length) : length_(length), acc_(length + 1), sum_(length) {}

  const uint32_t* Run(RectRows& rows, const Tap& tap, uint16_t full) {
    const size_t n = length_;
    uint32_t* __restrict acc = acc_.data();
    uint16_t* __restrict sum = sum_.data();
    const uint8_t* __restrict top = rows.Get(tap.first, RectRows::kTop);
    const uint8_t* __restrict bottom = rows.Get(tap.first + tap.count - 1, RectRows::kBottom);
    // 16-bit factors, so the compiler can use 16 x 16 -> 32-bit vector multiplies.
    const uint16_t wTop = tap.wFirst, wBottom = tap.wLast, wFull = full;
    auto edges = [&](size_t i) { return uint32_t{wTop} * top[i] + uint32_t{wBottom} * bottom[i]; };
    int inner = tap.count - 2;
    int r = tap.first + 1;

    // The first batch of full rows: the sum of all but its last row, which is added in
    // the pass that weights everything (one pass over the sums fewer).
    const int batch = std::min(inner, kMaxRowsIn16Bits);
    if (batch == 0) {
      for (size_t i = 0; i < n; ++i) acc[i] = edges(i);
    } else if (batch == 1) {
      const uint8_t* __restrict p = rows.Get(r, RectRows::kInner);
      for (size_t i = 0; i < n; ++i) acc[i] = edges(i) + uint32_t{wFull} * p[i];
    } else if (batch == 2) {
      const uint8_t* __restrict p = rows.Get(r, RectRows::kInner);
      const uint8_t* __restrict q = rows.Get(r + 1, RectRows::kInner2);
      for (size_t i = 0; i < n; ++i) {
        acc[i] = edges(i) + uint32_t{wFull} * static_cast<uint16_t>(p[i] + q[i]);
      }
    } else {
      SumRows(rows, r, batch - 1);
      const uint8_t* __restrict p = rows.Get(r + batch - 1, RectRows::kInner);
      for (size_t i = 0; i < n; ++i) {
        acc[i] = edges(i) + uint32_t{wFull} * static_cast<uint16_t>(sum[i] + p[i]);
      }
    }
    r += batch;
    inner -= batch;
    // More full rows than one 16-bit batch holds: only when shrinking by more than that.
    while (inner > 0) {
      const int more = std::min(inner, kMaxRowsIn16Bits);
      SumRows(rows, r, more);
      for (size_t i = 0; i < n; ++i) acc[i] += uint32_t{wFull} * sum[i];
      r += more;
      inner -= more;
    }
    return acc;
  }

 private:
  // sum = rows r .. r + count - 1, count <= kMaxRowsIn16Bits.
  void SumRows(RectRows& rows, int r, int count) {
    const size_t n = length_;
    uint16_t* __restrict sum = sum_.data();
    const uint8_t* __restrict p = rows.Get(r, RectRows::kInner);
    int k = 1;
    if (count >= 2) {
      const uint8_t* __restrict q = rows.Get(r + 1, RectRows::kInner2);
      for (size_t i = 0; i < n; ++i) sum[i] = static_cast<uint16_t>(p[i] + q[i]);
      k = 2;
    } else {
      for (size_t i = 0; i < n; ++i) sum[i] = p[i];
    }
    for (; k < count; ++k) {
      p = rows.Get(r + k, RectRows::kInner);
      for (size_t i = 0; i < n; ++i) sum[i] = static_cast<uint16_t>(sum[i] + p[i]);
    }
  }

  size_t length_;
  std::vector<uint32_t> acc_;
  std::vector<uint16_t> sum_;
};

// The vertical stage turned around, for rows that arrive one at a time: a destination
// row's first row weighted (Begin), its rows of full weight summed plainly in 16 bits
// (AddFullRow), its last row weighted (End). The sums are VerticalSum's.
class RowByRowSum {
 public:
  // One spare element after the row, read and ignored by HorizontalRowLanes.
  explicit RowByRowSum(size_t length) : acc_(length + 1, 0), sum_(length, 0) {}

  void Begin(const uint8_t* __restrict row, uint16_t weight) {
    uint32_t* __restrict a = acc_.data();
    uint16_t* __restrict m = sum_.data();
    for (size_t i = 0; i < sum_.size(); ++i) a[i] = uint32_t{weight} * row[i], m[i] = 0;
    summedRows_ = 0;
  }

  void AddFullRow(const uint8_t* __restrict row, uint16_t full) {
    if (summedRows_ == kMaxRowsIn16Bits) {
      AddFullWeightSums(full);
      std::fill(sum_.begin(), sum_.end(), 0);
      summedRows_ = 0;
    }
    uint16_t* __restrict m = sum_.data();
    for (size_t i = 0; i < sum_.size(); ++i) m[i] = static_cast<uint16_t>(m[i] + row[i]);
    ++summedRows_;
  }

  // The destination row's column sums.
  const uint32_t* End(const uint8_t* __restrict row, uint16_t wLast, uint16_t full) {
    uint32_t* __restrict a = acc_.data();
    const uint16_t* __restrict m = sum_.data();
    for (size_t i = 0; i < sum_.size(); ++i)
      a[i] += uint32_t{wLast} * row[i] + uint32_t{full} * m[i];
    return acc_.data();
  }

 private:
  void AddFullWeightSums(uint16_t full) {
    uint32_t* __restrict a = acc_.data();
    const uint16_t* __restrict m = sum_.data();
    for (size_t i = 0; i < sum_.size(); ++i) a[i] += uint32_t{full} * m[i];
  }

  std::vector<uint32_t> acc_;
  std::vector<uint16_t> sum_;
  int summedRows_ = 0;
};

// The horizontal stage: one destination row from a row of column sums (or of bytes).
template <typename T>
void HorizontalRow(const T* __restrict in, const Axis& axis, const RoundingDivider& divide,
                   uint8_t* __restrict out) {
  if (!axis.shrink) {
    for (const Tap& tap : axis.taps) {
      const T* p = in + size_t(tap.first) * 3;
      out[0] = divide(p[0]), out[1] = divide(p[1]), out[2] = divide(p[2]);
      out += 3;
    }
    return;
  }
  const uint64_t full = axis.full;
  for (const Tap& tap : axis.taps) {
    const T* p = in + size_t(tap.first) * 3;
    uint64_t s0 = 0, s1 = 0, s2 = 0;
    const T* q = p + 3;
    for (int k = tap.count - 2; k > 0; --k, q += 3) s0 += q[0], s1 += q[1], s2 += q[2];
    const uint64_t wf = tap.wFirst, wl = tap.wLast;
    out[0] = divide(wf * p[0] + full * s0 + wl * q[0]);
    out[1] = divide(wf * p[1] + full * s1 + wl * q[1]);
    out[2] = divide(wf * p[2] + full * s2 + wl * q[2]);
    out += 3;
  }
}

// The same for column sums whose inner runs cannot overflow 32 bits (FitsLanes): the three
// channels of a pixel are added as one vector. The fourth lane picks up the next pixel's
// first channel and is ignored; the row carries one spare element for it.
typedef uint32_t Lanes __attribute__((vector_size(16)));

inline void HorizontalRowLanes(const uint32_t* __restrict in, const Axis& axis,
                               const RoundingDivider& divide, uint8_t* __restrict out) {
  const uint64_t full = axis.full;
  for (const Tap& tap : axis.taps) {
    const uint32_t* p = in + size_t(tap.first) * 3;
    const uint32_t* q = p + 3;
    Lanes inner = {0, 0, 0, 0};
    for (int k = tap.count - 2; k > 0; --k, q += 3) {
      Lanes v;
      std::memcpy(&v, q, sizeof v);
      inner += v;
    }
    const uint64_t wf = tap.wFirst, wl = tap.wLast;
    out[0] = divide(wf * p[0] + full * inner[0] + wl * q[0]);
    out[1] = divide(wf * p[1] + full * inner[1] + wl * q[1]);
    out[2] = divide(wf * p[2] + full * inner[2] + wl * q[2]);
    out += 3;
  }
}

// One destination row from its column sums, through the lanes where they fit.
inline void HorizontalStage(const uint32_t* sums, bool lanes, const Axis& across,
                            const RoundingDivider& divide, uint8_t* out) {
  if (lanes) {
    HorizontalRowLanes(sums, across, divide, out);
  } else {
    HorizontalRow(sums, across, divide, out);
  }
}

// Enlarging or keeping the size both ways: each destination pixel a copy of one source
// pixel (resample_blocks.cpp).
void ResampleBlocks(RectRows& rows, const Axis& across, const Axis& down, Bitmap& dst);

}  // namespace framix::image::resample
