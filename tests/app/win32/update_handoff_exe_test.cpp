#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

std::wstring TestFolder() {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Stands in for the running old version: a top-level window of the main window's class
// on a thread of its own, which reports whether WM_QUIT reached it.
class OldInstance {
 public:
  OldInstance() {
    thread_ = std::thread([this] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"TfmQvFramix";
      // The class may be registered already, by a real main window of this process: then
      // it is borrowed and left registered.
      const bool ownsClass = RegisterClassW(&wc) != 0;
      window_ = CreateWindowExW(0, L"TfmQvFramix", L"old", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                nullptr, wc.hInstance, nullptr);
      ready_ = true;
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      gotQuit_ = msg.message == WM_QUIT;
      DestroyWindow(window_);
      if (ownsClass) UnregisterClassW(L"TfmQvFramix", wc.hInstance);
    });
    while (!ready_) Sleep(10);
  }
  ~OldInstance() {
    if (thread_.joinable()) {
      PostMessageW(window_, WM_QUIT, 0, 0);
      thread_.join();
    }
  }
  bool WaitForQuit() {
    for (int i = 0; i < 200 && !gotQuit_; ++i) Sleep(25);
    return gotQuit_;
  }

 private:
  std::thread thread_;
  HWND window_ = nullptr;
  std::atomic<bool> ready_{false};
  std::atomic<bool> gotQuit_{false};
};

struct WindowSearch {
  DWORD processId;
  bool visible = false;
};

BOOL CALLBACK FindVisibleWindowOf(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->processId && IsWindowVisible(window)) search->visible = true;
  return TRUE;
}

// The installed copy that the hand-off starts is a normal start: wait for its window and
// close it again, so that no instance outlives the test.
void CloseStartedInstance() {
  bool closed = false;
  for (int i = 0; i < 400; ++i) {
    bool any = false;
    for (HWND w = FindWindowW(L"TfmQvFramix", nullptr); w; w = FindWindowExW(nullptr, w, L"TfmQvFramix", nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == GetCurrentProcessId()) continue;
      any = true;
      if (IsWindowVisible(w)) {
        PostMessageW(w, WM_CLOSE, 0, 0);
        closed = true;
      }
    }
    if (closed && !any) return;
    Sleep(50);
  }
}

TEST(UpdateHandOffExe, ClosesTheOldInstanceCopiesOverTheInstallationAndShowsNoWindow) {
  const std::wstring base = TestFolder();
  const std::wstring tempFolder = base + L"Temp_handoff\\";
  const std::wstring installFolder = base + L"handoff install\\";
  CreateDirectoryW(tempFolder.c_str(), nullptr);
  CreateDirectoryW(installFolder.c_str(), nullptr);
  DeleteFileW((installFolder + L"Framix.exe").c_str());
  // The loopback build: the installed copy it starts checks for updates on this machine only.
  ASSERT_TRUE(CopyFileW((base + L"FramixLoopback.exe").c_str(), (tempFolder + L"Framix.exe").c_str(), FALSE));

  OldInstance old;
  std::wstring exe = tempFolder + L"Framix.exe";
  std::wstring commandLine = L"\"" + exe + L"\" \"" + installFolder + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &si, &pi));

  WindowSearch search{pi.dwProcessId};
  while (WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT) {
    EnumWindows(FindVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
  }
  DWORD exitCode = 1;
  GetExitCodeProcess(pi.hProcess, &exitCode);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(old.WaitForQuit()) << "the running instance got no WM_QUIT";
  EXPECT_FALSE(search.visible) << "the hand-off showed a window";
  EXPECT_NE(GetFileAttributesW((installFolder + L"Framix.exe").c_str()), INVALID_FILE_ATTRIBUTES)
      << "nothing was copied over the installation";
  CloseStartedInstance();
}

}  // namespace
