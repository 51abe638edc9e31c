#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace framix::platform::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
// Paths come and go as UTF-8, as the program keeps them.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& utf8Name) {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            std::filesystem::path(Utf8(utf8Name + "-" + std::to_string(serial++)));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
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

  static std::filesystem::path Path(const std::string& utf8) { return Utf8(utf8); }
  static std::vector<uint8_t> Read(const std::string& utf8Path) {
    std::ifstream in(Path(utf8Path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& utf8Path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(Path(utf8Path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  static std::filesystem::path Utf8(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
  }
  std::filesystem::path path_;
};

}  // namespace framix::platform::testing
