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

// A folder's path ending with its separator: the one the path already uses ("\\" when it
// uses none, or both); nothing is added to an empty path.
inline std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder;
  const bool slashes =
      folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
  folder += slashes ? '/' : '\\';
  return folder;
}

}  // namespace framix
