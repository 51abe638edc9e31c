#pragma once

#include <cstdint>
#include <string>

#include "image/bitmap.h"
#include "image/resample.h"
#include "output/crop_metadata.h"

namespace framix::output {

// The largest output a save makes: libjpeg's limit each way, and no more pixels than a
// photo this program opens (a 768 MiB bitmap).
inline constexpr int64_t kMaxOutputSide = 65500;
inline constexpr int64_t kMaxOutputPixels = int64_t{1} << 28;

// Whether an output of width x height pixels can be made: at least one pixel each way,
// within the limits above.
bool OutputSizeFits(int64_t width, int64_t height);

// One save: rect of the full-resolution photo (Bgr24 or grey Pal8) scaled to width x height
// by area averaging, exactly copied when the sizes agree, encoded as a baseline JPEG of the
// given quality, with the photo's metadata made over for the crop (MarkersForCrop), and
// written over path through a temporary beside it (platform::ReplacingFile). The output
// bitmap lives only until the encoder has its rows. Throws std::invalid_argument for a size
// that does not fit, std::bad_alloc, image::JpegEncodeError or platform::FileError (a
// read-only path, a full disk, a missing folder …: its cause says which); path is then as
// it was.
void SaveCroppedPhoto(const image::Bitmap& photo, image::SourceRect rect, int width, int height,
                      int quality, const std::string& path, const CropMetadata& metadata = {});

// The save of rect of the canvas a photo is shown straightened on (turned by degrees about
// its centre, see image::SampleTurned): the frame's pixels sampled from the photo with
// Lanczos-3 at the photo's resolution, then saved as above (scaled by area averaging to
// width x height). Memory: the frame's pixels besides the photo. At 0 degrees, the save
// above.
void SaveStraightenedCrop(const image::Bitmap& photo, double degrees, image::SourceRect rect,
                          int width, int height, int quality, const std::string& path,
                          const CropMetadata& metadata = {});

}  // namespace framix::output
