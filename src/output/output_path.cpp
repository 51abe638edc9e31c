/*
 * Derives where a crop is saved. It supplies the default suffix and checks a suffix's characters.
 * Both path builders insert text before the last component's extension, found by ExtensionStart;
 * for example, "dir/IMG.JPG" with "_croped" gives "dir/IMG_croped.JPG".
 */
#include "output/output_path.h"

namespace framix::output {

std::string SuffixOrDefault(const std::string& fieldText) {
  return fieldText.empty() ? "_croped" : fieldText;
}

bool SuffixFitsFileName(std::string_view suffix) {
  for (const char c : suffix) {
    // The cast keeps UTF-8 bytes of 0x80 and above, which are negative as a signed char, from
    // counting as control characters.
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  }
  return true;
}

namespace {

// Where the extension of the path's last component starts: its last dot, or the end.
size_t ExtensionStart(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  const size_t dot = path.rfind('.');
  // In "C:\a.b\photo" the dot comes before the last slash, so the text goes at the end.
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size()
                                                                                 : dot;
}

}  // namespace

std::string OutputPathFor(const std::string& photoPath, const std::string& suffix) {
  const size_t dot = ExtensionStart(photoPath);
  return photoPath.substr(0, dot) + suffix + photoPath.substr(dot);
}

std::string NumberedCopyPath(const std::string& path, int n) {
  const size_t dot = ExtensionStart(path);
  return path.substr(0, dot) + " (" + std::to_string(n) + ")" + path.substr(dot);
}

}  // namespace framix::output
