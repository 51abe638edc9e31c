// The maker's tool packs a release: one member the updater takes, the program byte for byte.
#include "update/posix/update_archive_packer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "update/update_download.h"
#include "zip/zip_archive.h"

namespace framix::update {
namespace {

TEST(PackUpdateArchive, HoldsTheProgramAsTheUpdaterTakesIt) {
  std::mt19937 random(7);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  struct Case {
    std::string program;
    size_t most;  // bytes of the archive
  };
  const Case cases[] = {
      {"", 200},
      {std::string("MZ\x90\0\x03", 5) + std::string(70000, 'A'), 1000},  // deflated
      {noise, noise.size() + 200},  // stored: deflating would make it larger
  };
  for (const Case& c : cases) {
    const std::string& program = c.program;
    const std::string archive = PackUpdateArchive(program);
    EXPECT_EQ(ProgramFromArchive(archive), program) << program.size();
    EXPECT_EQ(PackUpdateArchive(program), archive) << "the same program, the same bytes";

    ZipArchive zip;
    zip.OpenMemory(reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
    ASSERT_TRUE(zip.IsZipFile());
    EXPECT_FALSE(zip.DamagedEntries());
    ASSERT_EQ(zip.Entries().size(), 1u);
    EXPECT_EQ(zip.Entries()[0].Name(), "Framix/Framix.exe");
    EXPECT_EQ(zip.Entries()[0].CentralDirectory.ExternalAttributes, 0u);
    EXPECT_LE(archive.size(), c.most) << program.size();
  }
}

}  // namespace
}  // namespace framix::update
