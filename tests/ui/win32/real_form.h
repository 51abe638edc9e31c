#pragma once

// A form of 400 x 300 client pixels with real Win32 windows, for the controls a test lays out
// on it; Show makes the windows once they are laid out.
#include "ui/application.h"
#include "ui/form.h"
#include "ui/win32/win32_backend.h"

namespace framix::ui::testing {

struct RealForm {
  win32::Win32Backend backend;
  Application app;
  Form form{app};
  RealForm() {
    app.SetBackend(&backend);
    form.SetClientSize(400, 300);
  }
  void Show() {
    app.CreateForm(form);
    form.Show();
  }
};

}  // namespace framix::ui::testing
