#pragma once

#include <string>
#include <string_view>

namespace framix {

// The maker's web host is a build setting (FRAMIX_WEB_HOST in CMakeLists.txt): the update
// endpoint, the archive and the web pages all live there.
#ifndef FRAMIX_WEB_HOST
#define FRAMIX_WEB_HOST "www.framix-app.example"
#endif
inline constexpr std::string_view kMakerHost = FRAMIX_WEB_HOST;

// "http://" + host + pathAndQuery, e.g. MakerUrl("/of.html?of=upd").
inline std::string MakerUrl(std::string_view pathAndQuery) {
  std::string url = "http://";
  url += kMakerHost;
  url += pathAndQuery;
  return url;
}

}  // namespace framix
