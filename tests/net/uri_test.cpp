/*
 * Checks that TUri::Parse splits a URL into its nine text fields. Each field is compared on its
 * own so that a failure names both the field and the URL.
 */
#include "net/uri.h"

#include <gtest/gtest.h>

namespace framix::net {
namespace {

struct UriCase {
  const char* url;
  // The braces fill the fields in the order listed in the comment.
  TUri expected;  // Protocol, Username, Password, Host, Port, Path, Document, Params, Bookmark
};

// Backslashes become slashes everywhere, even in the query. A password with no user name is
// dropped, and the port stays as text, empty when absent. Path ends in '/' and is "/" for a bare
// host, but empty for relative input with no directory. Params start at the first '?' or '=' after
// the document, and a '#' before any '?' puts the rest into Bookmark.
TEST(TUri, Parse) {
  const UriCase cases[] = {
      {"http://www.example.org/_tools/updater2.php?sid=86387&r=6&ssid=",
       {"http", "", "", "www.example.org", "", "/_tools/", "updater2.php",
        "?sid=86387&r=6&ssid=", ""}},
      {"http://host:8080/a/b/c.html", {"http", "", "", "host", "8080", "/a/b/", "c.html", "", ""}},
      {"http://user:pw@host/", {"http", "user", "pw", "host", "", "/", "", "", ""}},
      {"http://:pw@host/", {"http", "", "", "host", "", "/", "", "", ""}},
      {"http://user@host:81", {"http", "user", "", "host", "81", "/", "", "", ""}},
      {"http://host", {"http", "", "", "host", "", "/", "", "", ""}},
      {"http://host?x=1", {"http", "", "", "host", "", "/", "", "?x=1", ""}},
      {"HTTP:\\\\host\\dir\\doc.php?a=b\\c",
       {"HTTP", "", "", "host", "", "/dir/", "doc.php", "?a=b/c", ""}},
      {"http://h/doc.php?a=1#frag", {"http", "", "", "h", "", "/", "doc.php", "?a=1", "frag"}},
      {"http://h/doc#frag?a=1", {"http", "", "", "h", "", "/", "doc", "", "frag?a=1"}},
      {"http://h/d/x=1/y", {"http", "", "", "h", "", "/d/", "x", "=1/y", ""}},
      {"http://h/a?b/c", {"http", "", "", "h", "", "/", "a", "?b/c", ""}},
      {"doc.php?x", {"", "", "", "", "", "", "doc.php", "?x", ""}},
      {"/abs/doc.php", {"", "", "", "", "", "/abs/", "doc.php", "", ""}},
      {"sub/doc", {"", "", "", "", "", "sub/", "doc", "", ""}},
      {"", {"", "", "", "", "", "", "", "", ""}},
  };
  // Comparing field by field means one wrong field still lets the others be reported.
  for (const auto& c : cases) {
    const TUri u = TUri::Parse(c.url);
    const TUri& e = c.expected;
    EXPECT_EQ(u.Protocol, e.Protocol) << c.url;
    EXPECT_EQ(u.Username, e.Username) << c.url;
    EXPECT_EQ(u.Password, e.Password) << c.url;
    EXPECT_EQ(u.Host, e.Host) << c.url;
    EXPECT_EQ(u.Port, e.Port) << c.url;
    EXPECT_EQ(u.Path, e.Path) << c.url;
    EXPECT_EQ(u.Document, e.Document) << c.url;
    EXPECT_EQ(u.Params, e.Params) << c.url;
    EXPECT_EQ(u.Bookmark, e.Bookmark) << c.url;
  }
}

}  // namespace
}  // namespace framix::net
