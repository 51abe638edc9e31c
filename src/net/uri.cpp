#include "net/uri.h"

#include <algorithm>

namespace framix::net {

TUri TUri::Parse(std::string_view url) {
  // In UTF-8 a 0x5C byte is always a backslash of its own, never part of a longer
  // character, so a plain replacement is safe.
  std::string text(url);
  std::replace(text.begin(), text.end(), '\\', '/');

  TUri uri;
  std::string rest;
  const size_t scheme = text.find("://");
  if (scheme == std::string::npos) {
    rest = text;
  } else {
    uri.Protocol = text.substr(0, scheme);
    const size_t start = scheme + 3;
    // The authority also ends at "?" and "#", so "http://host?x" asks host, not "host?x".
    const size_t end = std::min(text.find_first_of("/?#", start), text.size());
    std::string_view authority = std::string_view(text).substr(start, end - start);
    rest = (end < text.size() && text[end] == '/') ? text.substr(end) : "/" + text.substr(end);

    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
      const std::string_view user = authority.substr(0, at);
      const size_t colon = user.find(':');
      uri.Username = user.substr(0, colon);
      // A password without a user name means nothing.
      if (colon != std::string_view::npos && !uri.Username.empty()) {
        uri.Password = user.substr(colon + 1);
      }
      authority.remove_prefix(at + 1);
    }
    const size_t colon = authority.find(':');
    uri.Host = authority.substr(0, colon);
    if (colon != std::string_view::npos) uri.Port = authority.substr(colon + 1);
  }

  // A fragment never goes to the server, wherever its "#" stands.
  const size_t hash = rest.find('#');
  if (hash != std::string::npos) {
    uri.Bookmark = rest.substr(hash + 1);
    rest.resize(hash);
  }
  size_t params = rest.find('?');
  if (params == std::string::npos) params = rest.find('=');
  if (params == std::string::npos) params = rest.size();
  const size_t slash = std::string_view(rest).substr(0, params).rfind('/');
  const size_t documentStart = slash == std::string_view::npos ? 0 : slash + 1;
  uri.Path = rest.substr(0, documentStart);
  uri.Document = rest.substr(documentStart, params - documentStart);
  uri.Params = rest.substr(params);
  return uri;
}

}  // namespace framix::net
