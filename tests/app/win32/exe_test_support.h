#pragma once

#include <windows.h>

#include <string>

// What the tests that start the program need: where it is, and its windows.
namespace framix::exe_testing {

// The folder of the test executable, with its trailing separator.
inline std::wstring TestsFolder() {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// The program built for a loopback web host: its update check stays on this machine.
inline std::wstring LoopbackExe() { return TestsFolder() + L"FramixLoopback.exe"; }

// A visible top-level window of the class in the given process (other instances may be
// about as well), or null after timeoutMs.
inline HWND WaitForWindow(const wchar_t* className, DWORD processId, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
    for (HWND w = FindWindowW(className, nullptr); w;
         w = FindWindowExW(nullptr, w, className, nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == processId && IsWindowVisible(w)) return w;
    }
    Sleep(50);
  }
  return nullptr;
}

// The text of a message box: the static control that holds the message.
inline std::wstring MessageBoxText(HWND box) {
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  return text;
}

}  // namespace framix::exe_testing
