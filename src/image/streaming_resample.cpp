#include <algorithm>
#include <stdexcept>
#include <vector>

#include "image/resample.h"
#include "image/resample_stages.h"

namespace framix::image {

using namespace resample;

// The vertical stage of AreaResample turned around: each arriving row is added into the
// column sums of the destination row it belongs to, and a finished row goes through the
// same horizontal stage, so the bytes come out identical.
struct StreamingAreaResampler::State {
  SourceRect rect;
  int srcWidth = 0, srcHeight = 0;
  Bitmap* dst = nullptr;
  Axis across, down;
  RoundingDivider divide{2};
  bool lanes = false;
  int nextRectRow = 0;  // the next rect row to take in
  int dy = 0;           // the destination row being summed
  RowByRowSum sums{0};
  std::vector<uint8_t> clamped;  // a source row with its columns clamped to the rect
  bool direct = true;

  void TakeRectRow(int r, const uint8_t* __restrict row) {
    const Tap& tap = down.taps[size_t(dy)];
    const int last = tap.first + tap.count - 1;
    if (r == tap.first) {
      sums.Begin(row, tap.wFirst);
      return;
    }
    if (r != last) {
      sums.AddFullRow(row, down.full);
      return;
    }
    HorizontalStage(sums.End(row, tap.wLast, down.full), lanes, across, divide, dst->Row(dy));
    ++dy;
    // The row that ends this destination row may begin the next one as well.
    if (size_t(dy) < down.taps.size() && down.taps[size_t(dy)].first == r) {
      sums.Begin(row, down.taps[size_t(dy)].wFirst);
    }
  }
};

bool StreamingAreaResampler::Supports(const SourceRect& rect, int dstWidth, int dstHeight) {
  return dstWidth > 0 && dstHeight > 0 && dstWidth <= kMaxDestinationSide &&
         dstHeight <= kMaxDestinationSide && rect.width > dstWidth && rect.height > dstHeight &&
         rect.width <= kMaxRectSide && rect.height <= kMaxRectSide;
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
  s.lanes = FitsLanes(s.across, s.down);
  s.sums = RowByRowSum(size_t(rect.width) * 3);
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

}  // namespace framix::image
