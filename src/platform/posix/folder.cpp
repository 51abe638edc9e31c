/*
 * Answers folder questions with POSIX calls: FileNamesIn walks a folder with readdir and keeps
 * regular files, falling back on IsFile's stat, which follows links, when the entry's kind is not
 * enough; the name order comes from format::CompareLogically.
 */
#include "platform/folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "format/logical_order.h"

namespace framix::platform {

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  // An empty folder path means the current directory, and closedir runs on every return path.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()),
                                                closedir);
  if (!dir) return names;
  // Names are joined to the folder for stat, with a slash added only when one is missing: "pics"
  // and "a.jpg" give "pics/a.jpg".
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The entry's kind comes with it on most file systems; a link, or a kind not told,
    // is looked up.
    const bool file =
        entry->d_type == DT_REG ||
        ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) && IsFile(prefix + name));
    if (file) names.push_back(name);
  }
  return names;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int CompareNamesLogically(std::string_view a, std::string_view b) {
  return format::CompareLogically(a, b);
}

}  // namespace framix::platform
