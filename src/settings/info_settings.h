#pragma once

#include <cstdint>
#include <string>

namespace framix {

// The [Info] values of the settings file, read at start.
struct TInfoSettings {
  int32_t Croped = 0;            // photos saved so far
  bool ShowUpdateDialog = true;  // false once the user asked not to see the update offer again
  std::string SSID;              // the identifier the update check exchanges with the server
};

}  // namespace framix
