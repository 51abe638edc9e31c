#include "image/resample.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace framix::image {

namespace {

__extension__ typedef unsigned __int128 Uint128;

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

Axis MakeAxis(int n, int m) {
  Axis axis;
  axis.taps.resize(static_cast<size_t>(m));
  const int64_t n64 = n, m64 = m;
  if (n <= m) {
    for (int64_t d = 0; d < m64; ++d) {
      axis.taps[size_t(d)] = Tap{static_cast<int>((2 * d + 1) * n64 / (2 * m64)), 1, 1, 1};
    }
    return axis;
  }
  axis.shrink = true;
  axis.total = static_cast<uint64_t>(n);
  axis.full = static_cast<uint16_t>(m);
  for (int64_t d = 0; d < m64; ++d) {
    const int64_t start = d * n64, end = start + n64;
    const int64_t first = start / m64, last = (end - 1) / m64;
    axis.taps[size_t(d)] = Tap{static_cast<int>(first), static_cast<int>(last - first + 1),
                               static_cast<uint16_t>((first + 1) * m64 - start),
                               static_cast<uint16_t>(end - last * m64)};
  }
  return axis;
}

// floor(s / d + 1/2) without a division: numerators 2s + d stay below 2^58 (weights and
// sums are bounded by the 2^24 rect limit), so a multiply by a precomputed reciprocal is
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
// Rows of full weight are first summed in 16 bits (at most 257 rows of 255 fit), so most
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
    const int batch = std::min(inner, 257);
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
    // More than 257 full rows: only when shrinking by more than that.
    while (inner > 0) {
      const int more = std::min(inner, 257);
      SumRows(rows, r, more);
      for (size_t i = 0; i < n; ++i) acc[i] += uint32_t{wFull} * sum[i];
      r += more;
      inner -= more;
    }
    return acc;
  }

 private:
  // sum = rows r .. r + count - 1, count <= 257 (257 x 255 fits 16 bits).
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

// The same for column sums whose inner runs cannot overflow 32 bits (the common case):
// the three channels of a pixel are added as one vector. The fourth lane picks up the
// next pixel's first channel and is ignored; the row carries one spare element for it.
typedef uint32_t Lanes __attribute__((vector_size(16)));

void HorizontalRowLanes(const uint32_t* __restrict in, const Axis& axis,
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

// Below this many source plus destination pixels a second thread costs more than it saves.
constexpr uint64_t kTwoCoreWork = uint64_t{1} << 20;

int MaxCount(const Axis& axis) {
  int most = 0;
  for (const Tap& tap : axis.taps) most = std::max(most, tap.count);
  return most;
}

}  // namespace

// The vertical stage of AreaResample turned around: each arriving row is added into the
// column sums of the destination row it belongs to (its first row weighted, the rows of
// full weight summed plainly in 16 bits, its last row weighted), and a finished row goes
// through the same horizontal stage, so the bytes come out identical.
struct StreamingAreaResampler::State {
  SourceRect rect;
  int srcWidth = 0, srcHeight = 0;
  Bitmap* dst = nullptr;
  Axis across, down;
  RoundingDivider divide{2};
  bool lanes = false;
  int nextRectRow = 0;        // the next rect row to take in
  int dy = 0;                 // the destination row being summed
  std::vector<uint32_t> acc;  // one spare element, read and ignored by HorizontalRowLanes
  std::vector<uint16_t> sum;
  int summedRows = 0;
  std::vector<uint8_t> clamped;  // a source row with its columns clamped to the rect
  bool direct = true;

  void Begin(const uint8_t* __restrict row, uint16_t weight) {
    uint32_t* __restrict a = acc.data();
    uint16_t* __restrict m = sum.data();
    for (size_t i = 0; i < sum.size(); ++i) a[i] = uint32_t{weight} * row[i], m[i] = 0;
    summedRows = 0;
  }

  void AddFullWeightSums() {
    uint32_t* __restrict a = acc.data();
    const uint16_t* __restrict m = sum.data();
    const uint16_t full = down.full;
    for (size_t i = 0; i < sum.size(); ++i) a[i] += uint32_t{full} * m[i];
  }

  void TakeRectRow(int r, const uint8_t* __restrict row) {
    const Tap& tap = down.taps[size_t(dy)];
    const int last = tap.first + tap.count - 1;
    if (r == tap.first) {
      Begin(row, tap.wFirst);
      return;
    }
    if (r != last) {
      // 257 rows of 255 still fit 16 bits.
      if (summedRows == 257) {
        AddFullWeightSums();
        std::fill(sum.begin(), sum.end(), 0);
        summedRows = 0;
      }
      uint16_t* __restrict m = sum.data();
      for (size_t i = 0; i < sum.size(); ++i) m[i] = static_cast<uint16_t>(m[i] + row[i]);
      ++summedRows;
      return;
    }
    {
      uint32_t* __restrict a = acc.data();
      const uint16_t* __restrict m = sum.data();
      const uint16_t wLast = tap.wLast, full = down.full;
      for (size_t i = 0; i < sum.size(); ++i)
        a[i] += uint32_t{wLast} * row[i] + uint32_t{full} * m[i];
    }
    if (lanes) {
      HorizontalRowLanes(acc.data(), across, divide, dst->Row(dy));
    } else {
      HorizontalRow(acc.data(), across, divide, dst->Row(dy));
    }
    ++dy;
    // The row that ends this destination row may begin the next one as well.
    if (size_t(dy) < down.taps.size() && down.taps[size_t(dy)].first == r) {
      Begin(row, down.taps[size_t(dy)].wFirst);
    }
  }
};

bool StreamingAreaResampler::Supports(const SourceRect& rect, int dstWidth, int dstHeight) {
  return dstWidth > 0 && dstHeight > 0 && dstWidth <= 65535 && dstHeight <= 65535 &&
         rect.width > dstWidth && rect.height > dstHeight && rect.width <= (1 << 24) &&
         rect.height <= (1 << 24);
}

StreamingAreaResampler::StreamingAreaResampler(SourceRect rect, int srcWidth, int srcHeight,
                                               Bitmap& dst)
    : state_(std::make_unique<State>()) {
  if (!Supports(rect, dst.Width(), dst.Height()) || dst.Format() != PixelFormat::Bgr24 ||
      srcWidth <= 0 || srcHeight <= 0) {
    throw std::invalid_argument("StreamingAreaResampler: not a shrink both ways");
  }
  State& s = *state_;
  s.rect = rect;
  s.srcWidth = srcWidth;
  s.srcHeight = srcHeight;
  s.dst = &dst;
  s.across = MakeAxis(rect.width, dst.Width());
  s.down = MakeAxis(rect.height, dst.Height());
  s.divide = RoundingDivider(s.across.total * s.down.total);
  s.lanes = 255 * s.down.total * uint64_t(MaxCount(s.across)) < (uint64_t{1} << 32);
  const size_t n = size_t(rect.width) * 3;
  s.acc.assign(n + 1, 0);
  s.sum.assign(n, 0);
  s.direct = rect.x >= 0 && int64_t{rect.x} + rect.width <= srcWidth;
  if (!s.direct) s.clamped.resize(size_t(rect.width) * 3);
}

StreamingAreaResampler::~StreamingAreaResampler() = default;

void StreamingAreaResampler::AddRow(int y, const uint8_t* row) {
  State& s = *state_;
  const uint8_t* in = row + (s.direct ? size_t(s.rect.x) * 3 : 0);
  if (!s.direct) {
    uint8_t* out = s.clamped.data();
    for (int j = 0; j < s.rect.width; ++j, out += 3) {
      const uint8_t* p =
          row + std::clamp(int64_t{s.rect.x} + j, int64_t{0}, int64_t{s.srcWidth - 1}) * 3;
      out[0] = p[0], out[1] = p[1], out[2] = p[2];
    }
    in = s.clamped.data();
  }
  // Rect rows above the photo repeat its first row, those below its last one.
  auto sourceRow = [&](int r) {
    return std::clamp(int64_t{s.rect.y} + r, int64_t{0}, int64_t{s.srcHeight - 1});
  };
  while (s.nextRectRow < s.rect.height && sourceRow(s.nextRectRow) == y) {
    s.TakeRectRow(s.nextRectRow++, in);
  }
}

bool StreamingAreaResampler::Complete() const {
  return state_->dy == state_->dst->Height();
}

void AreaResample(const Bitmap& src, SourceRect rect, Bitmap& dst) {
  if (src.Empty()) throw std::invalid_argument("AreaResample: empty source");
  if (dst.Format() != PixelFormat::Bgr24) throw std::invalid_argument("AreaResample: dst");
  constexpr int kMaxRect = 1 << 24;
  if (rect.width > kMaxRect || rect.height > kMaxRect || dst.Width() > 65535 ||
      dst.Height() > 65535) {
    throw std::invalid_argument("AreaResample: too large");
  }
  if (dst.Empty()) return;
  rect.width = std::max(rect.width, 1);
  rect.height = std::max(rect.height, 1);

  const Axis across = MakeAxis(rect.width, dst.Width());
  const Axis down = MakeAxis(rect.height, dst.Height());
  RectRows rows(src, rect);
  const size_t rowBytes = size_t(dst.Width()) * 3;

  if (!across.shrink && !down.shrink) {
    // Blocks both ways: a gather, and a copy of the row above where source rows repeat.
    int previous = -1;
    for (int dy = 0; dy < dst.Height(); ++dy) {
      const int r = down.taps[size_t(dy)].first;
      uint8_t* out = dst.Row(dy);
      if (dy > 0 && rows.SourceRow(r) == previous) {
        std::memcpy(out, dst.Row(dy - 1), rowBytes);
        continue;
      }
      previous = rows.SourceRow(r);
      const uint8_t* in = rows.Get(r);
      for (const Tap& tap : across.taps) {
        const uint8_t* p = in + size_t(tap.first) * 3;
        out[0] = p[0], out[1] = p[1], out[2] = p[2];
        out += 3;
      }
    }
    return;
  }

  const RoundingDivider divide(across.total * down.total);
  const bool lanes =
      across.shrink && 255 * down.total * uint64_t(MaxCount(across)) < (uint64_t{1} << 32);
  // Destination rows dy0 .. dy1 - 1, through a row cache and sums of their own.
  auto band = [&](int dy0, int dy1, RectRows& bandRows, VerticalSum& bandSums) {
    for (int dy = dy0; dy < dy1; ++dy) {
      const Tap& tap = down.taps[size_t(dy)];
      if (!down.shrink) {
        HorizontalRow(bandRows.Get(tap.first), across, divide, dst.Row(dy));
        continue;
      }
      const uint32_t* sums = bandSums.Run(bandRows, tap, down.full);
      if (lanes) {
        HorizontalRowLanes(sums, across, divide, dst.Row(dy));
      } else {
        HorizontalRow(sums, across, divide, dst.Row(dy));
      }
    }
  };
  VerticalSum vertical(down.shrink ? size_t(rect.width) * 3 : 0);
  // With a megapixel or more to go through (a save of a large frame, a view of a large
  // photo), the lower half of the rows goes to a second core. Rows are independent, so the
  // result is the same byte for byte.
  const uint64_t work =
      uint64_t(rect.width) * uint64_t(rect.height) + uint64_t(dst.Width()) * uint64_t(dst.Height());
  if (work < kTwoCoreWork || dst.Height() < 2 || std::thread::hardware_concurrency() < 2) {
    band(0, dst.Height(), rows, vertical);
    return;
  }
  const int half = dst.Height() / 2;
  RectRows lowerRows(src, rect);
  VerticalSum lowerVertical(down.shrink ? size_t(rect.width) * 3 : 0);
  std::thread lower;
  try {
    lower = std::thread([&] { band(half, dst.Height(), lowerRows, lowerVertical); });
  } catch (const std::system_error&) {
    band(0, dst.Height(), rows, vertical);  // no thread to be had: all on this one
    return;
  }
  band(0, half, rows, vertical);
  lower.join();
}

}  // namespace framix::image
