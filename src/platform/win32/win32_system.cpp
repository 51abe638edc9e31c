#include <windows.h>

#include <shellapi.h>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/win32/wide.h"

namespace framix::platform {
namespace {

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
  bool CopyFileOver(const std::string& from, const std::string& to) override {
    return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE) != 0;
  }
  bool RemoveFile(const std::string& path) override {
    const std::wstring wide = Widen(path);
    // DeleteFile refuses read-only files, and unpacked members may carry that attribute.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wide.c_str());
    return GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES;
  }
  std::string TempFolder() override {
    // The reported length includes the terminator while the buffer is too small.
    std::wstring buffer(MAX_PATH + 1, L'\0');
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
    for (;;) {
      const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (n < buffer.size()) return Narrow(std::wstring_view(buffer.data(), n));
      buffer.resize(buffer.size() * 2);
    }
  }
  std::string CommandLine() override { return Narrow(GetCommandLineW()); }
  void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }
  bool PostQuitToWindowOfClass(const std::string& className) override {
    HWND window = FindWindowW(Widen(className).c_str(), nullptr);
    if (!window) return false;
    PostMessageW(window, WM_QUIT, 0, 0);
    return true;
  }
};

class ShellImpl final : public Shell {
 public:
  void Open(const std::string& target) override {
    ShellExecuteW(nullptr, L"open", Widen(target).c_str(), L"", L"", SW_SHOW);
  }
  void Start(const std::string& program, const std::string& parameters) override {
    ShellExecuteW(nullptr, L"open", Widen(program).c_str(), Widen(parameters).c_str(), L"",
                  SW_SHOW);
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
