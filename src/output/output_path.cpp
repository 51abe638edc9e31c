#include "output/output_path.h"

namespace framix::output {

namespace {

size_t LastComponentStart(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string SuffixOrDefault(const std::string& fieldText) {
  return fieldText.empty() ? "_croped" : fieldText;
}

std::string OutputPathFor(const std::string& photoPath, const std::string& suffix) {
  const size_t start = LastComponentStart(photoPath);
  size_t dot = photoPath.rfind('.');
  if (dot == std::string::npos || dot < start) dot = photoPath.size();
  return photoPath.substr(0, dot) + suffix + photoPath.substr(dot);
}

std::string FileNameOf(const std::string& path) {
  return path.substr(LastComponentStart(path));
}

}  // namespace framix::output
