// Benchmarks of the image mechanisms, and the helpers scripts/bench-compare needs:
//   framix_bench [google benchmark flags]      the jobs below
//   framix_bench --make-photo OUT W H SRC      a W x H baseline JPEG made from photo SRC
//   framix_bench --with-orientation IN OUT N   IN with an EXIF Orientation of N
//   framix_bench --with-thumbnail IN OUT       IN with an EXIF block holding a 160 pixels
//                                              wide thumbnail of it
//   framix_bench --peak-load FILE              LoadPhoto of FILE once, print the peak memory
//   framix_bench --decode FILE                 load FILE once
//   framix_bench --crop-job FILE               open, frame and save FILE once, print the peak
//   memory
//   framix_bench --peak-series FOLDER          step from FOLDER/a.jpg to b.jpg and c.jpg,
//                                              each decoded ahead, print the peak memory
// The photo jobs read their files from FRAMIX_BENCH_JPEGS (paths separated by ':'), the
// series jobs their folders (of a.jpg, b.jpg, c.jpg) from FRAMIX_BENCH_SERIES.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bench/view_bench.h"
#include "image/bitmap.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_encoder.h"
#include "image/overlay.h"
#include "image/resample.h"
#include "image/turned_resample.h"

namespace {

using namespace framix::image;

constexpr int kViewWidth = 1600, kViewHeight = 1000;
constexpr int k50Width = 8960, k50Height = 5600;  // 50 MP, the view's proportion
constexpr int k12Width = 4000, k12Height = 3000;

// A bitmap with every byte written, so no job pays for first-touch page faults.
void FillPattern(Bitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.Row(y);
    for (size_t i = 0; i < bitmap.Stride(); ++i) row[i] = uint8_t(i * 7 + size_t(y) * 13);
  }
}

const Bitmap& Photo(int width, int height) {
  static Bitmap photo50(k50Width, k50Height), photo12(k12Width, k12Height);
  static bool filled = false;
  if (!filled) {
    FillPattern(photo50);
    FillPattern(photo12);
    filled = true;
  }
  return width == k50Width && height == k50Height ? photo50 : photo12;
}

void BM_DecodeJpeg(benchmark::State& state, const std::string& path) {
  Bitmap bitmap;  // reused between loads, as the window reuses its photo buffer
  {
    // Touched once before the timing, as HeadlessWindow::WarmUp does for the window.
    JpegDecoder decoder;
    if (decoder.ReadFile(path) != framix::image::FileRead::NoJpeg) decoder.Decode(bitmap);
  }
  framix::bench::RoundTimes rounds;
  for (auto _ : state) {
    rounds.Start();
    JpegDecoder decoder;
    if (decoder.ReadFile(path) == framix::image::FileRead::NoJpeg) {
      state.SkipWithError("not a JPEG");
      return;
    }
    decoder.Decode(bitmap);
    rounds.Stop();
    benchmark::DoNotOptimize(bitmap.Data());
  }
  rounds.Report(state);
  state.counters["megapixels"] = double(bitmap.Width()) * bitmap.Height() / 1e6;
}

void BM_MemcpyPhoto50(benchmark::State& state) {
  const Bitmap& photo = Photo(k50Width, k50Height);
  Bitmap copy(k50Width, k50Height);
  FillPattern(copy);
  for (auto _ : state) {
    std::memcpy(copy.Data(), photo.Data(), photo.SizeInBytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(photo.SizeInBytes()));
}
BENCHMARK(BM_MemcpyPhoto50)->Unit(benchmark::kMillisecond);

// The fit view of a 50 MP photo: the whole photo averaged into 1600 x 1000.
void BM_FitResample50(benchmark::State& state) {
  const Bitmap& photo = Photo(k50Width, k50Height);
  Bitmap view(kViewWidth, kViewHeight);
  for (auto _ : state) {
    AreaResample(photo, {0, 0, k50Width, k50Height}, view);
    benchmark::DoNotOptimize(view.Data());
  }
}
BENCHMARK(BM_FitResample50)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The fit view of a 50 MP photo straightened, redrawn at a new angle: the view sampled from
// the copy of twice its resolution the first angle made.
void BM_TurnedView50(benchmark::State& state) {
  const Bitmap& photo = Photo(k50Width, k50Height);
  Bitmap source(2 * kViewWidth, 2 * kViewHeight), view(kViewWidth, kViewHeight);
  AreaResample(photo, {0, 0, k50Width, k50Height}, source);
  double degrees = 3;
  for (auto _ : state) {
    degrees = degrees == 3 ? 3.1 : 3;
    RenderTurnedView(source, double(source.Width()) / k50Width, k50Width, k50Height, degrees,
                     {0, 0, k50Width, k50Height}, view, 0x40);
    benchmark::DoNotOptimize(view.Data());
  }
}
BENCHMARK(BM_TurnedView50)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// A view at zoom >= 1: the visible part only, so the photo's size must not matter.
void BM_ZoomResample(benchmark::State& state) {
  const int width = int(state.range(0)) == 50 ? k50Width : k12Width;
  const int height = int(state.range(0)) == 50 ? k50Height : k12Height;
  const int zoom = int(state.range(1));
  const Bitmap& photo = Photo(width, height);
  Bitmap view(kViewWidth, kViewHeight);
  const SourceRect rect{width / 2 - kViewWidth / zoom / 2, height / 2 - kViewHeight / zoom / 2,
                        kViewWidth / zoom, kViewHeight / zoom};
  for (auto _ : state) {
    AreaResample(photo, rect, view);
    benchmark::DoNotOptimize(view.Data());
  }
}
BENCHMARK(BM_ZoomResample)
    ->ArgNames({"MP", "zoom"})
    ->Args({12, 1})
    ->Args({50, 1})
    ->Args({12, 2})
    ->Args({50, 2})
    ->Unit(benchmark::kMicrosecond);

const Bitmap& View() {
  static Bitmap view(kViewWidth, kViewHeight);
  static bool filled = false;
  if (!filled) FillPattern(view), filled = true;
  return view;
}

void BM_MemcpyView(benchmark::State& state) {
  const Bitmap& view = View();
  Bitmap copy(kViewWidth, kViewHeight);
  FillPattern(copy);
  for (auto _ : state) {
    std::memcpy(copy.Data(), view.Data(), view.SizeInBytes());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyView)->Unit(benchmark::kMicrosecond);

// One mouse move of a drag: the plain view copied, veiled outside the frame, eight
// handles and the XOR outline drawn. Paint-box frame (300, 200)-(1300, 800), no margins.
void BM_DragStep(benchmark::State& state) {
  const Bitmap& view = View();
  Bitmap composed;
  CopyBitmap(view, composed);
  int wobble = 0;
  for (auto _ : state) {
    const int l = 300 + wobble, t = 200, r = 1300 + wobble, b = 800;
    wobble = (wobble + 1) % 7;
    CopyVeiled(view, composed, {l, t, r + 1, b + 1});
    const int hx = (r - l) / 2, hy = (b - t) / 2;
    const int points[8][2] = {{l, t},      {r, t},      {r, b},      {l, b},
                              {l + hx, t}, {r, t + hy}, {l + hx, b}, {l, t + hy}};
    for (const auto& p : points) {
      DrawHollowRect(composed, {p[0] - 3, p[1] - 3, p[0] + 4, p[1] + 4}, {0x80, 0x80, 0x80});
    }
    DrawXorDashDotRect(composed, {l, t, r + 1, b + 1});
    benchmark::DoNotOptimize(composed.Data());
  }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

// --make-photo: a large photo made by stretching a real one (bilinear) and adding a
// little noise, so it compresses like a camera's and not like a smooth gradient.
int MakePhoto(const char* out, int width, int height, const char* source) {
  JpegDecoder decoder;
  Bitmap src;
  if (decoder.ReadFile(source) == framix::image::FileRead::NoJpeg)
    return std::fprintf(stderr, "cannot read %s\n", source), 1;
  decoder.Decode(src);
  if (src.Format() != PixelFormat::Bgr24) return std::fprintf(stderr, "not colour\n"), 1;
  std::FILE* file = std::fopen(out, "wb");
  if (!file) return std::perror(out), 1;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 92, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(size_t(width) * 3);
  std::mt19937 random(42);
  const double sx = double(src.Width() - 1) / (width - 1),
               sy = double(src.Height() - 1) / (height - 1);
  for (int y = 0; y < height; ++y) {
    const double fy = y * sy;
    const int y0 = int(fy), y1 = std::min(y0 + 1, src.Height() - 1);
    const double ay = fy - y0;
    for (int x = 0; x < width; ++x) {
      const double fx = x * sx;
      const int x0 = int(fx), x1 = std::min(x0 + 1, src.Width() - 1);
      const double ax = fx - x0;
      const int noise = int(random() % 9) - 4;
      for (int c = 0; c < 3; ++c) {
        const double top = src.Row(y0)[x0 * 3 + c] * (1 - ax) + src.Row(y0)[x1 * 3 + c] * ax;
        const double bottom = src.Row(y1)[x0 * 3 + c] * (1 - ax) + src.Row(y1)[x1 * 3 + c] * ax;
        const long v = std::lround(top * (1 - ay) + bottom * ay) + noise;
        row[size_t(x) * 3 + c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
      }
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(file) == 0 ? 0 : 1;
}

// --with-orientation: the file with an EXIF block whose Orientation is the given value,
// inserted right after the start marker; the pixels stay as they are.
int WithOrientation(const char* in, const char* out, int orientation) {
  std::FILE* from = std::fopen(in, "rb");
  if (!from) return std::perror(in), 1;
  std::vector<uint8_t> bytes;
  for (int c; (c = std::fgetc(from)) != EOF;) bytes.push_back(uint8_t(c));
  std::fclose(from);
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
    return std::fprintf(stderr, "not a JPEG: %s\n", in), 1;
  // "Exif\0\0", a little-endian TIFF header, IFD0 of one SHORT entry, no next IFD.
  const uint8_t tiff[] = {'E', 'x',  'i',  'f', 0,
                          0,   'I',  'I',  42,  0,
                          8,   0,    0,    0,   1,
                          0,   0x12, 0x01, 3,   0,
                          1,   0,    0,    0,   uint8_t(orientation),
                          0,   0,    0,    0,   0,
                          0,   0};
  const uint8_t segment[] = {0xFF, 0xE1, 0, uint8_t(sizeof tiff + 2)};
  std::FILE* to = std::fopen(out, "wb");
  if (!to) return std::perror(out), 1;
  std::fwrite(bytes.data(), 1, 2, to);
  std::fwrite(segment, 1, sizeof segment, to);
  std::fwrite(tiff, 1, sizeof tiff, to);
  std::fwrite(bytes.data() + 2, 1, bytes.size() - 2, to);
  return std::fclose(to) == 0 ? 0 : 1;
}

// --with-thumbnail: the file with an EXIF block whose IFD1 holds a thumbnail of the photo,
// 160 pixels wide and of its proportion, as a camera writes one.
int WithThumbnail(const char* in, const char* out) {
  std::FILE* from = std::fopen(in, "rb");
  if (!from) return std::perror(in), 1;
  std::vector<uint8_t> bytes;
  for (int c; (c = std::fgetc(from)) != EOF;) bytes.push_back(uint8_t(c));
  std::fclose(from);
  JpegDecoder decoder;
  Bitmap photo;
  if (decoder.ReadMemory(bytes.data(), bytes.size()) == FileRead::NoJpeg)
    return std::fprintf(stderr, "not a JPEG: %s\n", in), 1;
  decoder.Decode(photo);
  const int width = 160;
  const int height = int(std::lround(double(width) * photo.Height() / photo.Width()));
  Bitmap small(width, height);
  AreaResample(photo, {0, 0, photo.Width(), photo.Height()}, small);
  struct Sink final : ByteSink {
    std::vector<uint8_t> bytes;
    bool Write(const uint8_t* data, size_t size) override {
      bytes.insert(bytes.end(), data, data + size);
      return true;
    }
  } thumbnail;
  EncodeJpeg(small, 85, thumbnail);

  // "Exif\0\0", a little-endian TIFF header; IFD0 (Orientation 1) at 8, IFD1 at 26 with the
  // thumbnail's offset and length, the thumbnail at 56.
  std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
  auto put16 = [&](uint32_t v) { tiff.push_back(uint8_t(v)), tiff.push_back(uint8_t(v >> 8)); };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
    put16(tag), put16(type), put32(1);
    type == 3 ? (put16(value), put16(0)) : put32(value);
  };
  put16(1), entry(0x0112, 3, 1), put32(26);
  put16(2), entry(0x0201, 4, 56), entry(0x0202, 4, uint32_t(thumbnail.bytes.size())), put32(0);
  tiff.insert(tiff.end(), thumbnail.bytes.begin(), thumbnail.bytes.end());
  const size_t length = 2 + 6 + tiff.size();
  if (length > 0xFFFF) return std::fprintf(stderr, "thumbnail too large\n"), 1;
  const uint8_t segment[] = {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length), 'E', 'x', 'i', 'f',
                             0,    0};
  std::FILE* to = std::fopen(out, "wb");
  if (!to) return std::perror(out), 1;
  std::fwrite(bytes.data(), 1, 2, to);
  std::fwrite(segment, 1, sizeof segment, to);
  std::fwrite(tiff.data(), 1, tiff.size(), to);
  std::fwrite(bytes.data() + 2, 1, bytes.size() - 2, to);
  return std::fclose(to) == 0 ? 0 : 1;
}

// --decode: one load in a fresh process, to set beside a djpeg process.
int DecodeOnce(const char* path) {
  JpegDecoder decoder;
  Bitmap bitmap;
  if (decoder.ReadFile(path) == framix::image::FileRead::NoJpeg)
    return std::fprintf(stderr, "not a JPEG: %s\n", path), 1;
  decoder.Decode(bitmap);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--make-photo") == 0) {
    return MakePhoto(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
  }
  if (argc == 5 && std::strcmp(argv[1], "--with-orientation") == 0) {
    return WithOrientation(argv[2], argv[3], std::atoi(argv[4]));
  }
  if (argc == 4 && std::strcmp(argv[1], "--with-thumbnail") == 0) {
    return WithThumbnail(argv[2], argv[3]);
  }
  if (argc == 3 && std::strcmp(argv[1], "--peak-load") == 0)
    return framix::bench::PeakLoad(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--decode") == 0) return DecodeOnce(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--crop-job") == 0) return framix::bench::CropJob(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--peak-series") == 0)
    return framix::bench::PeakSeries(argv[2]);
  if (const char* list = std::getenv("FRAMIX_BENCH_JPEGS")) {
    std::stringstream paths(list);
    std::string path;
    while (std::getline(paths, path, ':')) {
      if (path.empty()) continue;
      benchmark::RegisterBenchmark(("BM_DecodeJpeg/" + path).c_str(), BM_DecodeJpeg, path)
          ->Unit(benchmark::kMillisecond);
      framix::bench::RegisterLoadPhoto(path);
      framix::bench::RegisterSaveStep(path);
      framix::bench::RegisterLosslessSave(path);
    }
  }
  if (const char* list = std::getenv("FRAMIX_BENCH_SERIES")) {
    std::stringstream folders(list);
    std::string folder;
    while (std::getline(folders, folder, ':'))
      if (!folder.empty()) framix::bench::RegisterSeriesStep(folder);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
