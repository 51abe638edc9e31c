#pragma once

#include <string>
#include <string_view>

namespace framix {

// A Windows path's folder, with its trailing separator ("" when there is none), and its
// file name (name and extension). "\", "/" and the drive's ":" all end a folder.
inline std::string FolderPart(std::string_view path) {
  const size_t end = path.find_last_of("\\/:");
  return end == std::string_view::npos ? std::string() : std::string(path.substr(0, end + 1));
}

inline std::string FileNamePart(std::string_view path) {
  const size_t end = path.find_last_of("\\/:");
  return std::string(end == std::string_view::npos ? path : path.substr(end + 1));
}

}  // namespace framix
