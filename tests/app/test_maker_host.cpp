/*
 * Supplies MakerHost() to the test binaries from one reassignable string, loopback by default.
 */
#include "app/test_maker_host.h"

#include "app/maker_site.h"

namespace framix {

std::string& testing::TestMakerHost() {
  static std::string host = "127.0.0.1:9";
  return host;
}

std::string_view MakerHost() {
  return testing::TestMakerHost();
}

}  // namespace framix
