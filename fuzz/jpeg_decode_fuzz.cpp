// libFuzzer target for the photo decoder: header and pixels from one memory buffer, then a
// resample of whatever came out, and the same pixels decoded turned (the orientation taken
// from the input's last byte), which must be the plain ones turned. Replays saved inputs
// given as file arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "image/bitmap.h"
#include "image/jpeg_decoder.h"
#include "image/orientation.h"
#include "image/resample.h"

namespace {

using namespace framix::image;

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format()) return false;
  const size_t bytes = size_t(a.Width()) * a.BytesPerPixel();
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), bytes) != 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JpegDecoder decoder;
  // Small photos only: a large one costs time, not coverage.
  decoder.SetMaxPixels(uint64_t{1} << 20);
  if (decoder.ReadMemory(data, size) == framix::image::FileRead::NoJpeg) return 0;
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

  const auto orientation = static_cast<Orientation>(data[size - 1] % 8 + 1);
  JpegDecoder again;
  again.SetMaxPixels(uint64_t{1} << 20);
  if (again.ReadMemory(data, size) == framix::image::FileRead::NoJpeg) std::abort();
  Bitmap turned, want;
  try {
    again.Decode(turned, {}, orientation);
  } catch (const JpegError&) {
    std::abort();  // the same bytes decoded a moment ago
  }
  OrientBitmap(photo, orientation, want);
  if (!SamePixels(turned, want)) std::abort();
  return 0;
}
