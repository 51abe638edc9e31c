#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/win32/exe_test_support.h"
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

// The message box a process shows: a dialog of the standard class, owned by that process.
HWND WaitForMessageBox(DWORD processId, DWORD timeoutMs) {
  return WaitForWindow(L"#32770", processId, timeoutMs);
}

// A damaged photo named on the command line, as "Open with" passes it: the error box
// appears over the main window, and after it the program runs on and closes normally.
TEST(FramixExe, ADamagedPhotoOnTheCommandLineShowsAnErrorAndKeepsRunning) {
  using namespace framix::image::testing;
  EncodeOptions o;
  o.width = 8, o.height = 8;
  std::vector<uint8_t> huge = EncodeJpeg(o, TestPicture(8, 8, 3));
  const size_t sof = FindMarker(huge, 0xC0);
  ASSERT_NE(sof, std::string::npos);
  huge[sof + 3] = 0xFF, huge[sof + 4] = 0xDC, huge[sof + 5] = 0xFF, huge[sof + 6] = 0xDC;

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const struct {
    const wchar_t* name;
    std::vector<uint8_t> bytes;
    const wchar_t* says;
  } cases[] = {
      {L"framix empty.jpg", {}, L"Не удалось открыть «framix empty.jpg»: файл пуст."},
      {L"framix huge.jpg", huge, L"в нём 65500 × 65500 пикселей"},
  };
  for (const auto& c : cases) {
    const std::wstring photo = std::wstring(temp) + c.name;
    WriteFile(framix::platform::Narrow(photo), c.bytes);
    ProcessGroup group;
    PROCESS_INFORMATION pi = StartProgram(group, LoopbackExe(), L"\"" + photo + L"\"");
    ASSERT_NE(pi.hProcess, nullptr) << GetLastError();

    HWND box = WaitForMessageBox(pi.dwProcessId, 20000);
    ASSERT_NE(box, nullptr) << c.name << ": no error box";
    EXPECT_NE(MessageBoxText(box).find(c.says), std::wstring::npos)
        << framix::platform::Narrow(MessageBoxText(box));
    HWND main = WaitForWindow(L"TfmQvFramix", pi.dwProcessId, 5000);
    EXPECT_NE(main, nullptr) << "the main window stays";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 500), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the program ended after the error box";

    if (main) PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCodeWithin(pi.hProcess, 20000), 0u) << framix::platform::Narrow(c.name);
    CloseHandles(pi);
    DeleteFileW(photo.c_str());
  }
}

}  // namespace
