#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"

namespace framix::bench {

inline constexpr int kBoxWidth = 1600, kBoxHeight = 1000;

// The main window without a real screen, its paint box 1600 x 1000 as on a desktop; on a
// screen of the given DPI, the frame's handles and outline are drawn at its sizes.
struct HeadlessWindow {
  ui::Application app;
  platform::FakeServices os;
  TfmQvFramix main{app, os.services};
  view::PhotoView& view = main.View;

  explicit HeadlessWindow(int dpi = 96) {
    app.CreateForm(main);
    main.ChangeDpi(dpi);
    main.PaintBox2.SetBounds({0, 0, kBoxWidth, kBoxHeight});
    main.ScrollBar1.SetBounds({1, kBoxHeight, kBoxWidth, 17});
    main.ScrollBar2.SetBounds({kBoxWidth, 1, 17, kBoxHeight});
  }

  // Plays the message loop until the photo being loaded is on screen: its first picture, or
  // whole.
  void UntilShown() {
    while (!view.PhotoLoaded && view.Loading()) os.threads.WaitAndRunPosted();
  }
  // Plays the message loop until the photo being loaded is shown whole (or failed).
  void FinishLoad() {
    while (view.Loading()) os.threads.WaitAndRunPosted();
  }
  // One load before a job's timing, so that its rounds time what a user's next open costs:
  // a decode into the buffers the window keeps. Else a run of few rounds (a 50 MP photo
  // in a short run has one or two) would count the first touch of their fresh pages,
  // tens of milliseconds, in full.
  void WarmUp(const std::string& path) {
    view.LoadPhoto(path);
    FinishLoad();
  }

  // A synthetic photo with every byte written, fitted into the box.
  void SetPhoto(int width, int height) {
    view.PhotoBitmap.Reset(width, height);
    for (int y = 0; y < height; ++y) {
      uint8_t* row = view.PhotoBitmap.Row(y);
      for (size_t i = 0; i < view.PhotoBitmap.Stride(); ++i)
        row[i] = uint8_t(i * 7 + size_t(y) * 13);
    }
    view.PhotoLoaded = true;
    view.ApplyZoom(view::ZoomChoice::FitToBox);
  }
};

// Each round of a job timed on its own, and their median reported beside Google
// Benchmark's mean as the counter "median_ms": scripts/bench-compare sets it against the
// median of djpeg's runs, and a mean would take in full the odd round that this machine's
// load stretches.
class RoundTimes {
 public:
  void Start() { start_ = std::chrono::steady_clock::now(); }
  void Stop() {
    ms_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count());
  }
  void Report(benchmark::State& state) {
    if (ms_.empty()) return;
    std::sort(ms_.begin(), ms_.end());
    const size_t half = ms_.size() / 2;
    state.counters["median_ms"] = ms_.size() % 2 ? ms_[half] : (ms_[half - 1] + ms_[half]) / 2;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  std::vector<double> ms_;
};

// BM_LoadPhoto/<path>: the window's LoadPhoto of one file until the full photo is shown,
// again and again; BM_FirstPicture/<path>: the same until its first picture is on screen.
// BM_Reopen/<path>: LoadPhoto of a small photo while the file's decode runs (the cancel
// included), beside BM_ReopenIdle/<path>, the same with nothing decoding.
void RegisterLoadPhoto(const std::string& path);

// Prints the window's photo size, the file's size and the process' peak memory, as
// scripts/bench-compare reads them; returns 0.
int PrintPeakMemory(const HeadlessWindow& window, const char* path);
// The peak resident memory is counted anew from now on (Linux: /proc/self/clear_refs), and
// what it has been since: the part of a job that comes after what it does first.
void ResetPeakMemory();
long long PeakMemorySinceReset();

// Loads the photo once through the window and prints the process' peak memory.
int PeakLoad(const char* path);

// BM_StepPrefetched/<folder>, BM_StepCold/<folder>: PgDn from a.jpg to b.jpg of the folder,
// decoded ahead, and from b.jpg back to a.jpg, not decoded ahead, until the whole photo is
// on screen.
void RegisterSeriesStep(const std::string& folder);
// Steps from a.jpg through b.jpg to c.jpg of the folder, each decoded ahead, and prints the
// process' peak memory.
int PeakSeries(const char* folder);

// BM_SaveStep/<path>: the save button on the loaded photo, again and again.
void RegisterSaveStep(const std::string& path);
// The save without scaling of a 2400 x 1350 frame at (496, 400), re-encoded from the decoded
// photo and cut losslessly from the file; each writes beside the photo.
void RegisterLosslessSave(const std::string& path);

// The whole crop job once, as a user does it: open the photo, frame 2400 x 1350 at
// (500, 400), save at 1920 x 1080, quality 85 (beside the photo); prints the peak memory.
int CropJob(const char* path);

}  // namespace framix::bench
