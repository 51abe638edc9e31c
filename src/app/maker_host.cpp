#include "app/maker_site.h"

// FRAMIX_MAKER_HOST_OVERRIDE names another host for a copy of the program built to talk
// to a server of its own; the product takes the configured one.
#if defined(FRAMIX_MAKER_HOST_OVERRIDE)
#define FRAMIX_MAKER_HOST FRAMIX_MAKER_HOST_OVERRIDE
#elif defined(FRAMIX_WEB_HOST)
#define FRAMIX_MAKER_HOST FRAMIX_WEB_HOST
#else
#define FRAMIX_MAKER_HOST "www.framix-app.example"
#endif

namespace framix {

std::string_view MakerHost() {
  return FRAMIX_MAKER_HOST;
}

}  // namespace framix
