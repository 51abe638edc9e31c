// libFuzzer target for the photo decoder: header and pixels from one memory buffer, then a
// resample of whatever came out. Replays saved inputs given as file arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/bitmap.h"
#include "image/jpeg_decoder.h"
#include "image/resample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace framix::image;
  JpegDecoder decoder;
  // Small photos only: a large one costs time, not coverage.
  decoder.SetMaxPixels(uint64_t{1} << 20);
  if (!decoder.ReadMemory(data, size)) return 0;
  const int width = decoder.Width(), height = decoder.Height();
  Bitmap photo;
  try {
    decoder.Decode(photo);
  } catch (const JpegError&) {
    if (!photo.Empty()) std::abort();  // a failed decode leaves no half photo
    return 0;
  }
  if (photo.Width() != width || photo.Height() != height) std::abort();
  if (photo.Format() == PixelFormat::Pal8 &&
      (photo.PaletteSize() < 1 || photo.PaletteSize() > 236)) {
    std::abort();
  }
  // A view: shrinking one way, enlarging the other, with the rect past the edge.
  Bitmap view(7, height < 500 ? 2 * height + 1 : 999);
  AreaResample(photo, {width / 3, -1, width + 2, height}, view);
  return 0;
}
