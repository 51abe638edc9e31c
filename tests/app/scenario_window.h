#pragma once

// The scenarios' steps done on the headless main window of a FileWindow test: through the
// window's controls and handlers, with the test's fake services standing in for the system.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/photo_window.h"
#include "app/scenarios.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/scratch_folder.h"
#include "view/load_pump.h"

namespace framix::window_testing {

// A frame's edges in photo pixels.
struct PhotoFrame {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct ScenarioWindow {
  FileWindow& w;
  // The name a save of the test's photo writes, beside it in the test's folder.
  std::string cropName;
  PhotoFrame frame;  // the one DrawFrame leaves
  // How Open gives its file: the open button's dialog, a drop, or the command line that
  // every showing of the window looks at.
  enum class Way { OpenButton, Drop, CommandLine } way = Way::OpenButton;
  platform::testing::ScratchFolder openedFolder{"framix-scenario-opened"};
  std::vector<std::string> opened;  // the names Open put there

  explicit ScenarioWindow(FileWindow& window, std::string crop = "", PhotoFrame drawn = {})
      : w(window), cropName(std::move(crop)), frame(drawn) {}

  void Do(const scenarios::Step& step) {
    using scenarios::Act;
    w.boxes.clear();
    switch (step.act) {
      case Act::StartWith: {
        const std::string path = Put(w.dir, *step.file);
        w.os.files.files = {path};
        w.os.process.commandLine = "Framix.exe \"" + path + "\"";
        w.ShowWindow();
        break;
      }
      case Act::WithoutScaling:
        w.main->chbWithoutScaling.SetChecked(true);
        break;
      case Act::DrawFrame:
        w.Frame(frame.left, frame.top, frame.right, frame.bottom);
        break;
      case Act::PressRight: {
        uint16_t right = ui::keys::Right;
        w.main->PaintBox2.UserKeyDown(right, ui::ssNone);
        break;
      }
      case Act::Open: {
        const std::string path = Put(openedFolder, *step.file);
        opened.push_back(step.file->name);
        switch (way) {
          case Way::OpenButton:
            w.os.dialogs.answer = path;
            w.main->btnOpen.UserClick();
            break;
          case Way::Drop:
            w.main->UserDropFiles({path});
            break;
          case Way::CommandLine:
            w.os.process.commandLine = "Framix.exe \"" + path + "\"";
            w.os.files.files = {path};
            w.main->Hide();
            w.main->Show();
            break;
        }
        view::testing::FinishLoading(w.os.threads, w.main->View);
        break;
      }
      case Act::Save:
        w.ClickSave();
        break;
    }
  }

  // Every message box the step showed, one a line.
  std::string Says() const {
    std::string said;
    for (const std::string& box : w.boxes) said += (said.empty() ? "" : "\n") + box;
    return said;
  }
  std::string CropName() const { return cropName; }
  image::Bitmap SavedCrop() const {
    image::JpegDecoder decoder;
    EXPECT_NE(decoder.ReadFile(w.dir / cropName), image::FileRead::NoJpeg) << cropName;
    image::Bitmap crop;
    decoder.Decode(crop);
    return crop;
  }
  bool ShowsThePhoto() const { return w.main->View.PhotoLoaded; }
  bool RunsOn() const { return w.main->Visible(); }
  bool OnlyTheOpenedBesideIt() const {
    std::vector<std::string> names = opened;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return openedFolder.Names() == names;
  }

 private:
  static std::string Put(const platform::testing::ScratchFolder& folder,
                         const scenarios::File& file) {
    const std::string path = folder / file.name;
    platform::testing::ScratchFolder::Write(path, file.bytes);
    return path;
  }
};

}  // namespace framix::window_testing
