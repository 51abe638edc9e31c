#include "app/maker_site.h"

#include <cstdlib>
#include <string>

#if !defined(FRAMIX_WEB_HOST)
#define FRAMIX_WEB_HOST "www.framix-app.example"
#endif

namespace framix {

#if defined(FRAMIX_MAKER_PORT_VARIABLE)

// The copy of the program that the end-to-end tests start: its host is the port on
// 127.0.0.1 that the test listens on and names in this environment variable (the copies an
// update starts inherit it). Without one, port 0, which refuses every connect at once, so
// a copy started without a server reaches nobody. The product reads nothing of the kind.
std::string_view MakerHost() {
  static const std::string host = [] {
    const char* value = std::getenv(FRAMIX_MAKER_PORT_VARIABLE);
    const std::string port = value ? value : "";
    const bool valid = !port.empty() && port.size() <= 5 &&
                       port.find_first_not_of("0123456789") == std::string::npos;
    return "127.0.0.1:" + (valid ? port : std::string("0"));
  }();
  return host;
}

#else

std::string_view MakerHost() {
  return FRAMIX_WEB_HOST;
}

#endif

}  // namespace framix
