#pragma once

#include <string>

namespace framix::update {

// The values the update keeps in the settings file's [Info] section.
class UpdateSettings {
 public:
  virtual ~UpdateSettings() = default;
  virtual std::string Ssid() = 0;
  virtual bool ShowUpdateDialog() = 0;
  // Both write at once and throw when the write is refused. StoreSsid is called from the
  // update-check worker.
  virtual void StoreSsid(const std::string& ssid) = 0;
  virtual void StoreShowUpdateDialogOff() = 0;
};

}  // namespace framix::update
