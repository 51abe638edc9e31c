/*
 * Encodes a Bgr24 bitmap as JPEG with libjpeg and streams the output to a ByteSink through a 64
 * KiB buffer. EncodeJpeg checks the bitmap and builds every marker segment with MarkerSegments
 * before libjpeg is touched, so size errors throw plain std::invalid_argument. It then wires an
 * Encoder's callbacks, which libjpeg reaches through client_data. Compress sets the parameters,
 * writes the markers and feeds the rows. A libjpeg error and a sink refusal both longjmp back to
 * the setjmp in EncodeJpeg, which destroys the compressor and throws JpegEncodeError.
 */
#include "image/jpeg_encoder.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "image/exif.h"
#include "image/jpeg_metadata.h"

namespace framix::image {

namespace {

constexpr size_t kOutputBufferBytes = 64 * 1024;
// Rows per jpeg_write_scanlines call; the last batch is shorter, e.g. a height of 40 gives batches
// of 16, 16 and 8.
constexpr int kRowsPerCall = 16;

// Everything libjpeg touches. Its error handler longjmps back to EncodeJpeg; the frames in
// between are libjpeg's and the callbacks below, none of which owns anything with a
// destructor, so the jump skips no cleanup.
struct Encoder {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errorManager{};
  jpeg_destination_mgr destination{};
  std::jmp_buf jump{};
  ByteSink* sink = nullptr;
  // Set only by Hand, just before it jumps, so the error path reports a failed write rather than a
  // stale libjpeg message code.
  bool sinkRefused = false;
  std::array<JOCTET, kOutputBufferBytes> buffer{};
};

// client_data is set in EncodeJpeg before jpeg_create_compress, so every callback finds its
// Encoder here.
Encoder& EncoderOf(j_compress_ptr cinfo) {
  return *static_cast<Encoder*>(cinfo->client_data);
}

// Replaces libjpeg's default exit, which must not return; msg_code stays in errorManager for
// EncodeJpeg to report.
void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(static_cast<Encoder*>(cinfo->client_data)->jump, 1);
}

// Warnings and trace messages are dropped, so a warning never stops the encoding.
void IgnoreMessage(j_common_ptr, int) {}

void InitDestination(j_compress_ptr cinfo) {
  Encoder& e = EncoderOf(cinfo);
  e.destination.next_output_byte = e.buffer.data();
  e.destination.free_in_buffer = e.buffer.size();
}

// Sends the first bytes of the buffer to the sink; zero bytes makes no call, as when termination
// finds the buffer empty.
void Hand(Encoder& e, size_t bytes) {
  if (bytes == 0) return;
  if (!e.sink->Write(e.buffer.data(), bytes)) {
    e.sinkRefused = true;
    std::longjmp(e.jump, 1);
  }
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  Encoder& e = EncoderOf(cinfo);
  // libjpeg calls this with the whole buffer full, whatever free_in_buffer says.
  Hand(e, e.buffer.size());
  // Restarts the buffer so libjpeg fills it again from the front; returning TRUE tells libjpeg
  // there is no suspension.
  InitDestination(cinfo);
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  Encoder& e = EncoderOf(cinfo);
  // Only the filled part is sent, e.g. 65536 bytes minus 65000 still free gives 536.
  Hand(e, e.buffer.size() - e.destination.free_in_buffer);
}

// The segments to write, made before the library runs.
struct Segments {
  std::optional<uint16_t> dotsPerInch;
  std::vector<JpegSegment> bodies;
};

// The body of the encoder; returns normally or by longjmp from a library error.
void Compress(Encoder& e, const Bitmap& bitmap, int quality, const Segments& segments) {
  jpeg_compress_struct& c = e.cinfo;
  c.dest = &e.destination;
  c.image_width = static_cast<JDIMENSION>(bitmap.Width());
  c.image_height = static_cast<JDIMENSION>(bitmap.Height());
  c.input_components = 3;
  // Lets libjpeg read the rows in place, blue first, 3 bytes a pixel.
  c.in_color_space = JCS_EXT_BGR;
  // Must follow in_color_space, from which libjpeg picks its defaults; the density set below then
  // overrides the default one.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  if (segments.dotsPerInch) {
    // A JFIF unit of 1 means dots per inch.
    c.density_unit = 1;
    c.X_density = c.Y_density = *segments.dotsPerInch;
  }
  jpeg_start_compress(&c, TRUE);
  // libjpeg accepts markers only after jpeg_start_compress and before the first scanline, and
  // places them after its own JFIF marker.
  for (const JpegSegment& s : segments.bodies)
    jpeg_write_marker(&c, s.marker, s.body.data(), static_cast<unsigned>(s.body.size()));
  std::array<JSAMPROW, kRowsPerCall> rows{};
  while (c.next_scanline < c.image_height) {
    const int first = static_cast<int>(c.next_scanline);
    const int count = std::min(kRowsPerCall, bitmap.Height() - first);
    for (int i = 0; i < count; ++i)
      rows[static_cast<size_t>(i)] = const_cast<JSAMPROW>(bitmap.Row(first + i));
    jpeg_write_scanlines(&c, rows.data(), static_cast<JDIMENSION>(count));
  }
  jpeg_finish_compress(&c);
}

}  // namespace

std::vector<JpegSegment> MarkerSegments(const JpegMarkers& markers) {
  std::vector<JpegSegment> out;
  if (!markers.exif.empty()) {
    if (markers.exif.size() > kMaxExifBlock)
      throw std::invalid_argument("EncodeJpeg: an EXIF block too large for its segment");
    // The APP1 body is the "Exif\0\0" name followed by the TIFF block.
    std::vector<uint8_t> body{'E', 'x', 'i', 'f', 0, 0};
    body.insert(body.end(), markers.exif.begin(), markers.exif.end());
    out.push_back({JPEG_APP0 + 1, std::move(body)});
  }
  // IccSegments gives no chunks for an empty profile or one needing more than 255 segments, so
  // such a profile is left out without an error.
  for (auto& chunk : IccSegments(markers.iccProfile))
    out.push_back({JPEG_APP0 + 2, std::move(chunk)});
  for (const JpegSegment& s : markers.more) {
    if (s.body.size() > kMaxSegmentBody)
      throw std::invalid_argument("EncodeJpeg: a marker too large for its segment");
    // Copied as given; only the body size is checked, not the marker.
    out.push_back(s);
  }
  return out;
}

void EncodeJpeg(const Bitmap& bitmap, int quality, ByteSink& sink, const JpegMarkers& markers) {
  if (bitmap.Empty() || bitmap.Format() != PixelFormat::Bgr24 || bitmap.Width() > kMaxJpegSide ||
      bitmap.Height() > kMaxJpegSide)
    throw std::invalid_argument("EncodeJpeg: a Bgr24 bitmap of 1 to 65500 pixels each way");
  // Built before the setjmp, so a std::invalid_argument from here never passes through the longjmp
  // path.
  const Segments segments{markers.dotsPerInch, MarkerSegments(markers)};

  auto e = std::make_unique<Encoder>();  // the buffer is too large for a thread's stack
  e->sink = &sink;
  e->cinfo.err = jpeg_std_error(&e->errorManager);
  e->errorManager.error_exit = ErrorExit;
  e->errorManager.emit_message = IgnoreMessage;
  e->cinfo.client_data = e.get();
  e->destination.init_destination = InitDestination;
  e->destination.empty_output_buffer = EmptyOutputBuffer;
  e->destination.term_destination = TermDestination;

  if (setjmp(e->jump) != 0) {
    // Read before jpeg_destroy_compress, which releases libjpeg's state.
    const int code = e->errorManager.msg_code;
    const bool refused = e->sinkRefused;
    jpeg_destroy_compress(&e->cinfo);
    throw JpegEncodeError(refused ? "The file could not be written"
                                  : "JPEG error #" + std::to_string(code));
  }
  jpeg_create_compress(&e->cinfo);
  // E.g. a quality of 0 becomes 1 and 150 becomes 100.
  Compress(*e, bitmap, std::clamp(quality, 1, 100), segments);
  jpeg_destroy_compress(&e->cinfo);
}

}  // namespace framix::image
