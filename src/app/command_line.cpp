#include "app/command_line.h"

namespace framix {
namespace {

bool IsSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

// Reads one item starting at pos; leaves pos after it.
std::string NextItem(std::string_view line, size_t& pos) {
  // Separators and doubled quotes before an item are skipped alike, so an empty pair
  // of quotes in the middle of the line does not end the arguments.
  for (;;) {
    while (pos < line.size() && IsSeparator(line[pos])) ++pos;
    if (line.substr(pos, 2) != "\"\"") break;
    pos += 2;
  }
  std::string item;
  bool quoted = false;
  for (; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '\0') break;
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && IsSeparator(c)) {
      break;
    } else {
      item += c;
    }
  }
  return item;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  size_t pos = 0;
  NextItem(commandLine, pos);  // the program itself
  std::vector<std::string> args;
  for (;;) {
    std::string item = NextItem(commandLine, pos);
    if (item.empty()) break;
    args.push_back(std::move(item));
  }
  return args;
}

}  // namespace framix
