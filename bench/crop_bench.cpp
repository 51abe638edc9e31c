// One mouse move of a crop-frame drag as the window handles it: the paint box's input
// runs PaintBox2MouseMove, which reads the requested size, fits the corner, recomposes the
// overlay and repaints, on the headless main window with a 1600 x 1000 view, at 96 and at
// 144 DPI (handles, pens and the hit zone scaled).
#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"

namespace framix::bench {
namespace {

void BM_DragStepMouse(benchmark::State& state, int dpi, view::Guide guides) {
  ui::Application app;
  platform::FakeServices os;
  TfmQvFramix main{app, os.services};
  app.CreateForm(main);
  main.ChangeDpi(dpi);
  main.PaintBox2.SetBounds({0, 0, 1600, 1000});
  main.ScrollBar1.SetBounds({1, 1000, 1600, 17});
  main.ScrollBar2.SetBounds({1600, 1, 17, 1000});
  view::PhotoView& view = main.View;
  view.PhotoBitmap.Reset(1600, 1000);
  for (int y = 0; y < 1000; ++y) {
    uint8_t* row = view.PhotoBitmap.Row(y);
    for (size_t i = 0; i < view.PhotoBitmap.Stride(); ++i) row[i] = uint8_t(i * 7 + size_t(y) * 13);
  }
  view.PhotoLoaded = true;
  view.ApplyZoom(view::ZoomChoice::FitToBox);
  main.Guides = guides;

  // A new frame drawn from (300, 200) with the proportion lock on, as after start.
  main.PaintBox2.UserMouseDown(ui::MouseButton::Left, ui::ssLeft, 300, 200);
  int wobble = 0;
  for (auto _ : state) {
    main.PaintBox2.UserMouseMove(ui::ssLeft, 1300 + wobble, 800 + wobble);
    wobble = (wobble + 1) % 7;
    benchmark::DoNotOptimize(main.PaintBox2.Canvas().Data());
  }
  main.PaintBox2.UserMouseUp(ui::MouseButton::Left, ui::ssNone, 1300, 800);
  if (!main.Crop.Frame.Exists) state.SkipWithError("no frame drawn");
}
BENCHMARK_CAPTURE(BM_DragStepMouse, , 96, view::Guide::None)
    ->Name("BM_DragStepMouse")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DragStepMouse, , 144, view::Guide::None)
    ->Name("BM_DragStepMouse144")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DragStepMouse, , 96, view::Guide::Thirds)
    ->Name("BM_DragStepMouseThirds")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace framix::bench
