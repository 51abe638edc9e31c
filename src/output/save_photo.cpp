#include "output/save_photo.h"

#include <stdexcept>

#include "image/jpeg_encoder.h"
#include "output/replacing_file.h"

namespace framix::output {

bool OutputSizeFits(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxOutputSide && height <= kMaxOutputSide &&
         width * height <= kMaxOutputPixels;
}

void SaveCroppedPhoto(const image::Bitmap& photo, image::SourceRect rect, int width, int height,
                      int quality, const std::string& path, const CropMetadata& metadata) {
  if (!OutputSizeFits(width, height))
    throw std::invalid_argument("SaveCroppedPhoto: no output of this size");
  const image::JpegMarkers markers = MarkersForCrop(metadata, width, height);
  ReplacingFile file(path);
  {
    image::Bitmap out(width, height);
    image::AreaResample(photo, rect, out);
    image::EncodeJpeg(out, quality, file, markers);
  }
  file.Commit();
}

}  // namespace framix::output
