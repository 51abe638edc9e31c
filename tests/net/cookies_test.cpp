/*
 * Checks the cookie jar by storing Set-Cookie headers as if they came in reply to a given host and
 * path, then reading back the Cookie header the jar would send for other requests. The first test
 * covers host-only and Domain cookies, default and explicit paths, hosts in any case, and headers
 * the jar refuses. The second shows a cookie of the same name and path replacing the earlier one,
 * and Max-Age=0 removing it.
 */
#include "net/cookies.h"

#include <gtest/gtest.h>

namespace framix::net {
namespace {

struct StoredCookie {
  const char* header;
  const char* host;
  const char* path;
};

TEST(TCookieJar, MatchesHostDomainAndPath) {
  TCookieJar jar;
  const StoredCookie stored[] = {
      {"a=1", "www.example.org", "/dir/page.php"},  // host only, path /dir
      {"b=2; Domain=.Example.org; Path=/", "www.example.org", "/x"},
      {"c=3; Path=/dir/sub", "www.example.org", "/"},
      {"d=4; Domain=other.org", "www.example.org", "/"},  // not the host's domain: refused
      {"e=5; Secure", "www.example.org", "/"},            // never sent without https
      {"novalue", "www.example.org", "/"},
      {"=6", "www.example.org", "/"},
  };
  // A cookie without Domain or Path takes its defaults from the host and path it is stored for.
  for (const auto& s : stored) jar.Store(s.header, s.host, s.path);

  struct Request {
    const char* host;
    const char* path;
    const char* cookie;
  };
  // In the first row c (path /dir/sub) comes before a (/dir) and b (/), so longer paths are listed
  // first.
  const Request requests[] = {
      {"www.example.org", "/dir/sub/x", "c=3; a=1; b=2"},
      {"WWW.EXAMPLE.ORG", "/dir", "a=1; b=2"},
      {"www.example.org", "/dirt", "b=2"},
      {"example.org", "/dir/", "b=2"},
      {"img.example.org", "/", "b=2"},
      {"badexample.org", "/", ""},
      {"other.org", "/", ""},
  };
  for (const auto& r : requests) {
    EXPECT_EQ(jar.CookieHeader(r.host, r.path), r.cookie) << r.host << r.path;
  }
}

TEST(TCookieJar, ReplacesAndRemoves) {
  TCookieJar jar;
  jar.Store("s=1; Path=/", "h", "/");
  jar.Store("s=2; Path=/", "h", "/");
  EXPECT_EQ(jar.CookieHeader("h", "/"), "s=2");
  jar.Store("s=; Max-Age=0; Path=/", "h", "/");
  EXPECT_EQ(jar.CookieHeader("h", "/"), "");
  EXPECT_EQ(jar.Count(), 0u);
}

}  // namespace
}  // namespace framix::net
