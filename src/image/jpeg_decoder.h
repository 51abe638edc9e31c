#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/bitmap.h"
#include "image/orientation.h"

namespace framix::image {

// A failure to turn a file that looked like a JPEG into pixels. Library errors carry
// libjpeg's message code and read "JPEG error #<code>"; the other kinds are refusals of
// this program with a message of their own.
class JpegError : public std::runtime_error {
 public:
  enum class Kind : uint8_t {
    Library,      // a fatal libjpeg error: an empty file, a broken scan ...
    Unsupported,  // 12-bit samples, lossless or hierarchical coding, odd colour layouts
    TooLarge,     // more pixels than kDefaultMaxPixels, a huge file, or memory ran out
    Cancelled,    // the decode was given up (SetCancelFlag): nobody waits for its pixels
  };

  JpegError(Kind kind, int code, const std::string& message)
      : std::runtime_error(message), kind_(kind), code_(code) {}
  static JpegError Library(int code);

  Kind GetKind() const { return kind_; }
  // libjpeg's msg_code (J_MESSAGE_CODE) for Library errors, 0 otherwise.
  int Code() const { return code_; }

 private:
  Kind kind_;
  int code_;
};

// At most 16384 x 16384 pixels: 768 MiB as a 24-bit bitmap, with room left on a 64-bit
// Windows machine for a progressive file's coefficient buffers.
inline constexpr uint64_t kDefaultMaxPixels = uint64_t{1} << 28;

// A progressive file may hold any number of scans, each a full pass over the image; real
// encoders write about ten.
inline constexpr int kMaxScans = 1000;

// What reading a file and its header found.
enum class FileRead : uint8_t {
  NoJpeg,   // the file cannot be opened or is not a JPEG: the caller ignores it
  Header,   // a header that parsed (CheckHeader may still refuse it), or an empty file,
            // whose error only Decode reports
  Refused,  // a JPEG this decoder will not take, or a file too large to read: CheckHeader
            // throws why
};

// Decodes one JPEG at full size in two steps, as the photo loader needs them:
//   ReadFile / ReadMemory: take the whole file into memory and parse its header.
//   Decode: the pixels, straight into the bitmap's rows. Colour photos become Bgr24,
//     grayscale ones Pal8 with at most 236 evenly spaced grey levels (one-pass
//     quantiser, Floyd-Steinberg dithering). Throws JpegError; warnings (corrupt data,
//     premature end) are ignored and the decoder fills what is missing.
// Settings: scale 1/1, accurate integer DCT, block smoothing on, one complete pass.
class JpegDecoder {
 public:
  JpegDecoder();
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  FileRead ReadFile(const std::string& utf8Path);
  FileRead ReadMemory(const uint8_t* data, size_t size);

  // The file as read, for the readers of its other segments.
  std::span<const uint8_t> FileBytes() const { return bytes_; }

  // Header values, as stored; 0 before a header was parsed (and for an empty file).
  int Width() const;
  int Height() const;
  int Components() const;
  // Whether the file holds more than one scan (a progressive one, mostly): libjpeg reads it
  // whole before the first row comes.
  bool MultipleScans() const;

  // Refuse photos of more pixels than this, before any pixel memory is taken.
  void SetMaxPixels(uint64_t maxPixels) { maxPixels_ = maxPixels; }
  // A decode gives up with a Cancelled error soon after the flag turns true (within a row
  // of blocks), from whatever thread sets it. The flag must outlive the decodes.
  void SetCancelFlag(const std::atomic<bool>* cancelled);

  // Throws the refusals that the header alone decides (unsupported samples, coding or
  // colour layout, too many pixels, a file too large to read), touching no bitmap, so a
  // caller can keep what it shows until a decode really starts. Does nothing for a header
  // that decodes, and for an empty file, whose error only the decode reports.
  void CheckHeader() const;

  // Decodes into bitmap, resizing it (its buffer is reused when large enough) and turning
  // the photo by orientation on the way: each batch of decoded rows is written to its
  // upright place, so no second full-size copy is made. On a throw the bitmap is left
  // empty. Call once per ReadFile / ReadMemory.
  // The sink, if any, hears of each batch of finished rows, numbered as stored, with the
  // rows themselves (row i of the batch at rows + i * stride) while they are still in the
  // cache; it must not throw. For a photo stored upright it runs on the calling thread and
  // the rows are the bitmap's own. For a turned one it runs on the thread that turns the
  // rows, after they are in place, and the rows are valid only during the call.
  using RowSink =
      std::function<void(int firstRow, int rowCount, const uint8_t* rows, size_t stride)>;
  void Decode(Bitmap& bitmap, const RowSink& sink = {},
              Orientation orientation = Orientation::Normal);

  struct State;  // libjpeg's objects, opaque here

 private:
  FileRead ParseHeader();

  std::unique_ptr<State> state_;
  std::vector<uint8_t> bytes_;
  uint64_t maxPixels_ = kDefaultMaxPixels;
};

// The DCT scale (numerator M of M/8) that a reduced picture of a width x height photo is
// decoded at to have at least minWidth x minHeight pixels: the smallest M that gives
// them, 8 when only the full size does.
int ReducedScale(int width, int height, int minWidth, int minHeight);

// A picture of the whole photo to show while the full decode runs; Bgr24 (grey and CMYK
// photos too), as stored. A progressive file is decoded at ReducedScale for the size asked,
// in libjpeg's buffered-image mode, and a picture handed out after its first scan and once
// half of it is read, so the picture sharpens as the scans come. A single-scan file gives
// one picture at 1/8, the DC coefficients alone: its reduced decode reads every coefficient
// whatever the scale, and at 1/8 it skips the rest of the work (none when the full size is
// needed). Returns at the file's end, soon after cancelled turns true, or on any error,
// which the full decode reports in its turn. The callee may move the picture away.
void DecodeReduced(std::span<const uint8_t> file, int minWidth, int minHeight,
                   const std::atomic<bool>& cancelled,
                   const std::function<void(Bitmap& picture)>& picture);

}  // namespace framix::image
