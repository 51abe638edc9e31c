#include "image/resample.h"

#include <algorithm>
#include <stdexcept>

#include "image/resample_stages.h"
#include "image/two_halves.h"

namespace framix::image {

namespace {

using namespace resample;

// Below this many source plus destination pixels a second thread costs more than it saves.
constexpr uint64_t kTwoCoreWork = uint64_t{1} << 20;

}  // namespace

void AreaResample(const Bitmap& src, SourceRect rect, Bitmap& dst) {
  if (src.Empty()) throw std::invalid_argument("AreaResample: empty source");
  if (dst.Format() != PixelFormat::Bgr24) throw std::invalid_argument("AreaResample: dst");
  if (rect.width > kMaxRectSide || rect.height > kMaxRectSide ||
      dst.Width() > kMaxDestinationSide || dst.Height() > kMaxDestinationSide) {
    throw std::invalid_argument("AreaResample: too large");
  }
  if (dst.Empty()) return;
  rect.width = std::max(rect.width, 1);
  rect.height = std::max(rect.height, 1);

  const Axis across = MakeAxis(rect.width, dst.Width());
  const Axis down = MakeAxis(rect.height, dst.Height());
  if (!across.shrink && !down.shrink) {
    RectRows rows(src, rect);
    ResampleBlocks(rows, across, down, dst);
    return;
  }

  const RoundingDivider divide(across.total * down.total);
  const bool lanes = FitsLanes(across, down);
  // Destination rows dy0 .. dy1 - 1, through a row cache and sums of their own.
  auto band = [&](int dy0, int dy1) {
    RectRows rows(src, rect);
    VerticalSum sums(down.shrink ? size_t(rect.width) * 3 : 0);
    for (int dy = dy0; dy < dy1; ++dy) {
      const Tap& tap = down.taps[size_t(dy)];
      if (!down.shrink) {
        HorizontalRow(rows.Get(tap.first), across, divide, dst.Row(dy));
        continue;
      }
      HorizontalStage(sums.Run(rows, tap, down.full), lanes, across, divide, dst.Row(dy));
    }
  };
  // With a megapixel or more to go through (a save of a large frame, a view of a large
  // photo), the lower half of the rows goes to a second core. Rows are independent, so the
  // result is the same byte for byte.
  const uint64_t work =
      uint64_t(rect.width) * uint64_t(rect.height) + uint64_t(dst.Width()) * uint64_t(dst.Height());
  InTwoHalves(dst.Height(), work >= kTwoCoreWork, band);
}

}  // namespace framix::image
