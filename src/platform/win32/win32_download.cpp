#include <windows.h>

#include <objbase.h>
#include <urlmon.h>

#include "platform/download.h"
#include "platform/win32/wide.h"

namespace framix::platform {
namespace {

class DownloadsImpl final : public Downloads {
 public:
  bool DownloadToFile(const std::string& url, const std::string& path) override {
    // urlmon is COM: the worker thread that downloads needs its own apartment.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HRESULT hr =
        URLDownloadToFileW(nullptr, Widen(url).c_str(), Widen(path).c_str(), 0, nullptr);
    if (SUCCEEDED(com)) CoUninitialize();
    return hr == S_OK;
  }
};

}  // namespace

Downloads& Win32Downloads() {
  static DownloadsImpl downloads;
  return downloads;
}

}  // namespace framix::platform
