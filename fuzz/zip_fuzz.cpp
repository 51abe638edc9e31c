// Opens the input as an archive and unpacks it into a fresh folder. Findings (abort): any
// exception other than the reader's own; anything new outside the target folder, looked
// for wherever a member's name could point (resolved the ways a careless reader would,
// however many levels up); a temporary ".~" file left in the target folder.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "zip/zip_archive.h"
#include "zip/zip_error.h"
#include "zip/zip_name.h"

namespace fs = std::filesystem;

namespace {

// <temp>/framix-zip-fuzz-<pid>/box/{in.zip,out}
const fs::path& Root() {
  static const fs::path root =
      fs::temp_directory_path() / ("framix-zip-fuzz-" + std::to_string(getpid()));
  return root;
}

[[noreturn]] void Finding(const std::string& what) {
  fprintf(stderr, "finding: %s\n", what.c_str());
  abort();
}

void ExpectOnly(const fs::path& folder, std::initializer_list<const char*> names) {
  for (const auto& item : fs::directory_iterator(folder)) {
    const bool expected = std::any_of(names.begin(), names.end(), [&](const char* name) {
      return item.path().filename() == name;
    });
    if (!expected) Finding("unexpected file outside the target: " + item.path().string());
  }
}

bool Within(const fs::path& path, const fs::path& folder) {
  const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

// Every path outside `out` that a member's name could lead to, with each of its parents
// outside `out`: the name raw and decoded, with "\" as a separator or not, joined to
// `out` (an absolute name replaces it) and resolved lexically.
std::set<fs::path> Reachable(const framix::ZipArchive& zip, const fs::path& out) {
  std::set<fs::path> paths;
  for (const framix::ZipEntry& entry : zip.Entries()) {
    for (std::string name : {entry.CentralDirectory.FileName, entry.Name()}) {
      for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) std::replace(name.begin(), name.end(), '\\', '/');
        fs::path path = (out / fs::path(name)).lexically_normal();
        for (; !path.empty() && !Within(path, out); path = path.parent_path()) {
          if (!paths.insert(path).second || path == path.parent_path()) break;
        }
      }
    }
  }
  return paths;
}

std::set<fs::path> Existing(const std::set<fs::path>& paths) {
  std::set<fs::path> existing;
  for (const fs::path& path : paths) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error))) existing.insert(path);
  }
  return existing;
}

// The member paths below `out` and their folders, so that a member really named "x.~0"
// (or a folder of that name) is no leftover.
std::set<fs::path> MemberPaths(const framix::ZipArchive& zip, const fs::path& out) {
  std::set<fs::path> paths;
  for (const framix::ZipEntry& entry : zip.Entries()) {
    std::string name = framix::NormaliseMemberName(entry.Name());
    std::replace(name.begin(), name.end(), '\\', '/');
    // The folders a member's name makes are its paths too.
    for (fs::path path = (out / fs::path(name)).lexically_normal();
         Within(path, out) && path != out && paths.insert(path).second; path = path.parent_path()) {
    }
  }
  return paths;
}

void ExpectNoLeftovers(const fs::path& out, const std::set<fs::path>& members) {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(out, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    if (path.filename().string().find(".~") != std::string::npos &&
        members.count(path.lexically_normal()) == 0) {
      Finding("temporary file left behind: " + path.string());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path box = Root() / "box";
  const fs::path out = box / "out";
  fs::remove_all(Root());
  fs::create_directories(out);
  std::ofstream(box / "in.zip", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::set<fs::path> reachable;
  std::set<fs::path> before;
  std::set<fs::path> members;
  try {
    framix::ZipArchive zip;
    zip.Open((box / "in.zip").string());
    reachable = Reachable(zip, out);
    before = Existing(reachable);
    members = MemberPaths(zip, out);
    zip.OverwriteAction = framix::TOverwriteAction::oaOverwriteAll;
    zip.ExtractAll(out.string());
    zip.Close();
  } catch (const framix::ZipError&) {
  }
  for (const fs::path& path : Existing(reachable)) {
    if (before.count(path) == 0) Finding("written outside the target: " + path.string());
  }
  ExpectOnly(Root(), {"box"});
  ExpectOnly(box, {"in.zip", "out"});
  ExpectNoLeftovers(out, members);
  fs::remove_all(Root());
  return 0;
}
