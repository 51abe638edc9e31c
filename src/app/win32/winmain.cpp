#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/main_window.h"
#include "app/update_handoff.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_services.h"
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

  TfmQvFramix fmQvFramix(app, platform::Win32Services());
  app.CreateForm(fmQvFramix);
  TForm2 Form2(app);
  app.CreateForm(Form2);
  TfmDialog fmDialog(app, fmQvFramix.UiLanguage);
  app.CreateForm(fmDialog);
  fmQvFramix.fmDialog = &fmDialog;
  fmQvFramix.Form2 = &Form2;

  fmQvFramix.Show();
  app.Run();
  return 0;
}

}  // namespace framix

namespace {

// The last line of defence: every handler has its own error box, so only a failure of the
// program's own start-up or shutdown arrives here. It is shown, and the process ends
// cleanly instead of vanishing.
int ReportFatal(const char* message) {
  const std::wstring text = framix::platform::Widen(message);
  MessageBoxW(nullptr, text.c_str(), L"Framix", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  return 1;
}

}  // namespace

// A copy that an update started from its folder below the temporary folder, with the
// hand-off arguments, hands over to the installed program; a start asked by a hand-off to
// clear its update folder away does that alone, with no window; every other start is the
// usual one. A hand-off that could not complete says so and ends with exit code 1.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    framix::platform::Services& os = framix::platform::Win32Services();
    const std::vector<std::string> args = framix::SplitCommandLine(os.process.CommandLine());
    const std::string tempFolder = os.files.TempFolder();
    if (const auto removal = framix::update::ReadUpdateFolderRemoval(
            args, framix::update::kRemoveUpdateOption, tempFolder)) {
      framix::update::RemoveUpdateFolder(os, *removal);
      return 0;
    }
    const auto request =
        framix::ReadHandOffRequest(os.process, os.process.ExecutablePath(), tempFolder, args);
    if (request) {
      const auto failure = framix::RunUpdateHandOff(os, *request);
      if (!failure) return 0;
      const std::wstring text = framix::platform::Widen(failure->text);
      const std::wstring caption = framix::platform::Widen(failure->caption);
      // Above the program the hand-off has just started again, which would hide it.
      MessageBoxW(nullptr, text.c_str(), caption.c_str(),
                  MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
      return 1;
    }
    framix::RunNormalStart();
  } catch (const std::exception& e) {
    return ReportFatal(e.what());
  } catch (...) {
    return ReportFatal("Unknown error");
  }
  // Update workers may still run: end them with the process before static destructors
  // could take anything from under them.
  ExitProcess(0);
}
