#include "image/jpeg_decoder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <optional>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "image/row_pipeline.h"
#include "platform/file_bytes.h"

namespace framix::image {

JpegError JpegError::Library(int code) {
  return JpegError(Reason::Damaged, "JPEG error #" + std::to_string(code), code);
}

JpegError::Kind JpegError::GetKind() const {
  switch (reason_) {
    case Reason::CannotOpen:
    case Reason::NotJpeg:
    case Reason::Empty:
    case Reason::Damaged:
      return Kind::Library;
    case Reason::SampleBits:
    case Reason::Coding:
    case Reason::HeightAfterData:
    case Reason::SideTooLong:
    case Reason::Components:
    case Reason::TooManyScans:
      return Kind::Unsupported;
    case Reason::TooManyPixels:
    case Reason::OutOfMemory:
    case Reason::FileTooLarge:
      return Kind::TooLarge;
    case Reason::Cancelled:
      break;
  }
  return Kind::Cancelled;
}

namespace {

using Reason = JpegError::Reason;

JpegError Unsupported(Reason reason, const std::string& what, uint64_t first = 0) {
  return JpegError(reason, "Unsupported JPEG: " + what, 0, first);
}

JpegError TooManyPixels(uint64_t width, uint64_t height, uint64_t maxPixels) {
  return JpegError(Reason::TooManyPixels,
                   "The photo is too large to open: " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels (at most " +
                       std::to_string(maxPixels / 1000000) + " megapixels)",
                   0, width, height);
}

JpegError OutOfMemory(uint64_t width, uint64_t height) {
  return JpegError(Reason::OutOfMemory,
                   "Not enough memory to open the photo: " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels",
                   0, width, height);
}

enum class HeaderState : uint8_t { None, Parsed, Refused, Used };

}  // namespace

// Everything libjpeg touches. The error handler longjmps back to Guarded(); the frames in
// between are libjpeg's and the bodies below, none of which owns anything with a
// destructor, so the jump skips no cleanup.
struct JpegDecoder::State {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errorManager{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump{};
  const std::atomic<bool>* cancelled = nullptr;
  bool wasCancelled = false;
  bool tooManyScans = false;
  bool dataEndedEarly = false;
  bool created = false;
  HeaderState header = HeaderState::None;
  JpegError refusal{Reason::NotJpeg, ""};

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

namespace {

using State = JpegDecoder::State;

void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(static_cast<State*>(cinfo->client_data)->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

// Warnings do not stop a decode; the one that tells of a file that ends before its picture
// is kept, for the user to hear of it.
void NoteMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
    static_cast<State*>(cinfo->client_data)->dataEndedEarly = true;
}

// libjpeg calls this for every row of blocks it reads or writes, and before each call
// that hands out rows.
void CheckScanCount(j_common_ptr cinfo) {
  auto* state = static_cast<State*>(cinfo->client_data);
  if (state->cancelled && state->cancelled->load(std::memory_order_relaxed)) {
    state->wasCancelled = true;
    std::longjmp(state->jump, 1);
  }
  if (state->cinfo.input_scan_number > kMaxScans) {
    state->tooManyScans = true;
    std::longjmp(state->jump, 1);
  }
}

JpegError Cancelled() {
  return JpegError(Reason::Cancelled, "The decode was cancelled");
}

// Runs body(state, arg) and reports whether libjpeg raised a fatal error inside it.
template <typename Arg>
bool Guarded(State& state, void (*body)(State&, Arg*), Arg* arg) {
  if (setjmp(state.jump) != 0) return false;
  body(state, arg);
  return true;
}

void CreateBody(State& s, void*) {
  jpeg_create_decompress(&s.cinfo);
  s.created = true;
}

// Sets up the decompressor: a fatal error jumps back to Guarded(), warnings go to emit, and
// the progress monitor looks at the cancel and the number of scans. False when libjpeg had
// no memory for it.
bool Create(State& s, void (*emit)(j_common_ptr, int)) {
  s.cinfo.err = jpeg_std_error(&s.errorManager);
  s.errorManager.error_exit = ErrorExit;
  s.errorManager.emit_message = emit;
  s.cinfo.client_data = &s;
  if (!Guarded<void>(s, CreateBody, nullptr)) return false;
  s.progress.progress_monitor = CheckScanCount;
  s.cinfo.progress = &s.progress;
  return true;
}

struct HeaderArgs {
  const uint8_t* data;
  size_t size;
};

void ParseHeaderBody(State& s, HeaderArgs* args) {
  jpeg_mem_src(&s.cinfo, args->data, static_cast<unsigned long>(args->size));
  jpeg_read_header(&s.cinfo, TRUE);
}

enum class Layout : uint8_t { Gray, Colour, Cmyk };

// How a colour space is decoded; none for layouts the photo view cannot show.
std::optional<Layout> LayoutOf(const jpeg_decompress_struct* cinfo) {
  switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
      return Layout::Gray;
    case JCS_YCbCr:
    case JCS_RGB:
      return Layout::Colour;
    case JCS_CMYK:
    case JCS_YCCK:
      return Layout::Cmyk;
    default:
      return std::nullopt;
  }
}

constexpr int kBatch = 16;

// A photo not stored upright is decoded kTurnRows rows at a time into one of two buffers,
// while a second thread turns the other one into the bitmap (and hands it to the sink):
// each upright row then gets whole cache lines per batch, and turning costs the decode no
// time. Row r of the photo lies in buffer (r / kTurnRows) % 2.
constexpr int kTurnRows = 64;

struct TurnBuffers {
  std::array<std::unique_ptr<uint8_t[]>, 2> rows;
  size_t stride = 0;
  uint8_t* Row(int r) const {
    return rows[size_t(r / kTurnRows % 2)].get() + stride * size_t(r % kTurnRows);
  }
};

struct DecodeArgs {
  Bitmap* bitmap;
  Layout layout;
  uint8_t* cmykRows;  // kBatch rows of width * 4 bytes, for Layout::Cmyk
  // For a photo not stored upright: the buffers, and the thread that turns them.
  const TurnBuffers* turn;
  RowPipeline* turner;
  const JpegDecoder::RowSink* sink;
};

inline uint8_t MulDiv255(unsigned a, unsigned b) {
  return static_cast<uint8_t>((a * b + 127) / 255);
}

// Adobe's applications store CMYK inverted (0 = full ink), and say so with their APP14
// marker; other writers store ink amounts.
void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    bgr[0] = MulDiv255(y, k);
    bgr[1] = MulDiv255(m, k);
    bgr[2] = MulDiv255(c, k);
  }
}

void SetGreyPalette(j_decompress_ptr cinfo, Bitmap& bitmap) {
  const int colours = std::min(cinfo->actual_number_of_colors, 256);
  for (int i = 0; i < colours; ++i) {
    const uint8_t v = cinfo->colormap[0][i];
    bitmap.Palette()[static_cast<size_t>(i)] = PaletteEntry{v, v, v, 0};
  }
  bitmap.SetPaletteSize(colours);
}

// Reads the output pass's rows from the one it stands at, kBatch at a time or as many as
// limit(first, count) allows, into the rows rowOf(r) names; CMYK rows are read into cmykRows
// (kBatch rows of width * 4 bytes) and converted into them. after(first, got) runs once a
// batch is in.
template <typename RowOf, typename Limit, typename After>
void ReadRows(j_decompress_ptr cinfo, Layout layout, uint8_t* cmykRows, RowOf rowOf, Limit limit,
              After after) {
  const int width = static_cast<int>(cinfo->output_width);
  const int height = static_cast<int>(cinfo->output_height);
  const size_t cmykStride = static_cast<size_t>(width) * 4;
  while (cinfo->output_scanline < cinfo->output_height) {
    const int first = static_cast<int>(cinfo->output_scanline);
    const int count = limit(first, std::min(kBatch, height - first));
    JSAMPROW rows[kBatch];
    for (int i = 0; i < count; ++i)
      rows[i] = layout == Layout::Cmyk ? cmykRows + cmykStride * size_t(i) : rowOf(first + i);
    const int got = static_cast<int>(jpeg_read_scanlines(cinfo, rows, JDIMENSION(count)));
    if (layout == Layout::Cmyk) {
      for (int i = 0; i < got; ++i)
        CmykToBgr(rows[i], rowOf(first + i), width, cinfo->saw_Adobe_marker);
    }
    after(first, got);
    // The memory source never suspends; guard against a library that would anyway.
    if (got == 0) ERREXIT(cinfo, JERR_INPUT_EOF);
  }
}

void StartBody(State& s, void*) {
  jpeg_start_decompress(&s.cinfo);
}

void DecodeBody(State& s, DecodeArgs* args) {
  j_decompress_ptr cinfo = &s.cinfo;
  Bitmap& bitmap = *args->bitmap;
  if (args->layout == Layout::Gray) SetGreyPalette(cinfo, bitmap);
  const int height = static_cast<int>(cinfo->output_height);
  // Where decoded (and converted) row r goes: the bitmap, or a buffer to be turned.
  auto storedRow = [&](int r) { return args->turn ? args->turn->Row(r) : bitmap.Row(r); };
  auto limit = [&](int first, int count) {
    if (!args->turn) return count;
    // A buffer is filled whole before it is handed over, once the rows it held before have
    // been turned.
    if (first % kTurnRows == 0 && first >= 2 * kTurnRows)
      args->turner->WaitConsumed(first - kTurnRows);
    return std::min(count, kTurnRows - first % kTurnRows);
  };
  auto after = [&](int first, int got) {
    const int end = first + got;
    if (args->turn) {
      if (end % kTurnRows == 0 || end == height) args->turner->Publish(end);
    } else if (got > 0 && *args->sink) {
      (*args->sink)(first, got, bitmap.Row(first), bitmap.Stride());
    }
  };
  ReadRows(cinfo, args->layout, args->cmykRows, storedRow, limit, after);
  if (args->turner) args->turner->Finish();
  jpeg_abort_decompress(cinfo);
}

// The decode's settings: full size, accurate integer DCT, block smoothing, one pass; grey
// quantised to 236 levels with Floyd-Steinberg dithering, colour as BGR, CMYK as it is.
void SetDecodeParameters(State& s, Layout layout, uint64_t maxPixels) {
  j_decompress_ptr cinfo = &s.cinfo;
  // libjpeg's own buffers: a progressive or multi-scan file keeps every coefficient of the
  // image, 2 bytes per sample. Enough for three full-resolution components at the pixel
  // cap; a file that would need more (a huge CMYK one) fails instead of taking gigabytes.
  const uint64_t libraryBytes = std::min<uint64_t>(6 * maxPixels + (uint64_t{64} << 20), LONG_MAX);
  cinfo->mem->max_memory_to_use = static_cast<long>(libraryBytes);
  cinfo->scale_num = cinfo->scale_denom = 1;
  cinfo->dct_method = JDCT_ISLOW;
  cinfo->do_block_smoothing = TRUE;
  cinfo->buffered_image = FALSE;
  cinfo->quantize_colors = FALSE;
  switch (layout) {
    case Layout::Gray:
      cinfo->out_color_space = JCS_GRAYSCALE;
      cinfo->quantize_colors = TRUE;
      cinfo->desired_number_of_colors = 236;
      cinfo->two_pass_quantize = FALSE;
      cinfo->dither_mode = JDITHER_FS;
      break;
    case Layout::Colour:
      cinfo->out_color_space = JCS_EXT_BGR;
      break;
    case Layout::Cmyk:
      cinfo->out_color_space = JCS_CMYK;
      break;
  }
}

// Why a decode failed, with the bitmap emptied and libjpeg's image memory given back.
JpegError FailedDecode(State& s, Bitmap& bitmap, uint64_t width, uint64_t height) {
  bitmap.Clear();
  JpegError error = [&]() -> JpegError {
    if (s.wasCancelled) return Cancelled();
    if (s.tooManyScans) {
      return Unsupported(Reason::TooManyScans, "more than " + std::to_string(kMaxScans) + " scans");
    }
    if (s.errorManager.msg_code == JERR_OUT_OF_MEMORY ||
        s.errorManager.msg_code == JERR_NO_BACKING_STORE) {
      return OutOfMemory(width, height);
    }
    return JpegError::Library(s.errorManager.msg_code);
  }();
  // libjpeg's image memory goes here, on the thread that decoded: a progressive photo's
  // coefficients are tens of megabytes, and a decode given up is often left by a thread
  // that has a new photo to show.
  jpeg_abort_decompress(&s.cinfo);
  return error;
}

// A region's decode. The scratch rows take what libjpeg hands out (the cropped width, with
// the margin); rect's pixels go on into the bitmap.
struct RegionArgs {
  Bitmap* bitmap;
  Layout layout;
  SourceRect rect;
  uint8_t* scratch;  // kBatch rows of scratchStride bytes
  size_t scratchStride;
  int firstColumn;  // the photo column scratch starts at
};

// Crops the columns and skips the rows libjpeg need not decode for rect, keeping a margin of
// one iMCU beside it and two above (fancy upsampling reads the chroma of the neighbouring
// samples, and block smoothing the coefficients of neighbouring blocks). A grey photo is
// decoded whole from the top: its dithering runs over every pixel before.
struct CropArgs {
  Layout layout;
  SourceRect rect;
  JDIMENSION firstColumn = 0, width = 0;
};

void CropBody(State& s, CropArgs* a) {
  j_decompress_ptr cinfo = &s.cinfo;
  a->firstColumn = 0;
  a->width = cinfo->output_width;
  if (a->layout == Layout::Gray) return;
  const int blockWidth = cinfo->max_h_samp_factor * DCTSIZE;
  const int blockHeight = cinfo->max_v_samp_factor * DCTSIZE;
  const int left = std::max(0, a->rect.x - blockWidth);
  const int right = std::min(int(cinfo->output_width), a->rect.x + a->rect.width + blockWidth);
  JDIMENSION first = JDIMENSION(left), width = JDIMENSION(right - left);
  if (first > 0 || width < cinfo->output_width) jpeg_crop_scanline(cinfo, &first, &width);
  a->firstColumn = first;
  a->width = width;
  const int skip = std::max(0, a->rect.y - 2 * blockHeight) / blockHeight * blockHeight;
  if (skip > 0) jpeg_skip_scanlines(cinfo, JDIMENSION(skip));
}

void RegionBody(State& s, RegionArgs* a) {
  j_decompress_ptr cinfo = &s.cinfo;
  Bitmap& bitmap = *a->bitmap;
  if (a->layout == Layout::Gray) SetGreyPalette(cinfo, bitmap);
  const SourceRect& rect = a->rect;
  const int bytesPerPixel = a->layout == Layout::Cmyk ? 4 : bitmap.BytesPerPixel();
  const size_t offset = size_t(rect.x - a->firstColumn) * size_t(bytesPerPixel);
  const int end = rect.y + rect.height;
  while (int(cinfo->output_scanline) < end) {
    const int first = static_cast<int>(cinfo->output_scanline);
    const int count = std::min(kBatch, end - first);
    JSAMPROW rows[kBatch];
    for (int i = 0; i < count; ++i) rows[i] = a->scratch + a->scratchStride * size_t(i);
    const int got = static_cast<int>(jpeg_read_scanlines(cinfo, rows, JDIMENSION(count)));
    for (int i = 0; i < got; ++i) {
      const int y = first + i - rect.y;
      if (y < 0) continue;
      if (a->layout == Layout::Cmyk) {
        CmykToBgr(rows[i] + offset, bitmap.Row(y), rect.width, cinfo->saw_Adobe_marker);
      } else {
        std::copy_n(rows[i] + offset, size_t(rect.width) * size_t(bytesPerPixel), bitmap.Row(y));
      }
    }
    if (got == 0) ERREXIT(cinfo, JERR_INPUT_EOF);
  }
  jpeg_abort_decompress(cinfo);
}

}  // namespace

JpegDecoder::JpegDecoder() : state_(std::make_unique<State>()) {
  if (!Create(*state_, NoteMessage)) throw std::bad_alloc();
}

JpegDecoder::~JpegDecoder() = default;

FileRead JpegDecoder::ReadFile(const std::string& utf8Path) {
  state_->header = HeaderState::None;
  using platform::ReadFileResult;
  switch (platform::ReadWholeFile(utf8Path, bytes_)) {
    case ReadFileResult::Missing:
    case ReadFileResult::CannotOpen:
      bytes_.clear();
      state_->header = HeaderState::Refused;
      state_->refusal = JpegError(Reason::CannotOpen, "The file cannot be read");
      return FileRead::NoJpeg;
    case ReadFileResult::TooLarge:
      state_->header = HeaderState::Refused;
      state_->refusal = JpegError(Reason::FileTooLarge, "The file is too large to open");
      return FileRead::Refused;
    case ReadFileResult::Ok:
      break;
  }
  return ParseHeader();
}

FileRead JpegDecoder::ReadMemory(const uint8_t* data, size_t size) {
  bytes_.assign(data, data + size);
  return ParseHeader();
}

void JpegDecoder::SetCancelFlag(const std::atomic<bool>* cancelled) {
  state_->cancelled = cancelled;
}

FileRead JpegDecoder::ParseHeader() {
  State& s = *state_;
  jpeg_abort_decompress(&s.cinfo);
  s.tooManyScans = false;
  s.wasCancelled = false;
  s.header = HeaderState::Refused;
  if (bytes_.empty()) {
    s.refusal = JpegError(Reason::Empty, "The file is empty");
    return FileRead::Refused;
  }
  HeaderArgs args{bytes_.data(), bytes_.size()};
  if (Guarded(s, ParseHeaderBody, &args)) {
    s.header = HeaderState::Parsed;
    return FileRead::Header;
  }
  const int code = s.errorManager.msg_code;
  switch (code) {
    case JERR_BAD_PRECISION: {
      const int bits = s.errorManager.msg_parm.i[0];
      s.refusal =
          Unsupported(Reason::SampleBits,
                      std::to_string(bits) + "-bit samples (only 8-bit photos can be opened)",
                      static_cast<uint64_t>(std::max(bits, 0)));
      return FileRead::Refused;
    }
    case JERR_SOF_UNSUPPORTED:
    case JERR_ARITH_NOTIMPL:
    case JERR_NOTIMPL:
      s.refusal = Unsupported(Reason::Coding, "lossless or hierarchical coding");
      return FileRead::Refused;
    case JERR_EMPTY_IMAGE:
      s.refusal = Unsupported(Reason::HeightAfterData,
                              "the height is given after the image data (DNL marker)");
      return FileRead::Refused;
    case JERR_IMAGE_TOO_BIG:
      s.refusal = Unsupported(Reason::SideTooLong, "more than 65500 pixels in one direction");
      return FileRead::Refused;
    case JERR_OUT_OF_MEMORY:
      s.refusal = OutOfMemory(s.cinfo.image_width, s.cinfo.image_height);
      return FileRead::Refused;
    default:
      break;
  }
  // A file that starts as a JPEG does (its start-of-image marker) is one, damaged; any other
  // is no JPEG at all.
  if (bytes_.size() >= 2 && bytes_[0] == 0xFF && bytes_[1] == 0xD8) {
    s.refusal = JpegError::Library(code);
    return FileRead::Refused;
  }
  s.refusal = JpegError(Reason::NotJpeg, "The file is not a JPEG");
  return FileRead::NoJpeg;
}

int JpegDecoder::Width() const {
  return state_->header == HeaderState::Parsed ? int(state_->cinfo.image_width) : 0;
}

int JpegDecoder::Height() const {
  return state_->header == HeaderState::Parsed ? int(state_->cinfo.image_height) : 0;
}

int JpegDecoder::Components() const {
  return state_->header == HeaderState::Parsed ? state_->cinfo.num_components : 0;
}

bool JpegDecoder::DataEndedEarly() const {
  return state_->dataEndedEarly;
}

bool JpegDecoder::MultipleScans() const {
  return state_->header == HeaderState::Parsed && jpeg_has_multiple_scans(&state_->cinfo);
}

void JpegDecoder::CheckHeader() const {
  const State& s = *state_;
  if (s.header == HeaderState::Refused) throw s.refusal;
  if (s.header != HeaderState::Parsed) return;
  const jpeg_decompress_struct& cinfo = s.cinfo;
  if (!LayoutOf(&cinfo)) {
    throw Unsupported(Reason::Components,
                      std::to_string(cinfo.num_components) + " colour components",
                      static_cast<uint64_t>(cinfo.num_components));
  }
  const uint64_t width = cinfo.image_width, height = cinfo.image_height;
  if (width * height > maxPixels_) throw TooManyPixels(width, height, maxPixels_);
}

void JpegDecoder::Decode(Bitmap& bitmap, const RowSink& sink, Orientation orientation) {
  State& s = *state_;
  bitmap.Clear();
  CheckHeader();
  const HeaderState header = s.header;
  s.header = HeaderState::Used;
  switch (header) {
    case HeaderState::None:
    case HeaderState::Used:
    case HeaderState::Refused:  // CheckHeader has thrown the refusal
      throw std::logic_error("JpegDecoder::Decode without a header to decode");
    case HeaderState::Parsed:
      break;
  }

  j_decompress_ptr cinfo = &s.cinfo;
  const Layout layout = *LayoutOf(cinfo);
  const uint64_t width = cinfo->image_width, height = cinfo->image_height;

  SetDecodeParameters(s, layout, maxPixels_);
  // Started before the bitmap is allocated: a progressive file is read completely here,
  // and a refusal of libjpeg's memory limit comes before our big allocation.
  auto fail = [&]() -> JpegError { return FailedDecode(s, bitmap, width, height); };
  s.dataEndedEarly = false;
  if (!Guarded<void>(s, StartBody, nullptr)) throw fail();

  const PixelFormat format = layout == Layout::Gray ? PixelFormat::Pal8 : PixelFormat::Bgr24;
  const bool turned = orientation != Orientation::Normal;
  std::unique_ptr<uint8_t[]> cmykRows;
  TurnBuffers turn;
  std::optional<UprightWriter> upright;
  try {
    if (SwapsAxes(orientation)) {
      bitmap.Reset(int(height), int(width), format);
    } else {
      bitmap.Reset(int(width), int(height), format);
    }
    if (layout == Layout::Cmyk) cmykRows.reset(new uint8_t[width * 4 * kBatch]);
    if (turned) {
      turn.stride = Bitmap::StrideFor(int(width), format);
      for (auto& rows : turn.rows) rows.reset(new uint8_t[turn.stride * kTurnRows]);
      upright.emplace(bitmap, orientation, int(width), int(height));
    }
  } catch (const std::bad_alloc&) {
    bitmap.Clear();
    throw OutOfMemory(width, height);
  }

  // The rows handed over lie in one buffer at a time: a buffer is published only when full
  // (or the photo ends), so no stretch the thread takes crosses two.
  auto turnRows = [&](int first, int count) {
    for (int r = first; r < first + count; r += kTurnRows) {
      const int n = std::min(kTurnRows, first + count - r);
      upright->Place(r, n, turn.Row(r), turn.stride);
      if (sink) sink(r, n, turn.Row(r), turn.stride);
    }
  };
  std::optional<RowPipeline> turner;  // joined before the buffers and the bitmap go
  if (turned) turner.emplace(turnRows);
  DecodeArgs args{
      &bitmap, layout, cmykRows.get(), turned ? &turn : nullptr, turner ? &*turner : nullptr,
      &sink};
  if (!Guarded(s, DecodeBody, &args)) {
    if (turner) turner->Finish();
    throw fail();
  }
}

void JpegDecoder::DecodeRegion(Bitmap& bitmap, SourceRect rect) {
  State& s = *state_;
  bitmap.Clear();
  CheckHeader();
  if (s.header != HeaderState::Parsed)
    throw std::logic_error("JpegDecoder::DecodeRegion without a header to decode");
  j_decompress_ptr cinfo = &s.cinfo;
  const uint64_t width = cinfo->image_width, height = cinfo->image_height;
  if (rect.x < 0 || rect.y < 0 || rect.width < 1 || rect.height < 1 ||
      uint64_t(rect.x) + uint64_t(rect.width) > width ||
      uint64_t(rect.y) + uint64_t(rect.height) > height)
    throw std::invalid_argument("JpegDecoder::DecodeRegion: the rectangle is not on the photo");
  s.header = HeaderState::Used;
  const Layout layout = *LayoutOf(cinfo);
  SetDecodeParameters(s, layout, maxPixels_);
  auto fail = [&]() -> JpegError { return FailedDecode(s, bitmap, width, height); };
  s.dataEndedEarly = false;
  if (!Guarded<void>(s, StartBody, nullptr)) throw fail();
  CropArgs crop{layout, rect};
  if (!Guarded(s, CropBody, &crop)) throw fail();

  const PixelFormat format = layout == Layout::Gray ? PixelFormat::Pal8 : PixelFormat::Bgr24;
  const size_t scratchStride = size_t(crop.width) * size_t(layout == Layout::Cmyk   ? 4
                                                           : layout == Layout::Gray ? 1
                                                                                    : 3);
  std::unique_ptr<uint8_t[]> scratch;
  try {
    bitmap.Reset(rect.width, rect.height, format);
    scratch.reset(new uint8_t[scratchStride * kBatch]);
  } catch (const std::bad_alloc&) {
    bitmap.Clear();
    jpeg_abort_decompress(cinfo);
    throw OutOfMemory(width, height);
  }
  RegionArgs args{&bitmap, layout, rect, scratch.get(), scratchStride, int(crop.firstColumn)};
  if (!Guarded(s, RegionBody, &args)) throw fail();
}

int ReducedScale(int width, int height, int minWidth, int minHeight) {
  for (int m = 1; m < 8; ++m) {
    // libjpeg rounds a scaled size up.
    if ((int64_t{width} * m + 7) / 8 >= minWidth && (int64_t{height} * m + 7) / 8 >= minHeight)
      return m;
  }
  return 8;
}

namespace {

struct ReducedArgs {
  Layout layout;
  Bitmap* picture;
  uint8_t* cmykRows;  // kBatch rows of width * 4 bytes, for Layout::Cmyk
  int width, height;
  size_t fileSize;
  const std::function<void(Bitmap&)>* handOut;
};

// A progressive file's pictures: after its first scan, and once half of it is read. Each
// costs an output pass and the reading of the scans before it, work the full decode on the
// other core does again, so a few pictures are worth more than one per scan: the photo
// itself is soon there.
constexpr int kProgressivePictures = 2;

void CalcDimensionsBody(State& s, void*) {
  jpeg_calc_output_dimensions(&s.cinfo);
}

// One output pass into the picture.
void ReadPass(j_decompress_ptr cinfo, ReducedArgs* a) {
  Bitmap& bitmap = *a->picture;
  // The last pass's picture was taken: a new one (bad_alloc goes up through our frames only).
  if (bitmap.Empty()) bitmap.Reset(a->width, a->height);
  ReadRows(
      cinfo, a->layout, a->cmykRows, [&](int r) { return bitmap.Row(r); },
      [](int, int count) { return count; }, [](int, int) {});
}

void ReducedBody(State& s, ReducedArgs* a) {
  j_decompress_ptr cinfo = &s.cinfo;
  jpeg_start_decompress(cinfo);
  if (!cinfo->buffered_image) {
    ReadPass(cinfo, a);
    (*a->handOut)(*a->picture);
  } else {
    // A pass shows everything read up to the end of its scan; reading its rows pulls the scan
    // in, and finishing the pass reads on to the next scan. Scans not shown are only read.
    int pictures = 0;
    while (!jpeg_input_complete(cinfo) && pictures < kProgressivePictures) {
      const size_t read = a->fileSize - cinfo->src->bytes_in_buffer;
      if (pictures == 0 || read >= a->fileSize / 2) {
        jpeg_start_output(cinfo, cinfo->input_scan_number);
        ReadPass(cinfo, a);
        jpeg_finish_output(cinfo);
        (*a->handOut)(*a->picture);
        ++pictures;
        continue;
      }
      // Reading on calls no progress monitor: the cancel is looked at here.
      int status;
      do {
        if (s.cancelled && s.cancelled->load(std::memory_order_relaxed)) return;
        status = jpeg_consume_input(cinfo);
      } while (status == JPEG_ROW_COMPLETED || status == JPEG_SCAN_COMPLETED);
      if (status == JPEG_SUSPENDED) break;
    }
  }
  jpeg_abort_decompress(cinfo);
}

}  // namespace

void DecodeReduced(std::span<const uint8_t> file, int minWidth, int minHeight,
                   const std::atomic<bool>& cancelled,
                   const std::function<void(Bitmap& picture)>& picture) {
  State s;
  if (file.empty() || !Create(s, IgnoreMessage)) return;
  s.cancelled = &cancelled;
  HeaderArgs header{file.data(), file.size()};
  if (!Guarded(s, ParseHeaderBody, &header)) return;
  j_decompress_ptr cinfo = &s.cinfo;
  const std::optional<Layout> layout = LayoutOf(cinfo);
  const uint64_t width = cinfo->image_width, height = cinfo->image_height;
  if (!layout || width * height > kDefaultMaxPixels) return;

  cinfo->mem->max_memory_to_use =
      static_cast<long>(std::min<uint64_t>(6 * kDefaultMaxPixels + (uint64_t{64} << 20), LONG_MAX));
  int scale = ReducedScale(int(width), int(height), std::max(minWidth, 1), std::max(minHeight, 1));
  if (!jpeg_has_multiple_scans(cinfo)) {
    if (scale == 8) return;
    scale = 1;
  }
  cinfo->scale_num = static_cast<unsigned>(scale);
  cinfo->scale_denom = 8;
  cinfo->dct_method = JDCT_ISLOW;
  // Smoothing the blocks of a progressive file's early scans doubles the cost of its pass;
  // the picture is seen for a moment only.
  cinfo->do_block_smoothing = FALSE;
  // The header was read, so the state allows the question.
  cinfo->buffered_image = jpeg_has_multiple_scans(cinfo);
  cinfo->out_color_space = *layout == Layout::Cmyk ? JCS_CMYK : JCS_EXT_BGR;
  if (!Guarded<void>(s, CalcDimensionsBody, nullptr)) return;

  Bitmap bitmap;
  std::unique_ptr<uint8_t[]> cmykRows;
  const int outWidth = int(cinfo->output_width), outHeight = int(cinfo->output_height);
  if (*layout == Layout::Cmyk) cmykRows.reset(new uint8_t[size_t(outWidth) * 4 * kBatch]);
  ReducedArgs args{*layout, &bitmap, cmykRows.get(), outWidth, outHeight, file.size(), &picture};
  Guarded(s, ReducedBody, &args);
}

}  // namespace framix::image
