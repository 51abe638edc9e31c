#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace framix::platform::testing {

// A fresh folder under the system's temporary folder, removed with everything in it, read-only
// files included. The name carries the process id, so runs side by side never share a folder and
// a folder an earlier run left (a killed run) is simply replaced. Paths come and go as UTF-8, as
// the program keeps them.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& utf8Name) {
    static std::atomic<int> serial{0};
#ifdef _WIN32
    const int process = _getpid();
#else
    const int process = static_cast<int>(getpid());
#endif
    path_ = std::filesystem::temp_directory_path() /
            std::filesystem::path(
                Utf8(utf8Name + "-" + std::to_string(process) + "-" + std::to_string(serial++)));
    RemoveAll(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    RemoveAll(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The UTF-8 path of a name in the folder.
  std::string operator/(const std::string& utf8Name) const {
    const std::u8string s = (path_ / std::filesystem::path(Utf8(utf8Name))).u8string();
    return std::string(s.begin(), s.end());
  }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      const std::u8string s = entry.path().filename().u8string();
      names.emplace_back(s.begin(), s.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::filesystem::path Path(const std::string& utf8) {
    return Utf8(utf8);
  }
  static std::vector<uint8_t> Read(const std::string& utf8Path) {
    std::ifstream in(Path(utf8Path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& utf8Path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(Path(utf8Path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

 private:
  // Windows refuses to delete a read-only file, and some tests leave one: everything is made
  // writable before it goes.
  static void RemoveAll(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code walking, ignored;
    if (!fs::exists(path, ignored)) return;
    for (auto it = fs::recursive_directory_iterator(path, walking);
         !walking && it != fs::recursive_directory_iterator(); it.increment(walking)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, ignored);
  }
  static std::filesystem::path Utf8(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
  }
  std::filesystem::path path_;
};

}  // namespace framix::platform::testing
