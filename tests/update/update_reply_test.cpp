/*
 * Checks the two helpers behind the update check. SplitBySeparator cuts text at every occurrence
 * of a separator and keeps empty and untrimmed pieces. UpdateCheckUrl builds the check address
 * from a host and an SSID.
 */
#include "update/update_reply.h"

#include <gtest/gtest.h>

namespace framix::update {
namespace {

TEST(SplitBySeparator, KeepsEveryPieceUntrimmed) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a;b;c", {"a", "b", "c"}},
      {";;", {"", "", ""}},
      {"a;;b", {"a", "", "b"}},
      {"a;", {"a", ""}},
      {" a ;b\r\n", {" a ", "b\r\n"}},
  };
  // n separators give n+1 pieces, so "" yields one empty piece and "a;" ends with an empty one.
  for (const Case& c : cases) EXPECT_EQ(SplitBySeparator(";", c.text), c.pieces) << c.text;
  // A separator longer than one character matches only whole, so the lone ':' in "b:c" stays
  // inside its piece.
  EXPECT_EQ(SplitBySeparator("::", "a::b:c::"), (std::vector<std::string>{"a", "b:c", ""}));
}

TEST(UpdateCheckUrl, EncodesWhatWouldBreakTheRequestLineOrArriveChanged) {
  struct Case {
    std::string ssid;
    std::string query;
  };
  const Case cases[] = {
      {"", "&ssid="},
      {"s1&l=ru", "&ssid=s1&l=ru"},
      {"a b\r\nc\t", "&ssid=a%20b%0D%0Ac%09"},
      {"x#y\x7F", "&ssid=x%23y%7F"},
      {"\xD1\x8F", "&ssid=%D1%8F"},
      {"x%41y%", "&ssid=x%2541y%25"},
      {"a\\b/c", "&ssid=a%5Cb/c"},
  };
  // Space, CR, LF, tab, '#', DEL, bytes above 0x7F, '%' and backslash are percent-encoded byte by
  // byte. '&', '=' and '/' pass unchanged, so "s1&l=ru" adds an l parameter.
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateCheckUrl("host.example:81", c.ssid),
              "http://host.example:81/_tools/updater2.php?sid=86387&r=6" + c.query)
        << c.ssid;
  }
}

}  // namespace
}  // namespace framix::update
