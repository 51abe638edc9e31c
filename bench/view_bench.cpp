// The photo view's hot paths as the window runs them: LoadPhoto, the rebuild of the view,
// and one step of a drag, on the main window without a real screen (the paint box keeps
// its back buffer, so drawing costs what it costs on screen minus the final blit).
#include "bench/view_bench.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>

#include "image/jpeg_encoder.h"

namespace framix::bench {
namespace {

void BM_LoadPhoto(benchmark::State& state, const std::string& path) {
  HeadlessWindow window;  // one window: its photo buffer is reused between loads
  window.WarmUp(path);
  RoundTimes rounds;
  for (auto _ : state) {
    rounds.Start();
    window.view.LoadPhoto(path);
    window.FinishLoad();
    rounds.Stop();
    if (!window.view.PhotoLoaded || window.view.PhotoBitmap.Empty()) {
      state.SkipWithError("not loaded");
      return;
    }
    benchmark::DoNotOptimize(window.view.ComposedBitmap.Data());
  }
  rounds.Report(state);
}

// From LoadPhoto to the first picture presented on the paint box. The rest of the load runs
// out of the timing, so each round starts as a user's open does, with nothing decoding.
void BM_FirstPicture(benchmark::State& state, const std::string& path) {
  HeadlessWindow window;
  window.WarmUp(path);
  RoundTimes rounds;
  for (auto _ : state) {
    const int presents = window.main.PaintBox2.PresentCount();
    rounds.Start();
    window.view.LoadPhoto(path);
    window.UntilShown();
    rounds.Stop();
    if (!window.view.PhotoLoaded || window.main.PaintBox2.PresentCount() == presents) {
      state.SkipWithError("nothing shown");
      return;
    }
    state.PauseTiming();
    window.FinishLoad();
    state.ResumeTiming();
  }
  rounds.Report(state);
}

// A second open while the first photo decodes: what LoadPhoto of a small photo takes,
// the cancel of the first included, until the second's own decode is under way.
void BM_Reopen(benchmark::State& state, const std::string& path, bool whileDecoding) {
  static const std::string small = [] {
    const std::string name = "/tmp/framix-bench-reopen.jpg";
    image::Bitmap pixels(64, 48);
    for (int y = 0; y < 48; ++y)
      for (size_t i = 0; i < pixels.Stride(); ++i) pixels.Row(y)[i] = uint8_t(i + size_t(y));
    struct FileSink final : image::ByteSink {
      explicit FileSink(std::FILE* f) : file(f) {}
      std::FILE* file;
      bool Write(const uint8_t* data, size_t size) override {
        return std::fwrite(data, 1, size, file) == size;
      }
    } sink(std::fopen(name.c_str(), "wb"));
    image::EncodeJpeg(pixels, 85, sink);
    std::fclose(sink.file);
    return name;
  }();
  HeadlessWindow window;
  for (auto _ : state) {
    state.PauseTiming();
    window.view.LoadPhoto(path);
    window.UntilShown();
    if (!whileDecoding) window.FinishLoad();
    state.ResumeTiming();
    window.view.LoadPhoto(small);
    state.PauseTiming();
    window.FinishLoad();
    state.ResumeTiming();
  }
}

// The fit view of a 50 MP photo rebuilt, as after every layout change.
void BM_BuildViewFit50(benchmark::State& state) {
  HeadlessWindow window;
  window.SetPhoto(8960, 5600);
  for (auto _ : state) {
    window.view.BuildView();
    benchmark::DoNotOptimize(window.view.ComposedBitmap.Data());
  }
}
BENCHMARK(BM_BuildViewFit50)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// At zoom 1 only the visible part is scaled: a 12 MP and a 50 MP photo cost the same.
void BM_BuildViewZoom1(benchmark::State& state) {
  HeadlessWindow window;
  if (state.range(0) == 50) {
    window.SetPhoto(8960, 5600);
  } else {
    window.SetPhoto(4000, 3000);
  }
  window.view.Transform.Zoom = 1;
  window.view.ApplyZoom(view::ZoomChoice::Current);
  for (auto _ : state) {
    window.view.BuildView();
    benchmark::DoNotOptimize(window.view.ComposedBitmap.Data());
  }
}
BENCHMARK(BM_BuildViewZoom1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->ArgName("MP")
    ->Arg(12)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);

// One mouse move of a drag, unlocked (all eight handles), with the frame's right edge
// going back and forth: the view shows the new frame (ShowFrame composes and presents only
// what changed), or, as it did before, composes the whole view and repaints the box. At
// 144 DPI the handles are 11 x 11 and the pens 2 pixels wide.
enum class Compose { Changes, Whole };
void BM_DragStepView(benchmark::State& state, int dpi, view::Guide guides, Compose compose) {
  HeadlessWindow window(dpi);
  window.SetPhoto(1600, 1000);
  view::FrameOverlay frame{{300, 200, 1300, 800}, false, guides};
  window.view.ShowFrame(frame);
  int wobble = 0;
  for (auto _ : state) {
    wobble = (wobble + 1) % 7;
    frame.Rect = {300 + wobble, 200, 1300 + wobble, 800};
    if (compose == Compose::Changes) {
      window.view.ShowFrame(frame);
    } else {
      window.view.ComposeOverlay(frame);
      window.view.RepaintView(view::Backdrop::Keep);
    }
    benchmark::DoNotOptimize(window.main.PaintBox2.Canvas().Data());
  }
}
void RegisterDragSteps() {
  struct Job {
    const char* name;
    int dpi;
    view::Guide guides;
    Compose compose;
  };
  const Job jobs[] = {
      {"BM_DragStepView", 96, view::Guide::None, Compose::Changes},
      {"BM_DragStepView144", 144, view::Guide::None, Compose::Changes},
      {"BM_DragStepViewThirds", 96, view::Guide::Thirds, Compose::Changes},
      {"BM_DragStepViewDiagonals", 96, view::Guide::Diagonals, Compose::Changes},
      {"BM_DragStepWhole", 96, view::Guide::None, Compose::Whole},
      {"BM_DragStepWholeThirds", 96, view::Guide::Thirds, Compose::Whole},
  };
  for (const Job& job : jobs) {
    benchmark::RegisterBenchmark(job.name, BM_DragStepView, job.dpi, job.guides, job.compose)
        ->Unit(benchmark::kMicrosecond);
  }
}
const bool registered = (RegisterDragSteps(), true);

}  // namespace

void RegisterLoadPhoto(const std::string& path) {
  benchmark::RegisterBenchmark(("BM_LoadPhoto/" + path).c_str(), BM_LoadPhoto, path)
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_FirstPicture/" + path).c_str(), BM_FirstPicture, path)
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  // Each round loads the big photo out of the timing: a fixed count keeps the job short.
  benchmark::RegisterBenchmark(("BM_Reopen/" + path).c_str(), BM_Reopen, path, true)
      ->UseRealTime()
      ->Iterations(10)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_ReopenIdle/" + path).c_str(), BM_Reopen, path, false)
      ->UseRealTime()
      ->Iterations(10)
      ->Unit(benchmark::kMillisecond);
}

int PrintPeakMemory(const HeadlessWindow& window, const char* path) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  struct stat info {};
  stat(path, &info);
  std::printf("width %d height %d file_bytes %lld max_rss_bytes %lld\n",
              window.view.PhotoBitmap.Width(), window.view.PhotoBitmap.Height(),
              static_cast<long long>(info.st_size), static_cast<long long>(usage.ru_maxrss) * 1024);
  return 0;
}

void ResetPeakMemory() {
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return;
  std::fputs("5", f);
  std::fclose(f);
}

long long PeakMemorySinceReset() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lld kB", &kib) == 1) break;
  std::fclose(f);
  return kib < 0 ? -1 : kib * 1024;
}

int PeakLoad(const char* path) {
  HeadlessWindow window;
  window.view.LoadPhoto(path);
  window.FinishLoad();
  if (!window.view.PhotoLoaded) return std::fprintf(stderr, "not loaded: %s\n", path), 1;
  return PrintPeakMemory(window, path);
}

}  // namespace framix::bench
