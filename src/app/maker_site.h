#pragma once

#include <string>
#include <string_view>

namespace framix {

// The maker's web host (FRAMIX_WEB_HOST in CMakeLists.txt): the update endpoint, the
// archive and the web pages all live there. Defined in maker_host.cpp alone, so that a
// build for the end-to-end tests can link the same program against a loopback host.
std::string_view MakerHost();

// "http://" + host + pathAndQuery, e.g. MakerUrl("/of.html?of=upd").
inline std::string MakerUrl(std::string_view pathAndQuery) {
  std::string url = "http://";
  url += MakerHost();
  url += pathAndQuery;
  return url;
}

}  // namespace framix
