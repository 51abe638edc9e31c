/*
 * Builds JPEG fixtures with libjpeg for the image tests. EncodeJpeg compresses raw pixels under
 * EncodeOptions into a memory buffer. ReferenceDecode decompresses with the slow integer DCT and
 * block smoothing to give expected pixels, and TestPicture generates deterministic pixel data for
 * both. FindMarker locates a marker by scanning bytes, BgrFromRgb converts RGB bytes into a
 * Bitmap, and WritePhoto puts an encoded TestPicture on disk through WriteFile. Errors go through
 * libjpeg's standard error manager, whose handler exits instead of throwing.
 */
#include "image/jpeg_fixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>

namespace framix::image::testing {

std::vector<uint8_t> EncodeJpeg(const EncodeOptions& o, const std::vector<uint8_t>& pixels) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // jpeg_mem_dest allocates the buffer itself; out and outSize are final only after
  // jpeg_finish_compress, and out must then be released with free.
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = JDIMENSION(o.width);
  cinfo.image_height = JDIMENSION(o.height);
  cinfo.input_components = o.components;
  // Any other count, such as 2, gets JCS_UNKNOWN, which is stored without colour conversion.
  cinfo.in_color_space = o.components == 1   ? JCS_GRAYSCALE
                         : o.components == 3 ? JCS_RGB
                         : o.components == 4 ? JCS_CMYK
                                             : JCS_UNKNOWN;
  // Must follow in_color_space, because the stored colour space and default tables are chosen from
  // it; every setting below overrides these defaults.
  jpeg_set_defaults(&cinfo);
  // Choosing CMYK or YCCK makes libjpeg turn the Adobe marker on, so the next line has to come
  // after this one to switch it off.
  if (o.components == 4) jpeg_set_colorspace(&cinfo, o.ycck ? JCS_YCCK : JCS_CMYK);
  if (!o.adobeMarker) cinfo.write_Adobe_marker = FALSE;
  // TRUE limits the quantisation values to 8 bits so the output stays baseline even at low
  // qualities.
  jpeg_set_quality(&cinfo, o.quality, TRUE);
  // Only the first component changes while chroma keeps its default factors, so lumaH 2 with lumaV
  // 1 gives 4:2:2; grey and 4-component encodes keep libjpeg's sampling.
  if (o.components == 3) {
    cinfo.comp_info[0].h_samp_factor = o.lumaH;
    cinfo.comp_info[0].v_samp_factor = o.lumaV;
  }
  // The progression script depends on the component count, so it is built after the colour space
  // is fixed.
  if (o.progressive) jpeg_simple_progression(&cinfo);
  cinfo.restart_interval = unsigned(o.restartMcus);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = size_t(o.width) * size_t(o.components);
  while (cinfo.next_scanline < cinfo.image_height) {
    // pixels must hold stride bytes for each of the height rows; no size check is made.
    JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + stride * cinfo.next_scanline;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<uint8_t> bytes(out, out + outSize);
  std::free(out);
  jpeg_destroy_compress(&cinfo);
  return bytes;
}

std::vector<uint8_t> TestPicture(int width, int height, int components) {
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(components));
  size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c) {
        // A horizontal ramp that is steeper for later components, plus a vertical ramp steeper for
        // earlier ones, plus 40 on alternate 4x4 cells; for width 16, x=15, y=0, c=0 this is
        // (255+0+40)%256 = 39, and max(…,1) avoids dividing by zero at width 1.
        const int v = (x * 255 / std::max(width - 1, 1) * (c + 1) + y * 7 * (3 - c) +
                       ((x / 4 + y / 4) % 2) * 40) %
                      256;
        pixels[i++] = static_cast<uint8_t>(v);
      }
    }
  }
  return pixels;
}

std::vector<uint8_t> ReferenceDecode(const std::vector<uint8_t>& jpeg, bool grayscale) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  // Output parameters may only be set between reading the header and starting decompression, which
  // computes output_width and output_components from them.
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.do_block_smoothing = TRUE;
  jpeg_start_decompress(&cinfo);
  // The stride comes from the output fields, so a grayscale decode gives one byte per pixel.
  const size_t stride = size_t(cinfo.output_width) * size_t(cinfo.output_components);
  std::vector<uint8_t> pixels(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

size_t FindMarker(const std::vector<uint8_t>& jpeg, uint8_t marker) {
  // Stopping one short keeps jpeg[i+1] in range; inputs under 2 bytes return npos, and the first
  // FF pair found wins, even inside segment or entropy data: FF D8 at the start gives 2.
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i + 2;
  }
  return std::string::npos;
}

Bitmap BgrFromRgb(const std::vector<uint8_t>& rgb, int width, int height) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        b.Row(y)[3 * x + c] = rgb[3 * (static_cast<size_t>(y) * width + x) + 2 - c];
  return b;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Through a path built from UTF-8, so names in any script work on Windows too.
  const std::filesystem::path name(std::u8string(path.begin(), path.end()));
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The state is checked once, after the write; a file that failed to open also ends here, because
  // writing to it fails.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WritePhoto(const std::string& path, int width, int height, int components) {
  EncodeOptions options;
  options.width = width;
  options.height = height;
  options.components = components;
  // Apart from size and components, the EncodeOptions defaults apply: quality 95, 2x2 luma
  // sampling, baseline, Adobe marker on.
  WriteFile(path, EncodeJpeg(options, TestPicture(width, height, components)));
}

}  // namespace framix::image::testing
