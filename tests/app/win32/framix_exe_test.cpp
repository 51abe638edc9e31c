#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenarios.h"
#include "app/win32/exe_test_support.h"
#include "app/win32/running_framix.h"
#include "app/win32/scenario_exe.h"
#include "image/jpeg_fixtures.h"
#include "platform/win32/wide.h"

namespace {

using namespace framix::exe_testing;

TEST(FramixExe, StartsShowsMainWindowAndExitsCleanlyWhenClosed) {
  ProcessGroup group;
  PROCESS_INFORMATION pi = StartProgram(group, LoopbackExe(), L"");
  ASSERT_NE(pi.hProcess, nullptr) << GetLastError();

  HWND main = WaitForWindow(L"TfmQvFramix", pi.dwProcessId, 20000);
  ASSERT_NE(main, nullptr) << "no visible window of class TfmQvFramix appeared";

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(ExitCodeWithin(pi.hProcess, 20000), 0u);
  CloseHandles(pi);
}

// A damaged photo named on the command line, as "Open with" passes it: the error box
// appears over the main window, and after it the program runs on and closes normally.
TEST(FramixExe, ADamagedPhotoOnTheCommandLineShowsAnErrorAndKeepsRunning) {
  namespace scenarios = framix::scenarios;
  for (const scenarios::Refused& damaged :
       {scenarios::EmptyFile("framix empty.jpg"), scenarios::HugeHeader("framix huge.jpg")}) {
    SCOPED_TRACE(damaged.file.name);
    RunningFramix framix(L"Фрамикс проверка " + framix::platform::Widen(damaged.file.name));
    ScenarioExe driver(framix);
    scenarios::Play(scenarios::ADamagedPhotoOnTheCommandLine(damaged), driver);
    framix.Close();
  }
}

}  // namespace
