/*
 * Sizes, moves and frees a Bitmap's pixel buffer. Reset reuses the buffer while it is large
 * enough, and Release gives it back.
 */
#include "image/bitmap.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace framix::image {

void Bitmap::Reset(int width, int height, PixelFormat format) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative bitmap size");
  // A zero side empties both, so 5 x 0 becomes 0 x 0.
  if (width == 0 || height == 0) width = height = 0;
  const size_t stride = StrideFor(width, format);
  const size_t bytes = stride * static_cast<size_t>(height);
  if (bytes > capacity_) {
    // The old buffer is freed before the new allocation, so the two never coexist. If new throws,
    // capacity_ stays 0, matching the null data_.
    data_.reset();
    capacity_ = 0;
    // Not value-initialised: a fresh photo buffer is written completely by the decoder.
    data_.reset(new uint8_t[bytes]);
    capacity_ = bytes;
  }
  width_ = width;
  height_ = height;
  stride_ = stride;
  format_ = format;
  if (format != PixelFormat::Pal8) paletteSize_ = 0;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  data_ = std::move(other.data_);
  capacity_ = std::exchange(other.capacity_, 0);
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  stride_ = std::exchange(other.stride_, 0);
  format_ = other.format_;
  palette_ = other.palette_;
  paletteSize_ = std::exchange(other.paletteSize_, 0);
  return *this;
}

void Bitmap::Release() {
  data_.reset();
  capacity_ = 0;
  width_ = height_ = 0;
  stride_ = 0;
  paletteSize_ = 0;
}

}  // namespace framix::image
