#include <windows.h>

#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/main_window.h"
#include "ui/application.h"
#include "ui/win32/win32_backend.h"

namespace framix {

// The usual start: the three windows in their order, only the main one shown, and the
// message loop until the main window closes.
int RunNormalStart() {
  ui::win32::Win32Backend backend;
  ui::Application app;
  app.SetBackend(&backend);
  app.Title = "Фрамикс";

  TfmQvFramix fmQvFramix(app);
  app.CreateForm(fmQvFramix);
  TForm2 Form2(app);
  app.CreateForm(Form2);
  TfmDialog fmDialog(app);
  app.CreateForm(fmDialog);

  fmQvFramix.Show();
  app.Run();
  return 0;
}

}  // namespace framix

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return framix::RunNormalStart(); }
