#pragma once

#include <string>
#include <string_view>

namespace framix::net {

// A URL in the parts the client works with; every part is text as written, nothing is
// decoded. Params keeps its leading "?"; Path ends with "/".
struct TUri {
  std::string Protocol;
  std::string Username;
  std::string Password;
  std::string Host;
  std::string Port;
  std::string Path;
  std::string Document;
  std::string Params;
  std::string Bookmark;

  // Backslashes count as slashes. Without "://" the whole text is path, document and
  // parameters (a relative URL). Never fails: any text gives some split.
  static TUri Parse(std::string_view url);
};

}  // namespace framix::net
