#pragma once

#include <windows.h>

#include <cstdio>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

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
inline std::wstring LoopbackExe() {
  return TestsFolder() + L"FramixLoopback.exe";
}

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

// A job that ends the processes in it, and those they start, when the test is done.
class ProcessGroup {
 public:
  ProcessGroup() : job_(CreateJobObjectW(nullptr, nullptr)) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  ~ProcessGroup() {
    TerminateJobObject(job_, 1);
    CloseHandle(job_);
  }
  ProcessGroup(const ProcessGroup&) = delete;
  ProcessGroup& operator=(const ProcessGroup&) = delete;
  void Adopt(HANDLE process) { AssignProcessToJobObject(job_, process); }

 private:
  HANDLE job_;
};

// This process's environment with TMP and TEMP naming `tempFolder`: the system's
// temporary folder of a program started with it.
inline std::wstring EnvironmentWithTemp(const std::wstring& tempFolder) {
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
    std::wstring name(entry, wcscspn(entry, L"="));
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    if (name == L"TMP" || name == L"TEMP") continue;
    block.append(entry).push_back(L'\0');
  }
  FreeEnvironmentStringsW(strings);
  for (const wchar_t* name : {L"TMP=", L"TEMP="}) block.append(name + tempFolder).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// Starts `exe` with the arguments in the group (so that it ends with the test), with
// `tempFolder` as its temporary folder when one is given. The caller closes the handles;
// on failure the process handle is null and GetLastError says why.
inline PROCESS_INFORMATION StartProgram(ProcessGroup& group, const std::wstring& exe,
                                        const std::wstring& arguments,
                                        const std::wstring& tempFolder = L"") {
  std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
  std::wstring environment = tempFolder.empty() ? L"" : EnvironmentWithTemp(tempFolder);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // Wine now and then loses a new process before any of its code has run (the host
  // process dies while Wine's loader maps it) and reports ERROR_INTERNAL_ERROR: nothing
  // of the program was tried, so it is started again. Any other refusal is the answer.
  for (int attempt = 1;; ++attempt) {
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                       CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                       environment.empty() ? nullptr : environment.data(), nullptr, &si, &pi))
      break;
    const DWORD error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR || attempt == 3) {
      SetLastError(error);
      return {};
    }
    std::fprintf(stderr, "the system lost a starting process (error %lu); starting it again\n",
                 static_cast<unsigned long>(error));
    Sleep(200);
  }
  group.Adopt(pi.hProcess);
  ResumeThread(pi.hThread);
  return pi;
}

// The exit code of a started program once it has ended, or nothing while it still runs
// after timeoutMs.
inline std::optional<DWORD> ExitCodeWithin(HANDLE process, DWORD timeoutMs) {
  if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process, &code);
  return code;
}

// Closes the handles StartProgram gave, once.
inline void CloseHandles(PROCESS_INFORMATION& pi) {
  if (pi.hThread) CloseHandle(pi.hThread);
  if (pi.hProcess) CloseHandle(pi.hProcess);
  pi = {};
}

// A visible top-level window of the class in any process but these, or null after timeoutMs.
inline HWND WaitForWindowNotOf(const wchar_t* className, const std::vector<DWORD>& notProcesses,
                               DWORD timeoutMs) {
  for (DWORD waited = 0;; waited += 50) {
    for (HWND w = FindWindowW(className, nullptr); w;
         w = FindWindowExW(nullptr, w, className, nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      bool excluded = false;
      for (const DWORD p : notProcesses) excluded = excluded || p == pid;
      if (!excluded && IsWindowVisible(w)) return w;
    }
    if (waited >= timeoutMs) return nullptr;
    Sleep(50);
  }
}

// A child window of `parent` with exactly this text, or null after timeoutMs: a window
// shows before all its controls exist.
inline HWND WaitForChildWithText(HWND parent, const std::wstring& text, DWORD timeoutMs) {
  struct Search {
    const std::wstring& text;
    HWND found = nullptr;
  };
  for (DWORD waited = 0;; waited += 50) {
    Search search{text};
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM p) -> BOOL {
          auto* s = reinterpret_cast<Search*>(p);
          wchar_t buffer[512] = {};
          GetWindowTextW(w, buffer, 512);
          if (s->text != buffer) return TRUE;
          s->found = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found || waited >= timeoutMs) return search.found;
    Sleep(50);
  }
}

}  // namespace framix::exe_testing
