#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framix::net {

// The cookies one client has been given; they live as long as the client. Matching follows
// the usual host, domain and path rules; expiry dates are not kept (a cookie lasts as long
// as the client), but Max-Age 0 or less removes one.
class TCookieJar {
 public:
  // Takes the value of a Set-Cookie (or Set-Cookie2) header received for a request to host
  // and path (path + document, without parameters).
  void Store(std::string_view header, std::string_view host, std::string_view path);
  // The Cookie header value for a request to host and path; empty when none matches. Only
  // plain connections exist, so cookies marked Secure are never sent.
  std::string CookieHeader(std::string_view host, std::string_view path) const;
  std::size_t Count() const { return cookies_.size(); }

 private:
  struct TCookie {
    std::string Name;
    std::string Value;
    std::string Domain;  // lower case
    std::string Path;
    bool HostOnly = true;
    bool Secure = false;
  };
  std::vector<TCookie> cookies_;
};

}  // namespace framix::net
