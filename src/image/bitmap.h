#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace framix::image {

enum class PixelFormat : uint8_t {
  Bgr24,  // 3 bytes per pixel, blue first: a 24-bit DIB row as is
  Pal8,   // 1 byte per pixel, an index into the palette
};

struct PaletteEntry {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;  // RGBQUAD order
};

// A top-down device-independent bitmap: rows of 4-byte-aligned stride, so a Win32 DIB
// section (negative height) or libjpeg can read and write the pixels in place. The
// pixel buffer is kept across Reset() calls when it is large enough, so reloading a
// big photo does not pay for fresh pages every time.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, PixelFormat format = PixelFormat::Bgr24) {
    Reset(width, height, format);
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  // A bitmap moved from is empty and owns no buffer: a later Reset allocates afresh.
  Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
  Bitmap& operator=(Bitmap&& other) noexcept;

  // Resizes to width x height (0 x 0 empties it). Pixel contents are unspecified
  // afterwards. Throws std::bad_alloc when the buffer cannot be had.
  void Reset(int width, int height, PixelFormat format = PixelFormat::Bgr24);
  void Clear() { Reset(0, 0, format_); }
  // Gives the memory back (Clear keeps it for reuse).
  void Release();

  bool Empty() const { return width_ == 0 || height_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelFormat Format() const { return format_; }
  // The bytes the buffer holds, whatever the size now.
  size_t Capacity() const { return capacity_; }
  int BytesPerPixel() const { return format_ == PixelFormat::Bgr24 ? 3 : 1; }
  size_t Stride() const { return stride_; }
  size_t SizeInBytes() const { return stride_ * static_cast<size_t>(height_); }

  uint8_t* Row(int y) { return data_.get() + stride_ * static_cast<size_t>(y); }
  const uint8_t* Row(int y) const { return data_.get() + stride_ * static_cast<size_t>(y); }
  uint8_t* Data() { return data_.get(); }
  const uint8_t* Data() const { return data_.get(); }

  // Palette of a Pal8 bitmap; PaletteSize() entries are meaningful.
  std::array<PaletteEntry, 256>& Palette() { return palette_; }
  const std::array<PaletteEntry, 256>& Palette() const { return palette_; }
  int PaletteSize() const { return paletteSize_; }
  void SetPaletteSize(int n) { paletteSize_ = n; }

  static size_t StrideFor(int width, PixelFormat format) {
    const size_t bytes = static_cast<size_t>(width) * (format == PixelFormat::Bgr24 ? 3 : 1);
    return (bytes + 3) & ~size_t{3};
  }

 private:
  std::unique_ptr<uint8_t[]> data_;
  size_t capacity_ = 0;
  int width_ = 0;
  int height_ = 0;
  size_t stride_ = 0;
  PixelFormat format_ = PixelFormat::Bgr24;
  std::array<PaletteEntry, 256> palette_{};
  int paletteSize_ = 0;
};

}  // namespace framix::image
