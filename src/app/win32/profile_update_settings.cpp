/*
 * Implements update::UpdateSettings over the [Info] section of an INI file through the Windows
 * profile functions, reading or writing the file on each call with nothing cached.
 */
#include "app/win32/profile_update_settings.h"

#include <windows.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/win32/wide.h"

namespace framix {
namespace {

class ProfileSettings final : public update::UpdateSettings {
 public:
  explicit ProfileSettings(const std::string& path)
      : path_(path), widePath_(platform::Widen(path)) {}

  std::string Ssid() override { return Read(L"SSID"); }
  bool ShowUpdateDialog() override {
    // Read as an integer: any non-zero one is true, anything else keeps the default.
    const std::string text = Read(L"ShowUpdateDialog");
    // A missing or empty value keeps the default of showing the dialog.
    if (text.empty()) return true;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    // Only text that parses completely to zero (such as "0" or "0x0") turns the dialog off; "no"
    // or "0 " leave it on.
    return *end != '\0' || value != 0;
  }
  void StoreSsid(const std::string& ssid) override { Write(L"SSID", ssid); }
  void StoreShowUpdateDialogOff() override { Write(L"ShowUpdateDialog", "0"); }

 private:
  std::string Read(const wchar_t* key) {
    // Values longer than the buffer come back cut short.
    wchar_t buffer[2048] = {};
    const DWORD n = GetPrivateProfileStringW(L"Info", key, L"", buffer, 2048, widePath_.c_str());
    return platform::Narrow(std::wstring_view(buffer, n));
  }
  void Write(const wchar_t* key, const std::string& value) {
    // A failed write throws, naming the file by its narrow path, which path_ keeps for this
    // message only.
    if (!WritePrivateProfileStringW(L"Info", key, platform::Widen(value).c_str(),
                                    widePath_.c_str()))
      throw std::runtime_error("Unable to write to " + path_);
  }

  std::string path_;
  std::wstring widePath_;
};

}  // namespace

std::shared_ptr<update::UpdateSettings> ProfileUpdateSettings(const std::string& iniPath) {
  return std::make_shared<ProfileSettings>(iniPath);
}

}  // namespace framix
