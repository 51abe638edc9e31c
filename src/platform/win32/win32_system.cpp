/*
 * Wraps files, processes and the shell in Win32 calls. Removals count as done when nothing exists
 * at the path afterwards. The window searches pass a stack struct through LPARAM to an EnumWindows
 * callback, which fills in its result fields. The program search stops at its first match.
 */
#include <windows.h>

#include <shellapi.h>

#include <algorithm>

#include "platform/file_bytes.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/replacing_file.h"
#include "platform/shell.h"
#include "platform/win32/long_path.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"

namespace framix::platform {
namespace {

// className refers to the caller's string, so this struct must not outlive the call that made it.
struct ProcessWindows {
  DWORD processId;
  const std::wstring& className;
  bool found = false;
};

// The callback always returns TRUE, so every window of the process with a matching class gets
// WM_QUIT, not just the first.
BOOL CALLBACK PostQuitIfOfProcess(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ProcessWindows*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  if (pid == search->processId && search->className == name) {
    PostMessageW(window, WM_QUIT, 0, 0);
    search->found = true;
  }
  return TRUE;
}

struct ProgramWindow {
  const std::wstring& className;
  const std::wstring& executablePath;
  std::optional<uint32_t> processId;
};

// Returning FALSE ends EnumWindows at the first window whose class matches and whose process image
// equals executablePath, compared case-insensitively; windows whose process cannot be opened or
// queried are skipped.
BOOL CALLBACK FindIfOfProgram(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ProgramWindow*>(param);
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  if (search->className != name) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process.valid()) return TRUE;
  // length goes in as the buffer size and comes back as the characters written, without the
  // terminator.
  std::wstring image(32768, L'\0');
  DWORD length = static_cast<DWORD>(image.size());
  if (!QueryFullProcessImageNameW(process.get(), 0, image.data(), &length)) return TRUE;
  image.resize(length);
  if (CompareStringOrdinal(image.c_str(), static_cast<int>(image.size()),
                           search->executablePath.c_str(),
                           static_cast<int>(search->executablePath.size()), TRUE) != CSTR_EQUAL) {
    return TRUE;
  }
  search->processId = pid;
  return FALSE;
}

class FilesImpl final : public Files {
 public:
  bool FileExists(const std::string& path) override {
    const DWORD a = GetFileAttributesW(Widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool DirectoryExists(const std::string& path) override {
    const DWORD a = GetFileAttributesW(Widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool CreateFolder(const std::string& path) override {
    return CreateDirectoryW(LongPathForm(path).c_str(), nullptr) != 0;
  }
  bool RemoveFolder(const std::string& path) override {
    const std::wstring wide = LongPathForm(path);
    // The result is ignored: a folder that was already gone also counts as removed.
    RemoveDirectoryW(wide.c_str());
    return GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES;
  }
  bool RemoveFile(const std::string& path) override {
    const std::wstring wide = Widen(path);
    // DeleteFile refuses read-only files, and unpacked members may carry that attribute.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wide.c_str());
    return GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES;
  }
  std::optional<std::string> ReadFile(const std::string& path, uint64_t maxBytes) override {
    // Shared for reading only: nobody changes the bytes between two reads of this handle.
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, bytes, maxBytes, Sharing::ReadersOnly) != ReadFileResult::Ok)
      return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
  }
  // Commit is reached only after Write reported success; a FileError thrown on the way returns
  // false.
  bool WriteFile(const std::string& path, std::string_view bytes) override {
    try {
      ReplacingFile file(path);
      if (!file.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return false;
      file.Commit();
      return true;
    } catch (const FileError&) {
      return false;
    }
  }
  std::string TempFolder() override {
    // The reported length includes the terminator while the buffer is too small.
    std::wstring buffer(MAX_PATH + 1, L'\0');
    // With a 261-character buffer and a 300-character temp path, the call returns 301, the buffer
    // grows to 302, and the next call returns 300, which fits.
    for (;;) {
      const DWORD n = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
      if (n == 0) return {};
      if (n < buffer.size()) return Narrow(std::wstring_view(buffer.data(), n));
      buffer.resize(n + 1);
    }
  }
};

class ProcessImpl final : public Process {
 public:
  std::string ExecutablePath() override {
    // Long paths: grow the buffer until the whole name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    // A return equal to the buffer size means the name was cut, so the buffer doubles (260, 520,
    // 1040, and so on). A zero return on failure gives an empty string.
    for (;;) {
      const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (n < buffer.size()) return Narrow(std::wstring_view(buffer.data(), n));
      buffer.resize(buffer.size() * 2);
    }
  }
  std::string CommandLine() override { return Narrow(GetCommandLineW()); }
  uint32_t Id() override { return GetCurrentProcessId(); }
  void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }
  bool PostQuitToWindowOf(uint32_t processId, const std::string& className) override {
    const std::wstring name = Widen(className);
    ProcessWindows search{processId, name};
    EnumWindows(PostQuitIfOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  bool WaitForEnd(uint32_t processId, uint32_t timeoutMs) override {
    UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    // No process of that number: it has ended already.
    if (!process.valid()) return GetLastError() == ERROR_INVALID_PARAMETER;
    return WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0;
  }
  std::optional<uint32_t> FindWindowOfProgram(const std::string& className,
                                              const std::string& executablePath) override {
    const std::wstring name = Widen(className);
    const std::wstring path = Widen(executablePath);
    // processId stays empty unless the callback finds a match.
    ProgramWindow search{name, path, std::nullopt};
    EnumWindows(FindIfOfProgram, reinterpret_cast<LPARAM>(&search));
    return search.processId;
  }
};

class ShellImpl final : public Shell {
 public:
  // The result is discarded, so a failed open goes unreported.
  void Open(const std::string& target) override {
    ShellExecuteW(nullptr, L"open", Widen(target).c_str(), L"", L"", SW_SHOW);
  }
  bool Start(const std::string& program, const std::string& parameters) override {
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", Widen(program).c_str(),
                                           Widen(parameters).c_str(), L"", SW_SHOW);
    // Values above 32 mean success.
    return reinterpret_cast<INT_PTR>(result) > 32;
  }
};

}  // namespace

Files& Win32Files() {
  static FilesImpl files;
  return files;
}
Process& Win32Process() {
  static ProcessImpl process;
  return process;
}
Shell& Win32Shell() {
  static ShellImpl shell;
  return shell;
}

}  // namespace framix::platform
