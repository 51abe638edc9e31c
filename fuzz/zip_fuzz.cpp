// Opens the input as an archive and unpacks it into a fresh folder. Anything that
// appears outside that folder is a finding (abort), as is any exception other than
// the reader's own.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "zip/zip_archive.h"
#include "zip/zip_error.h"

namespace fs = std::filesystem;

namespace {

// <temp>/framix-zip-fuzz-<pid>/box/{in.zip,out}: two levels to see climbing names land in.
const fs::path& Root() {
  static const fs::path root =
      fs::temp_directory_path() / ("framix-zip-fuzz-" + std::to_string(getpid()));
  return root;
}

void ExpectOnly(const fs::path& folder, std::initializer_list<const char*> names) {
  for (const auto& item : fs::directory_iterator(folder)) {
    bool expected = false;
    for (const char* name : names) expected = expected || item.path().filename() == name;
    if (!expected) {
      fprintf(stderr, "unexpected file outside the target: %s\n", item.path().c_str());
      abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path box = Root() / "box";
  fs::remove_all(Root());
  fs::create_directories(box / "out");
  std::ofstream(box / "in.zip", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    framix::ZipArchive zip;
    zip.Open((box / "in.zip").string());
    zip.OverwriteAction = framix::TOverwriteAction::oaOverwriteAll;
    zip.ExtractAll((box / "out").string());
    zip.Close();
  } catch (const framix::ZipError&) {
  }
  ExpectOnly(Root(), {"box"});
  ExpectOnly(box, {"in.zip", "out"});
  fs::remove_all(Root());
  return 0;
}
