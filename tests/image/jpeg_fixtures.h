#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/bitmap.h"
#include "image/jpeg_encoder.h"

// JPEG fixtures encoded on the fly with libjpeg.
namespace framix::image::testing {

struct EncodeOptions {
  int width = 16, height = 16;
  int components = 3;  // 1 grayscale, 3 RGB, 4 CMYK, 2 an unknown layout
  bool ycck = false;   // with components 4: store as YCCK
  bool adobeMarker = true;
  bool progressive = false;
  int quality = 95;
  int restartMcus = 0;  // a restart marker after every this many MCUs; 0: none
  // The first component's sampling factors (2 x 2 is libjpeg's 4:2:0).
  int lumaH = 2, lumaV = 2;
};

// pixels: width * height * components bytes, rows top down (RGB order for 3).
std::vector<uint8_t> EncodeJpeg(const EncodeOptions& options, const std::vector<uint8_t>& pixels);

// A smooth test picture with some detail, width * height * components bytes.
std::vector<uint8_t> TestPicture(int width, int height, int components);

// Decodes with plain libjpeg to RGB (or gray), with the given block smoothing: the
// expected pixels of a colour decode.
std::vector<uint8_t> ReferenceDecode(const std::vector<uint8_t>& jpeg, bool grayscale);

// Offset of the first byte after the marker FF <marker>, or npos.
size_t FindMarker(const std::vector<uint8_t>& jpeg, uint8_t marker);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Keeps what an encoder writes; refuses once it would hold more than refuseAfter bytes.
struct MemorySink : ByteSink {
  std::vector<uint8_t> bytes;
  size_t refuseAfter = SIZE_MAX;
  int writes = 0;
  bool Write(const uint8_t* data, size_t size) override {
    ++writes;
    if (bytes.size() + size > refuseAfter) return false;
    bytes.insert(bytes.end(), data, data + size);
    return true;
  }
};

// The Bgr24 bitmap of width * height RGB pixels (rows top down).
Bitmap BgrFromRgb(const std::vector<uint8_t>& rgb, int width, int height);

// A width x height photo of TestPicture, colour (3 components) or grey (1), written to path.
void WritePhoto(const std::string& path, int width, int height, int components = 3);

}  // namespace framix::image::testing
