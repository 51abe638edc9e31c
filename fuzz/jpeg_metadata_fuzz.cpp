// libFuzzer target for the readers of what a photo says about itself (JPEG segments, EXIF,
// ICC chunks) and for the EXIF rewrite of a save, at each level of detail. An input that starts as
// a JPEG is read as one; any other is taken as an EXIF block itself, so the fuzzer reaches the IFDs
// directly. Replays saved inputs given as file arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/exif.h"
#include "image/jpeg_metadata.h"

namespace {

using namespace framix::image;

void Check(bool ok) {
  if (!ok) std::abort();
}

void RewriteAndCheck(std::span<const uint8_t> tiff, uint32_t size) {
  for (const auto detail : {ExifDetail::Whole, ExifDetail::WithoutPlaceAndSerials,
                            ExifDetail::OrientationAndResolution}) {
    for (const auto dpi : {std::optional<uint32_t>{}, std::optional<uint32_t>{size % 4001}}) {
      const auto out = RewriteExifForCrop(tiff, {size, size / 3 + 1, dpi, detail});
      if (!out) continue;
      Check(out->size() <= kMaxExifBlock);
      const ExifInfo again = ReadExif(*out);
      Check(again.orientation == Orientation::Normal);
      Check(!again.thumbnail);
      // The rewrite of a rewritten block still parses and says the same.
      const auto twice = RewriteExifForCrop(*out, {size, size / 3 + 1, dpi, detail});
      Check(twice.has_value() && ReadExif(*twice).orientation == Orientation::Normal);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  const uint32_t cropSize = size > 0 ? data[size - 1] * 257u + 1 : 1;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
    const JpegMetadata meta = ReadJpegMetadata(input);
    if (meta.thumbnail) Check(meta.thumbnail->offset + meta.thumbnail->length <= size);
    if (!meta.exif.empty()) {
      Check(meta.exifOffset + meta.exif.size() <= size);
      RewriteAndCheck(meta.exif, cropSize);
    }
    if (!meta.iccProfile.empty()) {
      // Cut into segments and put together again, the profile is what it was.
      const auto segments = IccSegments(meta.iccProfile);
      std::vector<IccChunk> chunks;
      for (const auto& s : segments) chunks.push_back({s[12], s[13], std::span(s).subspan(14)});
      const auto again = AssembleIccProfile(chunks);
      Check(segments.empty() || (again && *again == meta.iccProfile));
      (void)IsRgbProfile(meta.iccProfile);
    }
    return 0;
  }
  const ExifInfo info = ReadExif(input);
  if (info.thumbnail) Check(info.thumbnail->offset + info.thumbnail->length <= size);
  RewriteAndCheck(input, cropSize);
  return 0;
}
