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
#include "image/resample.h"

namespace framix::image {

// A file this program will not open as a photo, or a decode that failed. The reason says
// what is wrong with the file, in enough detail for a message in the user's language; the
// text (what()) is the same in English, for logs and tests. Library errors read
// "JPEG error #<code>" with libjpeg's message code.
class JpegError : public std::runtime_error {
 public:
  enum class Reason : uint8_t {
    CannotOpen,       // the file cannot be read: gone, no access, held open
    NotJpeg,          // it does not start as a JPEG does
    Empty,            // it holds no byte
    Damaged,          // a JPEG whose header or data libjpeg refuses (Code())
    SampleBits,       // samples of First() bits, not 8
    Coding,           // lossless or hierarchical coding
    HeightAfterData,  // the height given after the image data (a DNL marker)
    SideTooLong,      // more than 65500 pixels one way
    Components,       // First() colour components, in no layout the view shows
    TooManyScans,     // more than kMaxScans scans
    TooManyPixels,    // First() x Second() pixels, beyond the decoder's cap
    OutOfMemory,      // First() x Second() pixels, more than memory allows
    FileTooLarge,     // more bytes than a photo file can have
    Cancelled,        // the decode was given up (SetCancelFlag): nobody waits for its pixels
  };
  // The reasons grouped by what a caller does with them.
  enum class Kind : uint8_t { Library, Unsupported, TooLarge, Cancelled };

  JpegError(Reason reason, const std::string& message, int code = 0, uint64_t first = 0,
            uint64_t second = 0)
      : std::runtime_error(message), reason_(reason), code_(code), first_(first), second_(second) {}
  static JpegError Library(int code);

  Reason GetReason() const { return reason_; }
  Kind GetKind() const;
  // libjpeg's msg_code (J_MESSAGE_CODE) for a damaged file, 0 otherwise.
  int Code() const { return code_; }
  uint64_t First() const { return first_; }
  uint64_t Second() const { return second_; }

 private:
  Reason reason_;
  int code_;
  uint64_t first_, second_;
};

// At most 16384 x 16384 pixels: 768 MiB as a 24-bit bitmap, with room left on a 64-bit
// Windows machine for a progressive file's coefficient buffers.
inline constexpr uint64_t kDefaultMaxPixels = uint64_t{1} << 28;

// A progressive file may hold any number of scans, each a full pass over the image; real
// encoders write about ten.
inline constexpr int kMaxScans = 1000;

// What reading a file and its header found. CheckHeader throws why a file was not taken.
enum class FileRead : uint8_t {
  NoJpeg,   // the file cannot be read or is not a JPEG
  Header,   // a header that parsed (CheckHeader may still refuse it)
  Refused,  // an empty file, a damaged JPEG, one this decoder will not take, or a file too
            // large to read
};

// Decodes one JPEG at full size in two steps, as the photo loader needs them:
//   ReadFile / ReadMemory: take the whole file into memory and parse its header.
//   Decode: the pixels, straight into the bitmap's rows. Colour photos become Bgr24,
//     grayscale ones Pal8 with at most 236 evenly spaced grey levels (one-pass
//     quantiser, Floyd-Steinberg dithering). Throws JpegError; warnings (corrupt data,
//     premature end) do not stop it: the decoder fills what is missing, and
//     DataEndedEarly tells of a file that ended before its picture did.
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

  // Throws the refusals that the file and its header alone decide (no JPEG, an empty or
  // damaged one, unsupported samples, coding or colour layout, too many pixels, a file too
  // large to read), touching no bitmap, so a caller can keep what it shows until a decode
  // really starts. Does nothing for a header that decodes.
  void CheckHeader() const;

  // Whether the last decode reached the end of the file before the end of the picture:
  // the rest of the photo is filled in grey.
  bool DataEndedEarly() const;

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

  // Decodes only the stored pixels of rect (which must lie on the photo) into bitmap, sized
  // rect.width x rect.height, as stored (not turned): every pixel byte for byte what Decode
  // gives there, at a fraction of the cost when rect is small. libjpeg skips the rows above
  // rect and crops the columns beside it, keeping a margin of blocks around it so that the
  // chroma each pixel of rect is upsampled from is that of the whole photo; decoding ends
  // with rect's last row. A grey photo's dithering carries its error across every row from
  // the top, so one is decoded from its first row at its full width (only rect's pixels are
  // kept). Throws as Decode does; on a throw the bitmap is left empty. Call once per
  // ReadFile / ReadMemory.
  void DecodeRegion(Bitmap& bitmap, SourceRect rect);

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
