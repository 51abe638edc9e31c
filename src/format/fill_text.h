#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace framix::format {

// The text with each "{name}" replaced by its value; a value is never searched again, so
// one holding braces stays as it is.
inline std::string FillText(
    std::string text, std::initializer_list<std::pair<std::string_view, std::string>> values) {
  for (const auto& [name, value] : values) {
    const std::string mark = "{" + std::string(name) + "}";
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

}  // namespace framix::format
