/*
 * Saves a resampled crop as a JPEG. It checks the output size and builds the markers, then
 * resamples into a new bitmap. The encoder writes that bitmap through FileSink straight into a
 * ReplacingFile, which is committed only after encoding succeeds. SaveStraightenedCrop first
 * samples the turned region into its own bitmap, then saves the whole of that bitmap.
 */
#include "output/save_photo.h"

#include <stdexcept>

#include "image/jpeg_encoder.h"
#include "image/turned_resample.h"
#include "platform/replacing_file.h"

namespace framix::output {
namespace {

// The encoder's bytes go straight into the file that replaces the target. platform/ knows
// nothing of images, so the two meet here.
class FileSink final : public image::ByteSink {
 public:
  explicit FileSink(platform::ReplacingFile& file) : file_(file) {}
  bool Write(const uint8_t* data, size_t size) override {
    // Once refused, the sink stays refused and passes no further bytes to the file.
    refused_ = refused_ || !file_.Write(data, size);
    return !refused_;
  }
  bool Refused() const { return refused_; }

 private:
  platform::ReplacingFile& file_;
  bool refused_ = false;
};

}  // namespace

bool OutputSizeFits(int64_t width, int64_t height) {
  // Each side is checked before the product is computed, so the product is only formed for sides
  // up to kMaxOutputSide.
  return width >= 1 && height >= 1 && width <= kMaxOutputSide && height <= kMaxOutputSide &&
         width * height <= kMaxOutputPixels;
}

void SaveCroppedPhoto(const image::Bitmap& photo, image::SourceRect rect, int width, int height,
                      int quality, const std::string& path, const CropMetadata& metadata) {
  if (!OutputSizeFits(width, height))
    throw std::invalid_argument("SaveCroppedPhoto: no output of this size");
  const image::JpegMarkers markers = MarkersForCrop(metadata, width, height);
  // The temporary exists before any pixel work; if anything later throws, the destructor removes
  // it and the target is left untouched.
  platform::ReplacingFile file(path);
  {
    // The bitmap and the sink live in this block, so the pixel buffer is freed before Commit.
    image::Bitmap out(width, height);
    image::AreaResample(photo, rect, out);
    FileSink sink(file);
    try {
      image::EncodeJpeg(out, quality, sink, markers);
    } catch (const image::JpegEncodeError&) {
      // The disk took no more bytes: the file's own error says why (a full disk …).
      if (sink.Refused()) file.Commit();
      // This line is reached only when the disk did not refuse a write, because Commit throws
      // WriteError otherwise; the encoder's own error then propagates, and the temporary is
      // removed.
      throw;
    }
  }
  file.Commit();
}

void SaveStraightenedCrop(const image::Bitmap& photo, double degrees, image::SourceRect rect,
                          int width, int height, int quality, const std::string& path,
                          const CropMetadata& metadata) {
  // A zero angle skips the turned sampling; the rect is still checked by SaveCroppedPhoto.
  if (degrees == 0) {
    SaveCroppedPhoto(photo, rect, width, height, quality, path, metadata);
    return;
  }
  if (!OutputSizeFits(width, height) || rect.width < 1 || rect.height < 1)
    throw std::invalid_argument("SaveStraightenedCrop: no such output");
  image::Bitmap pixels;
  image::SampleTurned(photo, degrees, rect, pixels);
  // The sampled bitmap already holds just the region, so its whole area is resampled to width ×
  // height.
  SaveCroppedPhoto(pixels, {0, 0, pixels.Width(), pixels.Height()}, width, height, quality, path,
                   metadata);
}

}  // namespace framix::output
