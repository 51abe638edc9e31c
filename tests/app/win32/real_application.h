#pragma once

#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/win32/win32_backend.h"

namespace framix::win32_testing {

// The application on the real Win32 backend. Its message boxes, the error box among them,
// are not shown: their texts are kept, and each is answered OK.
struct RealApplication {
  ui::win32::Win32Backend backend;
  ui::Application app;
  std::vector<std::string> errors;

  RealApplication() {
    app.SetBackend(&backend);
    app.OnMessageBox = [this](const std::string& text, const std::string&, unsigned) {
      errors.push_back(text);
      return ui::mb::IdOk;
    };
  }
  RealApplication(const RealApplication&) = delete;
  RealApplication& operator=(const RealApplication&) = delete;
};

}  // namespace framix::win32_testing
