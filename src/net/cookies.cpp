/*
 * Keeps cookies from Set-Cookie headers in a list and builds the Cookie header for a request.
 * Store reads the name=value pair and the Domain, Path, Secure and Max-Age attributes, ignoring
 * all others such as Expires. It refuses a Domain outside the host and replaces any cookie with
 * the same name, domain and path. CookieHeader joins the cookies whose domain and path match,
 * longest path first.
 */
#include "net/cookies.h"

#include <algorithm>

#include "format/ascii_case.h"
#include "net/header_list.h"

namespace framix::net {
namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool DomainMatches(std::string_view host, std::string_view domain) {
  return host == domain || (host.size() > domain.size() && EndsWith(host, domain) &&
                            host[host.size() - domain.size() - 1] == '.');
}

// Prefix match on a path boundary: cookie path /a matches /a and /a/b but not /ab, and /a/ matches
// /a/b.
bool PathMatches(std::string_view requestPath, std::string_view cookiePath) {
  if (requestPath.substr(0, cookiePath.size()) != cookiePath) return false;
  return requestPath.size() == cookiePath.size() || cookiePath.back() == '/' ||
         requestPath[cookiePath.size()] == '/';
}

// The directory of the request path, as cookies without a Path attribute get it.
std::string DefaultPath(std::string_view path) {
  if (path.empty() || path[0] != '/') return "/";
  const std::size_t slash = path.rfind('/');
  // Cuts at the last slash: /a/b/c gives /a/b, while /c, or a path not starting with '/', gives /.
  return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

}  // namespace

void TCookieJar::Store(std::string_view header, std::string_view host, std::string_view path) {
  // The first ';' ends the name=value pair; end then steps through the attributes after it.
  std::size_t end = header.find(';');
  const std::string_view pair = header.substr(0, end);
  const std::size_t equals = pair.find('=');
  if (equals == std::string_view::npos) return;
  TCookie cookie;
  cookie.Name = Trim(pair.substr(0, equals));
  cookie.Value = Trim(pair.substr(equals + 1));
  if (cookie.Name.empty()) return;
  // Without a Domain attribute the cookie belongs to the request host, lower-cased so that later
  // comparisons ignore case.
  cookie.Domain = format::AsciiLowerCase(host);
  cookie.Path = DefaultPath(path);

  bool expired = false;
  while (end != std::string_view::npos) {
    const std::size_t start = end + 1;
    end = header.find(';', start);
    const std::string_view attribute =
        header.substr(start, end == std::string_view::npos ? end : end - start);
    const std::size_t eq = attribute.find('=');
    const std::string_view name = Trim(attribute.substr(0, eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view() : Trim(attribute.substr(eq + 1));
    if (format::SameTextAscii(name, "Domain") && !value.empty()) {
      // A leading dot is dropped, so Domain=.example.com and Domain=example.com store the same
      // domain.
      std::string domain = format::AsciiLowerCase(value.front() == '.' ? value.substr(1) : value);
      // A host may only set cookies for itself or a domain it belongs to.
      if (!DomainMatches(cookie.Domain, domain)) return;
      cookie.Domain = std::move(domain);
      cookie.HostOnly = false;
    } else if (format::SameTextAscii(name, "Path") && !value.empty() && value.front() == '/') {
      cookie.Path = value;
    } else if (format::SameTextAscii(name, "Secure")) {
      cookie.Secure = true;
    } else if (format::SameTextAscii(name, "Max-Age") && !value.empty()) {
      // A negative Max-Age, or one of only zeros, means delete: the cookie is not stored, but a
      // matching old one is still erased below. The last Max-Age in the header decides.
      expired = value.front() == '-' || value.find_first_not_of('0') == std::string_view::npos;
    }
  }

  // Name, domain and path identify a cookie, so a new one replaces the old one and moves to the
  // end of the list.
  const auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const TCookie& c) {
    return c.Name == cookie.Name && c.Domain == cookie.Domain && c.Path == cookie.Path;
  });
  if (same != cookies_.end()) cookies_.erase(same);
  if (!expired) cookies_.push_back(std::move(cookie));
}

std::string TCookieJar::CookieHeader(std::string_view host, std::string_view path) const {
  const std::string lowerHost = format::AsciiLowerCase(host);
  std::vector<const TCookie*> matching;
  for (const TCookie& c : cookies_) {
    const bool hostMatches =
        c.HostOnly ? lowerHost == c.Domain : DomainMatches(lowerHost, c.Domain);
    // Cookies marked Secure are left out of every header this builds.
    if (hostMatches && !c.Secure && PathMatches(path, c.Path)) matching.push_back(&c);
  }
  // Longer paths first, as servers expect of a more specific cookie.
  std::stable_sort(matching.begin(), matching.end(), [](const TCookie* a, const TCookie* b) {
    // stable_sort keeps the stored order among cookies with paths of equal length.
    return a->Path.size() > b->Path.size();
  });
  std::string header;
  for (const TCookie* c : matching) {
    if (!header.empty()) header += "; ";
    header += c->Name;
    header += '=';
    header += c->Value;
  }
  return header;
}

}  // namespace framix::net
