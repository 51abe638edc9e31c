/*
 * Windows file-system queries for UTF-8 paths: listing the files of a folder, telling files from
 * folders, and comparing names in the order Explorer sorts them. Each path goes through
 * LongPathForm before the wide Win32 call.
 */
#include "platform/folder.h"

#include <windows.h>

#include <shlwapi.h>

#include "platform/win32/long_path.h"
#include "platform/win32/wide.h"

namespace framix::platform {

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::string pattern = folder;
  // "C:\dir" becomes "C:\dir\*"; an empty folder gives "*", which searches the current folder.
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(LongPathForm(pattern).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // A folder that cannot be searched gives an empty list, as does one without files.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // Folders, "." and ".." among them, are skipped.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      names.push_back(Narrow(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(LongPathForm(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(LongPathForm(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int CompareNamesLogically(std::string_view a, std::string_view b) {
  // StrCmpLogicalW compares digit runs by value, so "img2" sorts before "img10"; the result is
  // below, at or above zero.
  return StrCmpLogicalW(Widen(a).c_str(), Widen(b).c_str());
}

}  // namespace framix::platform
