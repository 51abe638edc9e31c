#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/jpeg_encoder.h"
#include "image/jpeg_scan_index.h"
#include "image/resample.h"

namespace framix::output {

// The JPEG file of rect, cut out of the indexed photo's coded data as it stands: each MCU
// row of the frame is copied bit for bit, and only the DC codes of the first blocks after
// a cut (a row's first MCU, and one that began a restart interval) are written anew, for
// the predictor the crop gives them. The crop has the photo's tables, no restart markers,
// a JFIF segment as libjpeg writes one for the photo, and segments after it.
//
// rect's corner lies on the MCU grid and the index reaches its last row; the file is the
// one indexed, byte for byte. None when it is not so, or when a new DC difference has no
// code in the photo's table; the caller then cuts the photo another way.
std::optional<std::vector<uint8_t>> CutIndexedScan(std::span<const uint8_t> file,
                                                   const image::JpegScanIndex& index,
                                                   const image::SourceRect& rect,
                                                   const std::vector<image::JpegSegment>& segments);

}  // namespace framix::output
