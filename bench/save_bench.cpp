// The save as the window runs it: the button's handler on a loaded photo, and the whole
// job of a user (open, frame, save) in a fresh process, to set beside vips and ImageMagick
// doing the same crop, resize and save.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/view_bench.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_metadata.h"
#include "output/crop_metadata.h"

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

}  // namespace

void RegisterSaveStep(const std::string& path) {
  benchmark::RegisterBenchmark(("BM_SaveStep/" + path).c_str(), BM_SaveStep, path)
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
