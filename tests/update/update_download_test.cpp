// The update download: archive into the temporary folder, unpacked there, the new
// executable started with the quoted installation folder.
#include "update/update_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "platform/fake/fake_services.h"
#include "zip/zip_test_support.h"

namespace framix::update {
namespace {

namespace fs = std::filesystem;
using ziptest::Archive;

// The real disk below a test folder: the unpacked files are real files.
class DiskFiles final : public platform::Files {
 public:
  explicit DiskFiles(std::string temp) : temp_(std::move(temp)) {}
  bool FileExists(const std::string& path) override {
    return fs::is_regular_file(ziptest::U8Path(path));
  }
  bool DirectoryExists(const std::string& path) override {
    return fs::is_directory(ziptest::U8Path(path));
  }
  bool CopyFileOver(const std::string&, const std::string&) override { return false; }
  bool RemoveFile(const std::string& path) override {
    std::error_code error;
    fs::remove(ziptest::U8Path(path), error);
    return !fs::exists(ziptest::U8Path(path));
  }
  std::string TempFolder() override { return temp_; }

 private:
  std::string temp_;
};

constexpr char kUrl[] = "http://h.example/of.zip";
constexpr char kInstall[] = "C:\\Program Files\\Framix\\";

struct Download : ::testing::Test {
  ziptest::TempFolder temp;
  DiskFiles files{temp.Text() + "/"};
  platform::FakeServices fake;
  platform::Services os{fake.registry, files,        fake.process, fake.shell,
                        fake.dialogs,  fake.profile, fake.threads, fake.downloads};
  std::string exe = temp.Join("Framix/Framix.exe");

  void Run(const std::string& url = kUrl) {
    TMyThread2 thread(os, {url, kInstall});
    thread.Execute();
  }
  void Serve(const std::string& archive) { fake.downloads.content[kUrl] = archive; }
  bool Started() const { return !fake.shell.started.empty(); }
};

TEST_F(Download, UnpacksAndStartsTheNewExecutableWithTheQuotedFolder) {
  temp.WriteFile("Framix/Framix.exe", "earlier update");
  Serve(Archive({{.name = "Framix/"}, {.name = "Framix/Framix.exe", .data = "new"}}));
  Run();
  ASSERT_EQ(fake.downloads.requests.size(), 1u);
  EXPECT_EQ(fake.downloads.requests[0].second, files.TempFolder() + "of.zip");
  EXPECT_EQ(ziptest::ReadFile(exe), "new") << "the earlier executable is replaced";
  ASSERT_EQ(fake.shell.started.size(), 1u);
  EXPECT_EQ(fake.shell.started[0].first, temp.Text() + "/Framix/Framix.exe");
  EXPECT_EQ(fake.shell.started[0].second, "\"C:\\Program Files\\Framix\\\"");
}

TEST_F(Download, StartsNothingWhenSomethingIsWrong) {
  struct Case {
    const char* name;
    std::string url;
    std::optional<std::string> archive;  // nothing: the download fails
  };
  const std::string exeBytes = "new";
  const Case cases[] = {
      {"no address yet", "", Archive({{.name = "Framix/Framix.exe", .data = exeBytes}})},
      {"an https address", "https://h.example/of.zip", std::nullopt},
      {"a failing download", kUrl, std::nullopt},
      {"not an archive", kUrl, std::string("<html>gone</html>")},
      {"the executable below a further folder", kUrl,
       Archive({{.name = "update/Framix/Framix.exe", .data = exeBytes}})},
      {"a CRC mismatch", kUrl,
       Archive({{.name = "Framix/Framix.exe", .data = exeBytes, .crc = 1234u}})},
      {"a member leading outside the folder", kUrl,
       Archive({{.name = "Framix/Framix.exe", .data = exeBytes},
                {.name = "../evil.exe", .data = "x"}})},
      {"an archive cut short", kUrl,
       Archive({{.name = "Framix/Framix.exe", .data = exeBytes}}).substr(0, 40)},
  };
  for (const Case& c : cases) {
    // An earlier update's executable must not be taken for this one's.
    temp.WriteFile("Framix/Framix.exe", "earlier update");
    fake.downloads.content.clear();
    if (c.archive) fake.downloads.content[kUrl] = *c.archive;
    fake.shell.started.clear();
    Run(c.url);
    EXPECT_FALSE(Started()) << c.name;
  }
  EXPECT_EQ(fake.downloads.requests.size(), std::size(cases) - 2)
      << "addresses that are not http:// are never fetched";
}

TEST_F(Download, OneDownloadAtATime) {
  Serve(Archive({{.name = "Framix/Framix.exe", .data = "new"}}));
  DownloadBusyFlag busy = std::make_shared<std::atomic<bool>>(false);
  EXPECT_TRUE(TMyThread2::Start(os, {kUrl, kInstall}, busy));
  EXPECT_FALSE(TMyThread2::Start(os, {kUrl, kInstall}, busy)) << "a second click while it runs";
  fake.threads.RunPending();
  EXPECT_EQ(fake.shell.started.size(), 1u);
  EXPECT_TRUE(TMyThread2::Start(os, {kUrl, kInstall}, busy)) << "once it has ended";
  fake.threads.RunPending();
  EXPECT_EQ(fake.shell.started.size(), 2u);
}

}  // namespace
}  // namespace framix::update
