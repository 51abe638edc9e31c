// libFuzzer target for the index of a photo's coded data and the cut made from it. A cut is
// itself a photo of one baseline scan: indexed again, its MCUs end with the DC values of the
// frame's MCUs in the photo, which checks the DC codes written anew. The last bytes of the
// input choose how many rows are indexed and the frame. Replays saved inputs given as file
// arguments.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/jpeg_scan_index.h"
#include "output/scan_cut.h"

namespace {

using namespace framix;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  const auto layout = image::ReadScanLayout(input);
  if (!layout || size < 8) return 0;
  const uint8_t* choice = data + size - 5;
  const int rows = choice[0] % 4 == 0 ? INT_MAX : 1 + choice[0] % layout->mcusHigh;
  const auto index = image::IndexJpegScan(input, *layout, rows);
  if (!index || index->rows == 0) return 0;
  const auto& l = index->layout;
  const size_t n = l.components.size();
  Check(index->Mcus() == size_t(index->rows) * size_t(l.mcusWide));
  Check(index->dcAfter.size() == index->Mcus() * n);
  for (size_t m = 0; m < index->Mcus(); ++m) Check(index->End(m) >> 3 <= size);

  const int left = choice[1] % l.mcusWide, top = choice[2] % index->rows;
  const int wide = 1 + choice[3] % (l.mcusWide - left), high = 1 + choice[4] % (index->rows - top);
  const image::SourceRect rect{left * l.mcuWidth, top * l.mcuHeight,
                               std::min(wide * l.mcuWidth, l.width - left * l.mcuWidth),
                               std::min(high * l.mcuHeight, l.height - top * l.mcuHeight)};
  const auto cut = output::CutIndexedScan(input, *index, rect, {});
  if (!cut) return 0;
  const auto cutLayout = image::ReadScanLayout(*cut);
  Check(cutLayout.has_value());
  const auto again = image::IndexJpegScan(*cut, *cutLayout);
  Check(again.has_value() && again->rows == high && again->layout.mcusWide == wide);
  for (int y = 0; y < high; ++y)
    for (int x = 0; x < wide; ++x)
      for (size_t c = 0; c < n; ++c)
        Check(again->dcAfter[(size_t(y) * size_t(wide) + size_t(x)) * n + c] ==
              index->dcAfter[((size_t(top + y)) * size_t(l.mcusWide) + size_t(left + x)) * n + c]);
  return 0;
}
