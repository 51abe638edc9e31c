#include "app/update_handoff.h"

#include <gtest/gtest.h>

#include "app/maker_site.h"
#include "i18n/interface_texts.h"
#include "platform/fake/fake_services.h"

namespace framix {
namespace {

constexpr char kTemp[] = "C:\\users\\root\\Temp\\";
constexpr char kNewCopy[] = "C:\\users\\root\\Temp\\FramixUpdate-5e1f0a2b\\Framix\\Framix.exe";
constexpr char kInstalled[] = "C:\\Program Files\\Framix\\Framix.exe";
const std::vector<std::string> kHandOffArgs = {"C:\\Program Files\\Framix\\", "--hand-off-from=77",
                                               "--installed-name=Framix.exe", "--lang=ru"};

TEST(UpdateHandOff, OnlyACopyTheUpdateStartedHandsOver) {
  struct Case {
    const char* name;
    const char* path;
    const char* temp;
    std::vector<std::string> args;
    bool handOff;
  };
  const Case cases[] = {
      {"the update's copy", kNewCopy, kTemp, kHandOffArgs, true},
      {"the update's copy, temporary folder without Temp",
       "D:\\scratch\\FramixUpdate-1\\Framix\\Framix.exe", "D:\\scratch\\", kHandOffArgs, true},
      {"installed below C:\\Templates", "C:\\Templates\\Framix\\Framix.exe", kTemp, kHandOffArgs,
       false},
      {"a user named Tempest",
       "C:\\Users\\Tempest\\Framix\\Framix.exe",
       "C:\\Users\\Tempest\\AppData\\Local\\Temp\\",
       {"C:\\Users\\Tempest\\Framix\\"},
       false},
      {"a copy in the temporary folder itself", "C:\\users\\root\\Temp\\Framix.exe", kTemp,
       kHandOffArgs, false},
      {"the update's copy without the arguments", kNewCopy, kTemp, {}, false},
      {"the update's copy with a photo", kNewCopy, kTemp, {"C:\\photo.jpg"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadHandOffRequest(c.path, c.temp, c.args).has_value(), c.handOff) << c.name;
  }
}

struct HandOffFixture : ::testing::Test {
  platform::FakeServices fake;
  update::HandOffRequest request{"C:\\Program Files\\Framix\\", "Framix.exe", 77, "ru"};
  const i18n::InterfaceTexts& ru = i18n::kRussianTexts;

  void SetUp() override {
    fake.files.tempFolder = kTemp;
    fake.process.executablePath = kNewCopy;
    fake.files.contents[kNewCopy] = "new program";
    fake.files.contents[kInstalled] = "old program";
    fake.files.directories = {"C:\\Program Files\\Framix"};
    fake.process.windows = {{77, "TfmQvFramix"}, {78, "TfmQvFramix"}};
  }
};

TEST_F(HandOffFixture, ClosesTheOldInstanceReplacesStartsAndConfirms) {
  EXPECT_EQ(RunUpdateHandOff(fake.services, request), std::nullopt);
  EXPECT_EQ(fake.process.quitPostedTo,
            (std::vector<std::pair<uint32_t, std::string>>{{77, "TfmQvFramix"}}))
      << "only the instance that started the update is closed";
  ASSERT_EQ(fake.process.waits.size(), 1u);
  EXPECT_EQ(fake.process.waits[0].first, 77u);
  EXPECT_EQ(fake.files.contents[kInstalled], "new program");
  EXPECT_EQ(fake.shell.started,
            (std::vector<std::pair<std::string, std::string>>{
                {kInstalled, "\"--after-update=C:\\users\\root\\Temp\\FramixUpdate-5e1f0a2b\""}}))
      << "the installed program is told which update folder to clear away";
  EXPECT_EQ(fake.shell.opened, std::vector<std::string>{MakerUrl("/of.html?of=upd")});
}

// The copy an earlier release's updater started names neither the old instance nor the
// language: the window of the installed program and its settings file tell them.
TEST_F(HandOffFixture, TheCopyOfAnEarlierUpdaterFindsTheInstanceAndTheLanguage) {
  const std::string copy = std::string(kTemp) + "Framix\\Framix.exe";
  const std::vector<std::string> args{"C:\\Program Files\\Framix\\"};
  const auto earlier = ReadHandOffRequest(copy, kTemp, args);
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->installedName, "Framix.exe");

  fake.process.executablePath = copy;
  fake.files.contents[copy] = "new program";
  fake.process.programs = {{77, "C:\\Tools\\Framix.exe"},
                           {78, "c:\\program files\\framix\\FRAMIX.EXE"}};
  fake.profile.Set("C:\\Program Files\\Framix\\Framix.ini", "Info", "Lang", "en");
  fake.process.endless = {78};
  EXPECT_EQ(RunUpdateHandOff(fake.services, *earlier), i18n::kEnglishTexts.UpdateOldStillRunning);
  EXPECT_EQ(fake.process.quitPostedTo,
            (std::vector<std::pair<uint32_t, std::string>>{{78, "TfmQvFramix"}}))
      << "the instance of the installed program, not another copy";

  fake.process.endless.clear();
  EXPECT_EQ(RunUpdateHandOff(fake.services, *earlier), std::nullopt);
  EXPECT_EQ(fake.files.contents[kInstalled], "new program");
  EXPECT_EQ(fake.shell.opened, (std::vector<std::string>{kInstalled, MakerUrl("/of.html?of=upd")}))
      << "no update folder to clear away";

  // Nothing but that copy with exactly the folder: a user's own copy there, or more
  // arguments, start normally.
  EXPECT_FALSE(ReadHandOffRequest(copy, kTemp, {}));
  EXPECT_FALSE(ReadHandOffRequest(copy, kTemp, {"C:\\Program Files\\Framix\\", "x"}));
  EXPECT_FALSE(ReadHandOffRequest(std::string(kTemp) + "Framix\\Other.exe", kTemp, args));
  EXPECT_FALSE(ReadHandOffRequest("C:\\Templates\\Framix\\Framix.exe", kTemp, args));
}

// The target is the installation folder plus the installed program's own file name: an
// installation of another name is replaced in place.
TEST_F(HandOffFixture, ReplacesARenamedInstallationInPlace) {
  request.installedName = "Фото-кадр.exe";
  EXPECT_EQ(RunUpdateHandOff(fake.services, request), std::nullopt);
  EXPECT_EQ(fake.files.contents["C:\\Program Files\\Framix\\Фото-кадр.exe"], "new program");
  EXPECT_EQ(fake.files.contents[kInstalled], "old program");
  ASSERT_EQ(fake.shell.started.size(), 1u);
  EXPECT_EQ(fake.shell.started[0].first, "C:\\Program Files\\Framix\\Фото-кадр.exe");
}

TEST_F(HandOffFixture, RetriesATargetHeldAMomentAfterTheOldInstanceEnded) {
  fake.files.writeFailuresLeft = 2;
  EXPECT_EQ(RunUpdateHandOff(fake.services, request), std::nullopt);
  EXPECT_EQ(fake.files.writes.size(), 3u);
  EXPECT_EQ(fake.files.contents[kInstalled], "new program");
}

TEST_F(HandOffFixture, AFailureStartsTheEarlierProgramAndSaysSo) {
  struct Case {
    const char* name;
    std::function<void(platform::FakeServices&)> arrange;
    std::string language;
    std::string message;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"a read-only target",
       [](platform::FakeServices& os) {
         os.files.writeRefused = [](const std::string& path) { return path == kInstalled; };
       },
       "ru",
       i18n::kRussianTexts.UpdateNotReplaced,
       {kInstalled}},
      {"a target held for good",
       [](platform::FakeServices& os) { os.files.writeFailuresLeft = 99; },
       "en",
       i18n::kEnglishTexts.UpdateNotReplaced,
       {kInstalled}},
      {"the installation folder gone",
       [](platform::FakeServices& os) { os.files.directories.clear(); },
       "ru",
       i18n::kRussianTexts.UpdateNotReplaced,
       {kInstalled}},
      {"this copy unreadable",
       [](platform::FakeServices& os) { os.files.contents.erase(kNewCopy); },
       "ru",
       i18n::kRussianTexts.UpdateNotReplaced,
       {kInstalled}},
      {"the old instance does not end",
       [](platform::FakeServices& os) { os.process.endless = {77}; },
       "en",
       i18n::kEnglishTexts.UpdateOldStillRunning,
       {}},
  };
  for (const Case& c : cases) {
    platform::FakeServices os;
    os.process.executablePath = kNewCopy;
    os.files.contents = {{kNewCopy, "new program"}, {kInstalled, "old program"}};
    os.files.directories = {"C:\\Program Files\\Framix"};
    c.arrange(os);
    request.uiLanguage = c.language;
    EXPECT_EQ(RunUpdateHandOff(os.services, request), c.message) << c.name;
    EXPECT_EQ(os.shell.opened, c.opened) << c.name << ": the earlier program, no confirmation";
    EXPECT_EQ(os.files.contents[kInstalled], "old program") << c.name;
  }
}

}  // namespace
}  // namespace framix
