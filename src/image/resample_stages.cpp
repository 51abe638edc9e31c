/*
 * Builds the taps for n source pixels onto m destination pixels, as block picks or as weighted
 * spans.
 */
#include "image/resample_stages.h"

namespace framix::image::resample {

Axis MakeAxis(int n, int m) {
  Axis axis;
  axis.taps.resize(static_cast<size_t>(m));
  const int64_t n64 = n, m64 = m;
  if (n <= m) {
    for (int64_t d = 0; d < m64; ++d) {
      // d takes floor((2d+1)n / 2m), the source pixel under its centre; n=2, m=5 gives 0, 0, 1, 1,
      // 1.
      axis.taps[size_t(d)] = Tap{static_cast<int>((2 * d + 1) * n64 / (2 * m64)), 1, 1, 1};
    }
    return axis;
  }
  axis.shrink = true;
  axis.total = static_cast<uint64_t>(n);
  axis.full = static_cast<uint16_t>(m);
  for (int64_t d = 0; d < m64; ++d) {
    // d covers [d·n, (d+1)·n) in 1/m units; n=5, m=2, d=0 gives first 0, last 2, wFirst 2, wLast
    // 1, middle 2, summing to 5.
    const int64_t start = d * n64, end = start + n64;
    const int64_t first = start / m64, last = (end - 1) / m64;
    axis.taps[size_t(d)] = Tap{static_cast<int>(first), static_cast<int>(last - first + 1),
                               static_cast<uint16_t>((first + 1) * m64 - start),
                               static_cast<uint16_t>(end - last * m64)};
  }
  return axis;
}

}  // namespace framix::image::resample
