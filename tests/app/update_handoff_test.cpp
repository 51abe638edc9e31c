#include "app/update_handoff.h"

#include <gtest/gtest.h>

#include "app/maker_site.h"
#include "platform/fake/fake_services.h"

namespace framix {
namespace {

TEST(UpdateHandOff, StartModeIsChosenByTempInThePath) {
  struct Case {
    const char* path;
    bool handOff;
  };
  const Case cases[] = {
      {"C:\\users\\root\\Temp\\Framix\\Framix.exe", true},
      {"C:\\Templates\\Framix.exe", true},
      {"C:\\Program Files\\Framix\\Framix.exe", false},
      {"C:\\TEMP\\Framix.exe", false},
      {"C:\\tmp\\Framix.exe", false},
      {"C:\\temp\\Framix.exe", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUpdateHandOffStart(c.path), c.handOff) << c.path;
}

struct HandOffFixture : ::testing::Test {
  platform::FakeServices fake;
  void SetUp() override {
    fake.process.executablePath = "C:\\users\\root\\Temp\\Framix\\Framix.exe";
    fake.files.directories = {"C:\\Program Files\\Framix"};
  }
};

TEST_F(HandOffFixture, ClosesTheRunningInstanceCopiesStartsAndConfirms) {
  fake.process.windowClasses = {"TfmQvFramix", "TfmQvFramix"};
  RunUpdateHandOff(fake.services, {"C:\\Program Files\\Framix\\"});

  EXPECT_EQ(fake.process.quitPostedTo, std::vector<std::string>{"TfmQvFramix"});
  ASSERT_FALSE(fake.process.sleeps.empty());
  EXPECT_EQ(fake.process.sleeps.front(), 500u);
  ASSERT_EQ(fake.files.copies.size(), 1u);
  EXPECT_EQ(fake.files.copies[0].first, "C:\\users\\root\\Temp\\Framix\\Framix.exe");
  EXPECT_EQ(fake.files.copies[0].second, "C:\\Program Files\\Framix\\Framix.exe");
  EXPECT_EQ(fake.shell.opened, (std::vector<std::string>{"C:\\Program Files\\Framix\\Framix.exe",
                                                         MakerUrl("/of.html?of=upd")}));
}

// The target is the installation folder plus the running copy's own file name: an installed
// copy of that name is replaced in place, one of another name is left beside it.
TEST_F(HandOffFixture, CopiesOverTheInstalledFileOfItsOwnName) {
  fake.process.executablePath = "C:\\users\\root\\Temp\\Фото-кадр.exe";
  fake.files.files = {"C:\\Program Files\\Framix\\Фото-кадр.exe",
                      "C:\\Program Files\\Framix\\Framix.exe"};
  RunUpdateHandOff(fake.services, {"C:\\Program Files\\Framix\\"});
  ASSERT_EQ(fake.files.copies.size(), 1u);
  EXPECT_EQ(fake.files.copies[0].second, "C:\\Program Files\\Framix\\Фото-кадр.exe");
  EXPECT_EQ(fake.shell.opened.front(), "C:\\Program Files\\Framix\\Фото-кадр.exe");
}

TEST_F(HandOffFixture, EndsQuietlyWithoutArgumentOrFolder) {
  RunUpdateHandOff(fake.services, {});
  RunUpdateHandOff(fake.services, {"C:\\Program"});  // a path with a blank cut short
  EXPECT_EQ(fake.process.sleeps, (std::vector<uint32_t>{500, 500}));
  EXPECT_TRUE(fake.files.copies.empty());
  EXPECT_TRUE(fake.shell.opened.empty());
  EXPECT_TRUE(fake.process.quitPostedTo.empty());
}

TEST_F(HandOffFixture, RetriesACopyBlockedByTheOldInstanceForAFewSeconds) {
  fake.files.copyFailuresLeft = 3;
  RunUpdateHandOff(fake.services, {"C:\\Program Files\\Framix\\"});
  EXPECT_EQ(fake.files.copies.size(), 4u);
  EXPECT_EQ(fake.shell.opened.size(), 2u);

  platform::FakeServices stuck;
  stuck.process.executablePath = fake.process.executablePath;
  stuck.files.directories = fake.files.directories;
  stuck.files.copyFailuresLeft = 1000;
  RunUpdateHandOff(stuck.services, {"C:\\Program Files\\Framix\\"});
  EXPECT_EQ(stuck.files.copies.size(), 10u);
  EXPECT_TRUE(stuck.shell.opened.empty());
}

}  // namespace
}  // namespace framix
