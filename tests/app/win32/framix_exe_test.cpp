#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The program built for a loopback web host: its update check stays on this machine.
std::wstring ExeBesideTests() {
  wchar_t self[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"FramixLoopback.exe";
}

// The main window of the given process: other instances may be about as well.
HWND WaitForWindow(const wchar_t* className, DWORD processId, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
    for (HWND w = FindWindowW(className, nullptr); w; w = FindWindowExW(nullptr, w, className, nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == processId && IsWindowVisible(w)) return w;
    }
    Sleep(50);
  }
  return nullptr;
}

TEST(FramixExe, StartsShowsMainWindowAndExitsCleanlyWhenClosed) {
  std::wstring exe = ExeBesideTests();
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &si, &pi))
      << GetLastError();

  HWND main = WaitForWindow(L"TfmQvFramix", pi.dwProcessId, 20000);
  ASSERT_NE(main, nullptr) << "no visible window of class TfmQvFramix appeared";

  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(pi.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace
