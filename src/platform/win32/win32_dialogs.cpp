#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>
#include <vector>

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

  std::optional<std::vector<std::string>> RunOpenManyDialog(const std::string& filter) override {
    const std::wstring filterPairs = FilterPairs(filter);
    // Many names of one folder: a large buffer, which the dialog fills with the folder and
    // the names after it, each ended by a NUL, the whole by two.
    std::wstring buffer(1 << 20, L'\0');
    OPENFILENAMEW ofn = Dialog(filterPairs, buffer);
    ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    std::vector<std::wstring> parts;
    for (const wchar_t* at = buffer.c_str(); *at; at += wcslen(at) + 1) parts.emplace_back(at);
    std::vector<std::string> paths;
    if (parts.size() == 1) {  // one file: its full path alone
      paths.push_back(Narrow(parts[0]));
      return paths;
    }
    std::wstring folder = parts.empty() ? std::wstring() : parts[0];
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    for (size_t i = 1; i < parts.size(); ++i) paths.push_back(Narrow(folder + parts[i]));
    return paths;
  }

  // The folder picker of the common item dialog; where it cannot be made, the older folder
  // browser.
  std::optional<std::string> RunFolderDialog(const std::string& title) override {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    struct ComEnd {
      bool on;
      ~ComEnd() {
        if (on) CoUninitialize();
      }
    } comEnd{SUCCEEDED(com)};
    const std::wstring wideTitle = Widen(title);
    IFileOpenDialog* dialog = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&dialog)))) {
      std::optional<std::string> chosen;
      DWORD options = 0;
      dialog->GetOptions(&options);
      dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
      dialog->SetTitle(wideTitle.c_str());
      if (SUCCEEDED(dialog->Show(GetActiveWindow()))) {
        IShellItem* item = nullptr;
        if (SUCCEEDED(dialog->GetResult(&item))) {
          PWSTR path = nullptr;
          if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
            chosen = Narrow(path);
            CoTaskMemFree(path);
          }
          item->Release();
        }
      }
      dialog->Release();
      return chosen;
    }
    BROWSEINFOW info{};
    info.hwndOwner = GetActiveWindow();
    info.lpszTitle = wideTitle.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    if (!list) return std::nullopt;
    std::wstring path(32768, L'\0');
    const bool got =
        SHGetPathFromIDListEx(list, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
    CoTaskMemFree(list);
    if (!got) return std::nullopt;
    return Narrow(path.c_str());
  }

 private:
  // The dialog's set-up both dialogs share: owned by the active window, the filter's first
  // pair chosen, the names written into buffer.
  static OPENFILENAMEW Dialog(const std::wstring& filterPairs, std::wstring& buffer) {
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filterPairs.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.Flags = OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_EXPLORER;
    return ofn;
  }

  static std::optional<std::string> Run(const std::string& filter,
                                        const std::string& initialFileName, bool save) {
    const std::wstring filterPairs = FilterPairs(filter);
    // Room for long paths; the dialog reports a too-small buffer as a failure.
    std::wstring file(32768, L'\0');
    const std::wstring initial = Widen(initialFileName);
    initial.copy(file.data(), file.size() - 1);

    OPENFILENAMEW ofn = Dialog(filterPairs, file);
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
