#pragma once

#include <memory>
#include <vector>

#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/main_window.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"

namespace framix::window_testing {

// The program's three windows in a language (the settings file beside C:\Framix\Framix.exe
// names it), made on an application in the program's order: the main window, the feedback
// window, the update dialog. None is shown; they close in the reverse order.
struct ThreeWindows {
  platform::FakeServices os;
  std::unique_ptr<TfmQvFramix> main;
  std::unique_ptr<TForm2> feedback;
  std::unique_ptr<TfmDialog> dialog;

  ThreeWindows(ui::Application& app, const char* lang) {
    os.process.executablePath = "C:\\Framix\\Framix.exe";
    os.profile.Set("C:\\Framix\\Framix.ini", "Info", "Lang", lang);
    main = std::make_unique<TfmQvFramix>(app, os.services);
    app.CreateForm(*main);
    feedback = std::make_unique<TForm2>(app);
    app.CreateForm(*feedback);
    dialog = std::make_unique<TfmDialog>(app, main->UiLanguage);
    app.CreateForm(*dialog);
  }
  ~ThreeWindows() {
    dialog.reset();
    feedback.reset();
    main.reset();
  }
  ThreeWindows(const ThreeWindows&) = delete;
  ThreeWindows& operator=(const ThreeWindows&) = delete;

  std::vector<ui::Form*> Forms() { return {main.get(), feedback.get(), dialog.get()}; }
};

}  // namespace framix::window_testing
