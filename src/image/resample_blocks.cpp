/*
 * Fills the destination by gathering the source pixel each destination pixel's down and across
 * taps name, so every destination pixel copies exactly one source pixel.
 */
#include <cstring>

#include "image/resample_stages.h"

namespace framix::image::resample {

// A gather, and a copy of the row above where source rows repeat.
void ResampleBlocks(RectRows& rows, const Axis& across, const Axis& down, Bitmap& dst) {
  const size_t rowBytes = size_t(dst.Width()) * 3;
  int previous = -1;
  for (int dy = 0; dy < dst.Height(); ++dy) {
    const int r = down.taps[size_t(dy)].first;
    uint8_t* out = dst.Row(dy);
    // Where consecutive destination rows land on the same clamped source row, the row above is
    // copied rather than gathered again.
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
}

}  // namespace framix::image::resample
