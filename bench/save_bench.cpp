// The save as the window runs it: the button's handler on a loaded photo, and the whole
// job of a user (open, frame, save) in a fresh process, to set beside vips and ImageMagick
// doing the same crop, resize and save.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/view_bench.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_metadata.h"
#include "image/jpeg_scan_index.h"
#include "output/crop_metadata.h"
#include "output/lossless_crop.h"
#include "output/save_photo.h"
#include "output/scan_index_ahead.h"
#include "platform/file_bytes.h"
#include "platform/replacing_file.h"
#include "platform/threads.h"

namespace framix::bench {
namespace {

// Opens the photo through the open button and frames 2400 x 1350 at (500, 400) for a
// 1920 x 1080 save at the default quality, 85; message boxes are answered at once.
bool PrepareJob(HeadlessWindow& window, const std::string& path) {
  window.app.OnMessageBox = [](const std::string&, const std::string&, unsigned) {
    return ui::mb::IdOk;
  };
  window.os.dialogs.answer = path;
  window.main.btnOpenClick();
  window.FinishLoad();
  if (!window.view.PhotoLoaded) return false;
  window.main.Crop.Frame.PhotoRect = {500, 400, 2899, 1749};
  window.main.Crop.Frame.Exists = true;
  return window.main.neWidth.AsFloat() == 1920 && window.main.neHeight.AsFloat() == 1080 &&
         window.main.seCompressionQuality.Value() == 85;
}

void BM_SaveStep(benchmark::State& state, const std::string& path) {
  HeadlessWindow window;
  if (!PrepareJob(window, path)) {
    state.SkipWithError("not loaded");
    return;
  }
  const int before = window.main.InfoSettings.Croped;
  for (auto _ : state) window.main.btnSaveClick();
  if (window.main.InfoSettings.Croped - before != static_cast<int>(state.iterations()))
    state.SkipWithError("a save failed");
}

// The metadata part of a save alone: the photo's EXIF made over for a 1920 x 1080 crop at
// 300 dpi, and its colour profile checked and copied.
void BM_CropMarkers(benchmark::State& state, const std::string& path) {
  image::JpegDecoder decoder;
  if (decoder.ReadFile(path) == framix::image::FileRead::NoJpeg) {
    state.SkipWithError("not a JPEG");
    return;
  }
  const image::JpegMetadata meta = image::ReadJpegMetadata(decoder.FileBytes());
  output::CropMetadata metadata = output::MetadataOf(meta, output::kDefaultMetadataKept);
  metadata.dotsPerInch = 300.0;
  for (auto _ : state) {
    auto markers = output::MarkersForCrop(metadata, 1920, 1080);
    benchmark::DoNotOptimize(markers);
  }
}

// The frame of the lossless rows: 2400 x 1350 at (496, 400), a corner on the block grid
// of every sampling (16 pixels), so the two saves below cut the same pixels.
constexpr image::SourceRect kLosslessFrame{496, 400, 2400, 1350};

std::string OutputBeside(const std::string& path, const char* suffix) {
  return path.substr(0, path.rfind('.')) + suffix + ".jpg";
}

// The re-encoding save without scaling, from the photo decoded once before: what the save
// button does for a frame of the photo in memory.
void BM_SaveReencoded(benchmark::State& state, const std::string& path) {
  image::JpegDecoder decoder;
  if (decoder.ReadFile(path) == framix::image::FileRead::NoJpeg) {
    state.SkipWithError("not a JPEG");
    return;
  }
  const image::JpegMetadata meta = image::ReadJpegMetadata(decoder.FileBytes());
  image::Bitmap photo;
  decoder.Decode(photo, {}, meta.orientation);
  const output::CropMetadata metadata = output::MetadataOf(meta, output::kDefaultMetadataKept);
  const std::string out = OutputBeside(path, "_reencoded");
  for (auto _ : state)
    output::SaveCroppedPhoto(photo, kLosslessFrame, kLosslessFrame.width, kLosslessFrame.height, 85,
                             out, metadata);
}

// The lossless save of the same frame: the file read and cut in its compressed form, with
// nothing made ahead.
void BM_SaveLossless(benchmark::State& state, const std::string& path) {
  const std::string out = OutputBeside(path, "_lossless");
  for (auto _ : state) {
    image::JpegDecoder file;
    if (file.ReadFile(path) == framix::image::FileRead::NoJpeg) {
      state.SkipWithError("not a JPEG");
      return;
    }
    output::SaveLosslessCrop(file.FileBytes(), kLosslessFrame, output::kDefaultMetadataKept, out);
  }
}

// Runs a worker's body on the calling thread before StartLowered returns.
struct AtOnce final : platform::Threads {
  bool StartLowered(std::function<void()> body) override {
    body();
    return true;
  }
  void Synchronize(const std::function<void()>& fn) override { fn(); }
  void Post(std::function<void()> fn) override { fn(); }
};

// The lossless save as the window runs it once the photo's index was made ahead
// (ScanIndexAhead, outside the timing): the bytes it holds checked for the photo and cut.
void BM_SaveLosslessAhead(benchmark::State& state, const std::string& path) {
  const std::string out = OutputBeside(path, "_lossless");
  AtOnce threads;
  output::ScanIndexAhead ahead;
  ahead.Prepare(threads, path);
  const auto held = ahead.Ready();
  if (!held) {
    state.SkipWithError("no index");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(image::ReadJpegMetadata(held->bytes));
    output::SaveLosslessCrop(held->bytes, kLosslessFrame, output::kDefaultMetadataKept, out,
                             &held->index);
  }
}

// Making that index, on the worker, of the whole photo.
void BM_ScanIndex(benchmark::State& state, const std::string& path) {
  std::vector<uint8_t> file;
  if (platform::ReadWholeFile(path, file) != platform::ReadFileResult::Ok) {
    state.SkipWithError("not read");
    return;
  }
  for (auto _ : state) {
    auto layout = image::ReadScanLayout(file);
    if (!layout) {
      state.SkipWithError("not of one baseline scan");
      return;
    }
    auto index = image::IndexJpegScan(file, std::move(*layout));
    if (!index) {
      state.SkipWithError("the data does not read");
      return;
    }
    benchmark::DoNotOptimize(index);
  }
}

}  // namespace

void RegisterLosslessSave(const std::string& path) {
  using Job = void (*)(benchmark::State&, const std::string&);
  for (const auto& [name, job] :
       {std::pair<std::string, Job>{"BM_SaveReencoded/", BM_SaveReencoded},
        std::pair<std::string, Job>{"BM_SaveLossless/", BM_SaveLossless},
        std::pair<std::string, Job>{"BM_SaveLosslessAhead/", BM_SaveLosslessAhead},
        std::pair<std::string, Job>{"BM_ScanIndex/", BM_ScanIndex}})
    benchmark::RegisterBenchmark((name + path).c_str(), job, path)
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

// The same save of the photo straightened by 3 degrees: the frame's pixels sampled from the
// turned photo (Lanczos-3), then the save, to set beside ImageMagick's -distort SRT 3 with
// the same crop and resize.
void BM_SaveStraightened(benchmark::State& state, const std::string& path) {
  HeadlessWindow window;
  if (!PrepareJob(window, path)) {
    state.SkipWithError("not loaded");
    return;
  }
  // A crop of that name an earlier run left is replaced without a word.
  window.app.OnMessageBox = [](const std::string&, const std::string&, unsigned) {
    return ui::mb::IdYes;
  };
  const geometry::PhotoRectangle frame = window.main.Crop.Frame.PhotoRect;
  window.main.SetStraighten(3);
  if (window.main.Crop.Frame.PhotoRect != frame) {
    state.SkipWithError("the frame is not on the turned photo");
    return;
  }
  const int before = window.main.InfoSettings.Croped;
  for (auto _ : state) window.main.btnSaveClick();
  if (window.main.InfoSettings.Croped - before != static_cast<int>(state.iterations()))
    state.SkipWithError("a save failed");
}

void RegisterSaveStep(const std::string& path) {
  benchmark::RegisterBenchmark(("BM_SaveStep/" + path).c_str(), BM_SaveStep, path)
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_SaveStraightened/" + path).c_str(), BM_SaveStraightened, path)
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_CropMarkers/" + path).c_str(), BM_CropMarkers, path)
      ->Unit(benchmark::kMicrosecond);
}

int CropJob(const char* path) {
  HeadlessWindow window;
  if (!PrepareJob(window, path)) return std::fprintf(stderr, "not loaded: %s\n", path), 1;
  window.main.btnSaveClick();
  if (window.main.InfoSettings.Croped != 1) return std::fprintf(stderr, "not saved\n"), 1;
  return PrintPeakMemory(window, path);
}

}  // namespace framix::bench
