// A step through a series of photos as the window takes it: PgDn to the next photo of the
// folder, decoded ahead while the photo before was shown, or to one that was not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/view_bench.h"

namespace framix::bench {
namespace {

// The window on the folder's photo a.jpg (b.jpg and c.jpg follow), with the next photo's
// decode ahead finished, as after a moment of framing.
void OpenAndWaitAhead(HeadlessWindow& window, const std::string& photo) {
  window.main.OpenPhoto(photo);
  window.FinishLoad();
  window.os.threads.RunPosted();  // the decode ahead starts once the photo is on screen
  while (!window.view.Loader.PrefetchPath().empty() && !window.view.Loader.PrefetchEnded())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BM_StepPrefetched(benchmark::State& state, const std::string& folder) {
  HeadlessWindow window;
  OpenAndWaitAhead(window, folder + "/a.jpg");  // the buffers once, out of the timing
  RoundTimes rounds;
  for (auto _ : state) {
    state.PauseTiming();
    OpenAndWaitAhead(window, folder + "/a.jpg");
    state.ResumeTiming();
    rounds.Start();
    window.main.StepSeries(SeriesStep::Next);
    window.FinishLoad();
    rounds.Stop();
    if (window.view.PhotoPath != folder + "/b.jpg" || window.view.PhotoBitmap.Empty()) {
      state.SkipWithError("not stepped");
      return;
    }
  }
  rounds.Report(state);
}

// Back from b.jpg to a.jpg: the photo decoded ahead was c.jpg, given up by the step.
void BM_StepCold(benchmark::State& state, const std::string& folder) {
  HeadlessWindow window;
  OpenAndWaitAhead(window, folder + "/b.jpg");
  RoundTimes rounds;
  for (auto _ : state) {
    state.PauseTiming();
    OpenAndWaitAhead(window, folder + "/b.jpg");
    state.ResumeTiming();
    rounds.Start();
    window.main.StepSeries(SeriesStep::Previous);
    window.FinishLoad();
    rounds.Stop();
    if (window.view.PhotoPath != folder + "/a.jpg" || window.view.PhotoBitmap.Empty()) {
      state.SkipWithError("not stepped");
      return;
    }
  }
  rounds.Report(state);
}

}  // namespace

void RegisterSeriesStep(const std::string& folder) {
  benchmark::RegisterBenchmark(("BM_StepPrefetched/" + folder).c_str(), BM_StepPrefetched, folder)
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_StepCold/" + folder).c_str(), BM_StepCold, folder)
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

int PeakSeries(const char* folder) {
  HeadlessWindow window;
  const std::string f = folder;
  window.main.OpenPhoto(f + "/a.jpg");
  window.FinishLoad();
  // The first photo's own open (with its first picture) is the load's: from here on, the
  // decode ahead and the steps alone, besides the peak of the whole run.
  ResetPeakMemory();
  window.os.threads.RunPosted();
  while (!window.view.Loader.PrefetchPath().empty() && !window.view.Loader.PrefetchEnded())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  window.main.StepSeries(SeriesStep::Next);
  window.FinishLoad();
  window.os.threads.RunPosted();
  while (!window.view.Loader.PrefetchEnded())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  window.main.StepSeries(SeriesStep::Next);
  window.FinishLoad();
  if (window.view.PhotoPath != f + "/c.jpg") return std::fprintf(stderr, "not stepped\n"), 1;
  const long long steps = PeakMemorySinceReset();
  PrintPeakMemory(window, (f + "/c.jpg").c_str());
  std::printf("steps_rss_bytes %lld\n", steps);
  return 0;
}

}  // namespace framix::bench
