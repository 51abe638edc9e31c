/*
 * Tests the hand-off that lets a new copy of the program replace the installed one.
 * ReadHandOffRequest decides, from the running copy's path, the temporary folder and the arguments
 * (and, for an earlier updater's copy, the running processes), whether a start is a hand-off and
 * what it names. RunUpdateHandOff then takes that request through the fake services: it posts a
 * quit to the old instance, waits, overwrites the installed file, starts or opens it, and opens
 * the maker's page. On failure it returns a caption and text instead. The fakes record each posted
 * quit, wait, write and start, and the tests compare those records.
 */
#include "app/update_handoff.h"

#include <gtest/gtest.h>

#include "app/maker_site.h"
#include "i18n/interface_texts.h"
#include "platform/fake/fake_services.h"

namespace framix {
namespace {

// The temporary folder keeps its trailing separator, and the update's copy lies two folders below
// it, in a FramixUpdate- folder and then a Framix folder.
constexpr char kTemp[] = "C:\\users\\root\\Temp\\";
constexpr char kNewCopy[] = "C:\\users\\root\\Temp\\FramixUpdate-5e1f0a2b\\Framix\\Framix.exe";
constexpr char kInstalled[] = "C:\\Program Files\\Framix\\Framix.exe";
// The installation folder, the id of the instance to close (77, the window the fixture makes), the
// installed file name and the language, as the update passes them.
const std::vector<std::string> kHandOffArgs = {"C:\\Program Files\\Framix\\", "--hand-off-from=77",
                                               "--installed-name=Framix.exe", "--lang=ru"};

// The copy hands over only when it sits in the update's folder shape below the given temporary
// folder and carries the hand-off arguments. A path merely starting with "Temp", or a copy
// directly in the temporary folder, is a normal start.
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
  // An empty FakeProcess has no windows and no programs, so no installation runs here. Only the
  // full argument form can hand off.
  platform::FakeProcess process;
  for (const Case& c : cases) {
    EXPECT_EQ(ReadHandOffRequest(process, c.path, c.temp, c.args).has_value(), c.handOff) << c.name;
  }
}

// The request matches kHandOffArgs. Two windows of the main class, 77 and 78, make sure the quit
// goes to the named id and not to every instance.
struct HandOffFixture : ::testing::Test {
  platform::FakeServices fake;
  update::HandOffRequest request{"C:\\Program Files\\Framix\\", "Framix.exe", 77, "ru"};
  const i18n::InterfaceTexts& ru = i18n::kRussianTexts;

  // The new copy and the installed file get different contents, so the overwrite shows in
  // files.contents. The installation folder has to exist for the write.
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
  // An empty optional means success. A failure comes back as a message.
  EXPECT_FALSE(RunUpdateHandOff(fake.services, request));
  EXPECT_EQ(fake.process.quitPostedTo,
            (std::vector<std::pair<uint32_t, std::string>>{{77, "TfmQvFramix"}}))
      << "only the instance that started the update is closed";
  ASSERT_EQ(fake.process.waits.size(), 1u);
  EXPECT_EQ(fake.process.waits[0].first, 77u);
  EXPECT_EQ(fake.files.contents[kInstalled], "new program");
  // The update folder passed on is the FramixUpdate- folder, the parent of the copy's Framix
  // folder, so the started program can remove it.
  EXPECT_EQ(fake.shell.started,
            (std::vector<std::pair<std::string, std::string>>{
                {kInstalled,
                 "\"--after-update=C:\\users\\root\\Temp\\FramixUpdate-5e1f0a2b\" "
                 "--after-process=4242"}}))
      << "the installed program is told which update folder to clear away, after whom";
  EXPECT_EQ(fake.shell.opened, std::vector<std::string>{MakerUrl("/of.html?of=upd")});
}

// The copy an earlier release's updater started names neither the old instance nor the
// language: the window of the installed program and its settings file tell them, and the
// message comes in that language, caption and text.
TEST_F(HandOffFixture, TheCopyOfAnEarlierUpdaterFindsTheInstanceAndTheLanguage) {
  // An earlier updater's copy lies in a Framix folder directly in the temporary folder and gets
  // only the installation folder.
  const std::string copy = std::string(kTemp) + "Framix\\Framix.exe";
  const std::vector<std::string> args{"C:\\Program Files\\Framix\\"};
  fake.process.executablePath = copy;
  fake.files.contents[copy] = "new program";
  // Process 78's path differs from kInstalled only in letter case, yet it is chosen, so the match
  // ignores case. Process 77 runs a copy elsewhere and is passed over.
  fake.process.programs = {{77, "C:\\Tools\\Framix.exe"},
                           {78, "c:\\program files\\framix\\FRAMIX.EXE"}};
  const auto earlier = ReadHandOffRequest(fake.process, copy, kTemp, args);
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->installedName, "Framix.exe");
  EXPECT_EQ(earlier->oldProcessId, 78u)
      << "the instance of the installed program, not another copy";

  // Process 78 never ends, so the wait gives up. Each of the two runs posts its own quit to 78,
  // which gives the two equal entries checked below.
  fake.process.endless = {78};
  for (const char* language : {"en", "ru"}) {
    // The language comes from the settings file beside the installed program, section Info, key
    // Lang, read anew on each run.
    fake.profile.Set("C:\\Program Files\\Framix\\Framix.ini", "Info", "Lang", language);
    const auto failure = RunUpdateHandOff(fake.services, *earlier);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text, i18n::TextsFor(language).UpdateOldStillRunning) << language;
    EXPECT_EQ(failure->caption, i18n::TextsFor(language).ApplicationTitle) << language;
  }
  EXPECT_EQ(fake.process.quitPostedTo,
            (std::vector<std::pair<uint32_t, std::string>>(2, {78, "TfmQvFramix"})));
  EXPECT_TRUE(fake.shell.started.empty()) << "the earlier program knows no clearing away";

  fake.process.endless.clear();
  // Once 78 can end, the hand-off succeeds. With no update folder named, the installed program is
  // opened through the shell rather than started with --after-update.
  EXPECT_FALSE(RunUpdateHandOff(fake.services, *earlier));
  EXPECT_EQ(fake.files.contents[kInstalled], "new program");
  EXPECT_EQ(fake.shell.opened, (std::vector<std::string>{kInstalled, MakerUrl("/of.html?of=upd")}))
      << "no update folder to clear away";
}

// That copy takes its one argument for an installation only where the installed program
// runs: a photo or a folder handed to it is a normal start.
TEST(UpdateHandOff, TheCopyOfAnEarlierUpdaterHandsOverOnlyToARunningInstallation) {
  const std::string copy = std::string(kTemp) + "Framix\\Framix.exe";
  platform::FakeProcess process;
  // Window 79 has another class, so the program in C:\Dropped does not count as a running
  // installation. Only 78, which runs kInstalled, does.
  process.windows = {{78, "TfmQvFramix"}, {79, "Other"}};
  process.programs = {{78, kInstalled}, {79, "C:\\Dropped\\Framix.exe"}};
  struct Case {
    const char* name;
    std::string path;
    std::vector<std::string> args;
    bool handOff;
  };
  // The single argument must name the folder of a running installation, with or without the
  // trailing separator. The copy must also be Framix.exe in the Framix folder below the temporary
  // folder.
  const Case cases[] = {
      {"the running installation", copy, {"C:\\Program Files\\Framix\\"}, true},
      {"without the trailing separator", copy, {"C:\\Program Files\\Framix"}, true},
      {"a photo", copy, {"C:\\photos\\a.jpg"}, false},
      {"a dropped folder", copy, {"C:\\Dropped\\"}, false},
      {"an installation that does not run", copy, {"C:\\Tools\\"}, false},
      {"no argument", copy, {}, false},
      {"two arguments", copy, {"C:\\Program Files\\Framix\\", "x"}, false},
      {"another name in that folder",
       std::string(kTemp) + "Framix\\Other.exe",
       {"C:\\Program Files\\Framix\\"},
       false},
      {"that path elsewhere",
       "C:\\Templates\\Framix\\Framix.exe",
       {"C:\\Program Files\\Framix\\"},
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadHandOffRequest(process, c.path, kTemp, c.args).has_value(), c.handOff) << c.name;
  }
}

// The target is the installation folder plus the installed program's own file name: an
// installation of another name is replaced in place.
TEST_F(HandOffFixture, ReplacesARenamedInstallationInPlace) {
  // The target is the request's folder plus installedName. The Framix.exe in that folder stays
  // untouched.
  request.installedName = "Фото-кадр.exe";
  EXPECT_FALSE(RunUpdateHandOff(fake.services, request));
  EXPECT_EQ(fake.files.contents["C:\\Program Files\\Framix\\Фото-кадр.exe"], "new program");
  EXPECT_EQ(fake.files.contents[kInstalled], "old program");
  ASSERT_EQ(fake.shell.started.size(), 1u);
  EXPECT_EQ(fake.shell.started[0].first, "C:\\Program Files\\Framix\\Фото-кадр.exe");
}

TEST_F(HandOffFixture, RetriesATargetHeldAMomentAfterTheOldInstanceEnded) {
  // The first two writes fail. The third succeeds, so three writes are recorded and no failure is
  // returned.
  fake.files.writeFailuresLeft = 2;
  EXPECT_FALSE(RunUpdateHandOff(fake.services, request));
  EXPECT_EQ(fake.files.writes.size(), 3u);
  EXPECT_EQ(fake.files.contents[kInstalled], "new program");
}

// A hand-off that fails says so once, in the request's language, and hands the update
// folder it runs from to the installed program to clear away once it has ended: with the
// earlier program's window where no Framix runs any more, or alone, with no window, where one
// still does (the old instance that did not end, or another one that holds the file).
TEST_F(HandOffFixture, AFailureSaysSoOnceAndHasItsFolderClearedAway) {
  // --after-update gives the folder to an installed program that then runs with its window.
  // --remove-update asks only for removal, where a Framix still holds the file.
  const std::string withWindow =
      "\"--after-update=C:\\users\\root\\Temp\\FramixUpdate-5e1f0a2b\" --after-process=4242";
  const std::string alone =
      "\"--remove-update=C:\\users\\root\\Temp\\FramixUpdate-5e1f0a2b\" --after-process=4242";
  struct Case {
    const char* name;
    std::function<void(platform::FakeServices&)> arrange;
    std::string language;
    std::string message;
    std::string started;
  };
  const Case cases[] = {
      {"a read-only target",
       [](platform::FakeServices& os) {
         // Only writes to the installed file are refused. Every other path can still be written.
         os.files.writeRefused = [](const std::string& path) { return path == kInstalled; };
       },
       "ru", i18n::kRussianTexts.UpdateNotReplaced, withWindow},
      {"a target held for good",
       [](platform::FakeServices& os) { os.files.writeFailuresLeft = 99; }, "en",
       i18n::kEnglishTexts.UpdateNotReplaced, withWindow},
      {"the installation folder gone",
       [](platform::FakeServices& os) { os.files.directories.clear(); }, "ru",
       i18n::kRussianTexts.UpdateNotReplaced, withWindow},
      {"this copy unreadable",
       [](platform::FakeServices& os) { os.files.contents.erase(kNewCopy); }, "ru",
       i18n::kRussianTexts.UpdateNotReplaced, withWindow},
      {"another instance of the installation holds it",
       [](platform::FakeServices& os) {
         // Another instance of the installation, with window 80, keeps the write failing and
         // changes the message to the in-use text.
         os.files.writeFailuresLeft = 99;
         os.process.windows.insert({80, "TfmQvFramix"});
         os.process.programs[80] = kInstalled;
       },
       "en", i18n::kEnglishTexts.UpdateNotReplacedInUse, alone},
      {"the old instance does not end",
       [](platform::FakeServices& os) { os.process.endless = {77}; }, "en",
       i18n::kEnglishTexts.UpdateOldStillRunning, alone},
  };
  // Each case builds its own fresh services, so the starts and opens recorded by one case do not
  // show up in the next. Only the fixture's request is shared, with its language set per case.
  for (const Case& c : cases) {
    platform::FakeServices os;
    os.process.executablePath = kNewCopy;
    os.files.tempFolder = kTemp;
    os.files.contents = {{kNewCopy, "new program"}, {kInstalled, "old program"}};
    os.files.directories = {"C:\\Program Files\\Framix"};
    os.process.windows = {{77, "TfmQvFramix"}};
    // The arrangement runs after the defaults so that it can override them.
    c.arrange(os);
    request.uiLanguage = c.language;
    const auto failure = RunUpdateHandOff(os.services, request);
    ASSERT_TRUE(failure) << c.name;
    EXPECT_EQ(failure->text, c.message) << c.name;
    EXPECT_EQ(failure->caption, i18n::TextsFor(c.language).ApplicationTitle) << c.name;
    EXPECT_EQ(os.shell.started,
              (std::vector<std::pair<std::string, std::string>>{{kInstalled, c.started}}))
        << c.name;
    // A failed hand-off opens no page: the maker's confirmation comes only after a replacement.
    EXPECT_TRUE(os.shell.opened.empty()) << c.name << ": no confirmation";
    EXPECT_EQ(os.files.contents[kInstalled], "old program") << c.name;
  }
}

}  // namespace
}  // namespace framix
