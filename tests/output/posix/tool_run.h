#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Running Debian's JPEG tools from the tests: libjpeg-turbo's djpeg, cjpeg and jpegtran,
// and exiftool, which scripts/setup installs.
namespace framix::output::testing {

// The command's standard output; empty and a failed expectation when it fails.
inline std::string RunTool(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int rc = pclose(pipe);
  if (status) *status = rc;
  return out;
}

inline std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

// A scratch name no other test process on the machine uses at the same time.
inline std::string Unique(const std::string& name) {
  return name + "-" + std::to_string(getpid());
}

// A decoded picture as djpeg writes it (PPM or PGM).
struct Picture {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;
  const uint8_t* At(int x, int y) const {
    return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
  }
};

inline Picture ParsePnm(const std::string& bytes) {
  Picture p;
  int max = 0, used = 0;
  char kind = 0;
  if (std::sscanf(bytes.c_str(), "P%c %d %d %d%n", &kind, &p.width, &p.height, &max, &used) != 4)
    return {};
  p.channels = kind == '6' ? 3 : 1;
  const size_t start = size_t(used) + 1;
  const size_t size = size_t(p.width) * size_t(p.height) * size_t(p.channels);
  if (bytes.size() < start + size) return {};
  p.pixels.assign(bytes.begin() + ptrdiff_t(start), bytes.begin() + ptrdiff_t(start + size));
  return p;
}

}  // namespace framix::output::testing
