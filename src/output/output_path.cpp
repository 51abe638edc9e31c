#include "output/output_path.h"

namespace framix::output {

std::string SuffixOrDefault(const std::string& fieldText) {
  return fieldText.empty() ? "_croped" : fieldText;
}

bool SuffixFitsFileName(std::string_view suffix) {
  for (const char c : suffix) {
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  }
  return true;
}

std::string OutputPathFor(const std::string& photoPath, const std::string& suffix) {
  const size_t slash = photoPath.find_last_of("\\/");
  size_t dot = photoPath.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    dot = photoPath.size();
  return photoPath.substr(0, dot) + suffix + photoPath.substr(dot);
}

}  // namespace framix::output
