// Where a download puts the new program, and what it tells it on its command line.
#include "update/hand_off.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "platform/fake/fake_services.h"

namespace framix::update {
namespace {

// Each call must make a new folder directly below the given temporary folder, named with a fixed
// prefix and eight characters and ending in a separator. Two calls on the same fake file system
// must not collide. Every refusal comes back as an empty string rather than a folder.
TEST(UpdateFolder, IsNewBelowTheTemporaryFolderEveryTime) {
  platform::FakeFiles files;
  files.directories = {"C:\\users\\me\\Temp"};
  const std::string first = CreateUpdateFolder(files, "C:\\users\\me\\Temp\\");
  const std::string second = CreateUpdateFolder(files, "C:\\users\\me\\Temp\\");
  for (const std::string& folder : {first, second}) {
    // The length is compared with a sample name rather than with its characters, so any
    // eight-character suffix after the prefix passes. ASSERT stops this row on a wrong length
    // before the prefix and suffix checks run.
    ASSERT_EQ(folder.size(), std::string("C:\\users\\me\\Temp\\FramixUpdate-12345678\\").size())
        << folder;
    EXPECT_TRUE(folder.starts_with("C:\\users\\me\\Temp\\FramixUpdate-")) << folder;
    EXPECT_TRUE(folder.ends_with("\\")) << folder;
    EXPECT_TRUE(files.DirectoryExists(folder)) << folder;
  }
  // Two calls against the same fake must give two different names. This is what keeps two
  // downloads from sharing a folder.
  EXPECT_NE(first, second);
  // A temporary folder ending in '/' gives a folder built with '/' and closed with '/'. The
  // separator follows the input, not the platform.
  const std::string native = CreateUpdateFolder(files, "/tmp/");
  EXPECT_TRUE(native.starts_with("/tmp/FramixUpdate-") && native.ends_with("/"))
      << native << ": the separator is the temporary folder's own";

  // With refuseFolders set, the fake rejects every creation. The function must then end with an
  // empty result rather than a folder.
  files.refuseFolders = true;
  EXPECT_EQ(CreateUpdateFolder(files, "C:\\users\\me\\Temp\\"), "") << "every name is taken";
  files.refuseFolders = false;
  // An empty temporary folder, and one without a trailing separator, are both answered with an
  // empty string. The function does not supply a missing separator itself.
  EXPECT_EQ(CreateUpdateFolder(files, ""), "") << "no temporary folder";
  EXPECT_EQ(CreateUpdateFolder(files, "C:\\users\\me\\Temp"), "") << "no separator to build on";
}

// The table pins what counts as the program's own place: the temporary folder, an update folder
// with a non-empty suffix, one fixed subfolder, then the program file. Letter case and slash kind
// do not matter.
TEST(UpdateFolder, HoldsTheProgramOnlyAtItsOwnPlace) {
  struct Case {
    const char* path;
    const char* temp;
    bool inside;
  };
  const char* kTemp = "C:\\Users\\Tempest\\AppData\\Local\\Temp\\";
  // Accepted rows: exact casing, mixed casing, forward slashes and another temporary folder.
  // Refused rows: a path outside the temporary folder, another root, no update folder, an empty
  // suffix after the prefix, the program directly in the update folder, a wrong subfolder, one
  // level too deep, a folder with no file, another user's temporary folder, and an empty temporary
  // folder, which matches nothing.
  const Case cases[] = {
      {"C:\\Users\\Tempest\\AppData\\Local\\Temp\\FramixUpdate-0a1b2c3d\\Framix\\Framix.exe", kTemp,
       true},
      {"c:\\users\\tempest\\appdata\\local\\temp\\framixupdate-0A1B2C3D\\FRAMIX\\framix.exe", kTemp,
       true},
      {"C:/Users/Tempest/AppData/Local/Temp/FramixUpdate-0a1b2c3d/Framix/Framix.exe", kTemp, true},
      {"D:\\scratch\\FramixUpdate-1\\Framix\\Framix.exe", "D:\\scratch\\", true},
      {"C:\\Users\\Tempest\\Framix\\Framix.exe", kTemp, false},
      {"C:\\Templates\\Framix\\Framix.exe", kTemp, false},
      {"C:\\Users\\Tempest\\AppData\\Local\\Temp\\Framix\\Framix.exe", kTemp, false},
      {"C:\\Users\\Tempest\\AppData\\Local\\Temp\\FramixUpdate-\\Framix\\Framix.exe", kTemp, false},
      {"C:\\Users\\Tempest\\AppData\\Local\\Temp\\FramixUpdate-1\\Framix.exe", kTemp, false},
      {"C:\\Users\\Tempest\\AppData\\Local\\Temp\\FramixUpdate-1\\Other\\Framix.exe", kTemp, false},
      {"C:\\Users\\Tempest\\AppData\\Local\\Temp\\FramixUpdate-1\\Framix\\x\\Framix.exe", kTemp,
       false},
      {"C:\\Users\\Tempest\\AppData\\Local\\Temp\\FramixUpdate-1\\Framix\\", kTemp, false},
      {"C:\\Users\\Other\\AppData\\Local\\Temp\\FramixUpdate-1\\Framix\\Framix.exe", kTemp, false},
      {"C:\\Users\\Tempest\\AppData\\Local\\Temp\\FramixUpdate-1\\Framix\\Framix.exe", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsInUpdateFolder(c.path, c.temp), c.inside) << c.path << " in " << c.temp;
  }
}

// Formatting and then splitting as a real command line must give back every field. That includes
// spaces, Cyrillic text and 4294967295, the largest 32-bit process id.
TEST(HandOffArguments, ComeBackWholeThroughTheCommandLine) {
  struct Case {
    HandOffRequest request;
    std::string language;  // as it arrives
  };
  // The third row hides a quote and a second --hand-off-from inside the language. It still parses,
  // the other fields come back whole, and the language arrives as "en". So the injected text never
  // became an option of its own, which would have been refused as a process given twice.
  const Case cases[] = {
      {{"C:\\Program Files\\Framix\\", "Framix.exe", 4242, "ru"}, "ru"},
      {{"D:\\Фото программы\\", "Фото кадр.exe", 4294967295u, "en"}, "en"},
      {{"C:\\F\\", "F.exe", 1, "de\" --hand-off-from=1"}, "en"},
  };
  for (const Case& c : cases) {
    const std::string line = "\"C:\\t\\Framix.exe\" " + FormatHandOffArguments(c.request);
    const auto read = ParseHandOffArguments(SplitCommandLine(line));
    ASSERT_TRUE(read) << line;
    EXPECT_EQ(read->installFolder, c.request.installFolder) << line;
    EXPECT_EQ(read->installedName, c.request.installedName) << line;
    EXPECT_EQ(read->oldProcessId, c.request.oldProcessId) << line;
    EXPECT_EQ(read->uiLanguage, c.language) << line;
  }
}

TEST(HandOffArguments, RefuseAnythingButTheWholeRequest) {
  const std::vector<std::string> good = {"C:\\F\\", "--hand-off-from=12", "--installed-name=F.exe",
                                         "--lang=ru"};
  ASSERT_TRUE(ParseHandOffArguments(good));
  // with, without and plus each copy the accepted request and change one thing. So every failing
  // row differs from a good request in exactly one place.
  auto with = [&](size_t at, const std::string& arg) {
    std::vector<std::string> args = good;
    args[at] = arg;
    return args;
  };
  auto without = [&](size_t at) {
    std::vector<std::string> args = good;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(at));
    return args;
  };
  auto plus = [&](const std::string& arg) {
    std::vector<std::string> args = good;
    args.push_back(arg);
    return args;
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool read;
  };
  // 4294967296 is one past the 4294967295 that round-trips above, so the process id bound is
  // exactly 32 bits. '-1' and '12a' show the id must be all digits. '..', an empty name and a
  // backslash show the name must be one plain file name. Only an unknown option is tolerated, not
  // an unknown plain word.
  const Case cases[] = {
      {"none", {}, false},
      {"the folder alone, as before", {"C:\\F\\"}, false},
      {"no folder first", without(0), false},
      {"no process", without(1), false},
      {"no name", without(2), false},
      {"no language", without(3), false},
      {"process 0", with(1, "--hand-off-from=0"), false},
      {"process not a number", with(1, "--hand-off-from=12a"), false},
      {"process beyond 32 bits", with(1, "--hand-off-from=4294967296"), false},
      {"process negative", with(1, "--hand-off-from=-1"), false},
      {"a name with a folder", with(2, "--installed-name=..\\F.exe"), false},
      {"a name going up", with(2, "--installed-name=.."), false},
      {"an empty name", with(2, "--installed-name="), false},
      {"a process twice", plus("--hand-off-from=13"), false},
      {"a stray word", plus("photo.jpg"), false},
      {"an option of a later version", plus("--later=1"), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseHandOffArguments(c.args).has_value(), c.read) << c.name;
}

// The installed program a hand-off starts clears the update folder it names away, and only
// a folder an update makes: the argument comes from the command line anyone can write.
TEST(UpdateFolderRemoval, OnlyAnUpdateFolderIsClearedAway) {
  const char* kTemp = "C:\\Users\\Tempest\\AppData\\Local\\Temp\\";
  const std::string folder = std::string(kTemp) + "FramixUpdate-0a1b2c3d";
  struct Case {
    std::string argument;
    bool cleared;
  };
  // The option's folder must sit directly under the temporary folder and be named with the update
  // prefix, in any case. Its suffix must be non-empty and not '..', with nothing after it. The
  // same folder without the option is not read at all.
  const Case cases[] = {
      {"--after-update=" + folder, true},
      {"--after-update=" + std::string(kTemp) + "framixupdate-1", true},
      {"--after-update=" + std::string(kTemp), false},
      {"--after-update=" + std::string(kTemp) + "FramixUpdate-", false},
      {"--after-update=" + std::string(kTemp) + "FramixUpdate-1\\..", false},
      {"--after-update=" + std::string(kTemp) + "FramixUpdate-..", false},
      {"--after-update=C:\\Windows", false},
      {"--after-update=" + std::string(kTemp) + "Other", false},
      {"--after-update=" + std::string(kTemp) + "Framix", false},
      {folder, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadUpdateFolderRemoval({c.argument}, kAfterUpdateOption, kTemp).has_value(),
              c.cleared)
        << c.argument;
  }
  // Even a well-formed option is ignored unless it is the first argument, so a removal placed
  // after another argument is never read.
  EXPECT_FALSE(ReadUpdateFolderRemoval({"C:\\photo.jpg", "--after-update=" + folder},
                                       kAfterUpdateOption, kTemp))
      << "only as the first argument, where a hand-off puts it";
  // Each option is read only when asked for by name, so kRemoveUpdateOption finds nothing in an
  // --after-update argument.
  EXPECT_FALSE(ReadUpdateFolderRemoval({"--after-update=" + folder}, kRemoveUpdateOption, kTemp))
      << "the one way asked for, not the other";
  // UpdateFolderOf gives the update folder, without a trailing separator, for a program inside
  // one. For a program anywhere else it gives an empty string.
  EXPECT_EQ(UpdateFolderOf(folder + "\\Framix\\Framix.exe", kTemp), folder);
  EXPECT_EQ(UpdateFolderOf("C:\\Program Files\\Framix\\Framix.exe", kTemp), "");

  // Both ways come back whole through the command line, with the process to wait for.
  for (const std::string_view option : {kAfterUpdateOption, kRemoveUpdateOption}) {
    // Process 0 also round-trips here, meaning there is no process to wait for. The hand-off
    // arguments refuse 0.
    for (const uint32_t process : {0u, 4242u}) {
      const std::string line =
          "\"C:\\F\\Framix.exe\" " + FormatUpdateFolderRemoval(option, {folder, process});
      const auto read = ReadUpdateFolderRemoval(SplitCommandLine(line), option, kTemp);
      ASSERT_TRUE(read) << line;
      EXPECT_EQ(read->folder, folder) << line;
      EXPECT_EQ(read->afterProcess, process) << line;
    }
  }
}

// The program in the folder is held until the hand-off that runs it has ended, which may
// first wait for the user to read its message: the clearing waits for that process, and
// tries again a while after.
TEST(UpdateFolderRemoval, WaitsForTheHandOffAndTriesAgain) {
  const std::string folder = "C:\\users\\me\\Temp\\FramixUpdate-0a1b2c3d";
  const std::string program = folder + "\\Framix\\Framix.exe";
  // With three removals made to fail, each id expects exactly two sleeps before everything is
  // gone. It expects one wait on the hand-off process only when the id is non-zero. Changing
  // removeFailuresLeft changes the sleep count expected below.
  for (const uint32_t handOff : {0u, 4243u}) {
    platform::FakeServices os;
    os.files.contents[program] = "program";
    os.files.directories = {folder, folder + "\\Framix"};
    os.files.removeFailuresLeft = 3;
    // RemoveUpdateFolderLater only hands the work to the fake threads. RunPending runs it, and the
    // checks hold only after that.
    RemoveUpdateFolderLater(os.services, {folder, handOff});
    os.threads.RunPending();
    EXPECT_EQ(os.process.waits.size(), handOff ? 1u : 0u) << handOff;
    if (handOff) {
      EXPECT_EQ(os.process.waits[0].first, handOff);
    }
    EXPECT_EQ(os.process.sleeps.size(), 2u) << handOff;
    EXPECT_FALSE(os.files.contents.count(program)) << handOff;
    EXPECT_TRUE(os.files.directories.empty()) << handOff;
  }
}

}  // namespace
}  // namespace framix::update
