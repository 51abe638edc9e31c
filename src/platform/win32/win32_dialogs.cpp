#include <windows.h>

#include <commdlg.h>

#include "platform/dialogs.h"
#include "platform/win32/wide.h"

namespace framix::platform {
namespace {

// "JPEG (*.jpg)|*.jpg" becomes the double-NUL-terminated pairs GetOpenFileName wants.
std::wstring FilterPairs(const std::string& filter) {
  std::wstring pairs = Widen(filter);
  for (auto& c : pairs) {
    if (c == L'|') c = L'\0';
  }
  pairs.push_back(L'\0');
  pairs.push_back(L'\0');
  return pairs;
}

class FileDialogsImpl final : public FileDialogs {
 public:
  std::optional<std::string> RunOpenDialog(const std::string& filter,
                                           const std::string& initialFileName) override {
    return Run(filter, initialFileName, false);
  }
  std::optional<std::string> RunSaveDialog(const std::string& filter,
                                           const std::string& initialFileName) override {
    return Run(filter, initialFileName, true);
  }

 private:
  static std::optional<std::string> Run(const std::string& filter,
                                        const std::string& initialFileName, bool save) {
    const std::wstring filterPairs = FilterPairs(filter);
    // Room for long paths; the dialog reports a too-small buffer as a failure.
    std::wstring file(32768, L'\0');
    const std::wstring initial = Widen(initialFileName);
    initial.copy(file.data(), file.size() - 1);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filterPairs.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.Flags = OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (save) {
      ofn.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
      ofn.lpstrDefExt = L"jpg";
      if (!GetSaveFileNameW(&ofn)) return std::nullopt;
    } else if (!GetOpenFileNameW(&ofn)) {
      return std::nullopt;
    }
    return Narrow(file.c_str());
  }
};

}  // namespace

FileDialogs& Win32FileDialogs() {
  static FileDialogsImpl dialogs;
  return dialogs;
}

}  // namespace framix::platform
