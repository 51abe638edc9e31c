// Reading and writing single values of the settings file through the in-memory profile.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_services.h"

namespace framix::settings {
namespace {

constexpr const char* kPath = "C:\\Framix\\Framix.ini";

TEST(SettingsFile, ReadsGiveTheFallbackForMissingOrMalformedValues) {
  platform::FakeProfile profile;
  SettingsFile file(profile, kPath);
  EXPECT_EQ(file.ReadInteger("Info", "Croped", 7), 7) << "no file";
  EXPECT_EQ(file.ReadString("Info", "Lang", "ru"), "ru");

  struct Case {
    const char* text;
    bool value;
  };
  for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{"-3", true}, Case{"0x0", false},
                        Case{"yes", true}, Case{"", true}}) {
    profile.Set(kPath, "Info", "ShowUpdateDialog", c.text);
    EXPECT_EQ(file.ReadBool("Info", "ShowUpdateDialog", true), c.value) << c.text;
  }
  profile.Set(kPath, "info", "CROPED", "$20");
  EXPECT_EQ(file.ReadInteger("Info", "Croped", 0), 32) << "names compare without case";
}

TEST(SettingsFile, AtMost2047CharactersOfAValueAreSeen) {
  platform::FakeProfile profile;
  SettingsFile file(profile, kPath);
  std::string longValue;
  for (int i = 0; i < 2100; ++i) longValue += "Ж";
  file.WriteString("Info", "SSID", longValue);
  const std::string read = file.ReadString("Info", "SSID", "");
  EXPECT_EQ(read.size(), 2047u * 2) << "2047 two-byte characters";
}

TEST(SettingsFile, WritesGoToTheFileAtOnceAndARefusedOneThrows) {
  platform::FakeProfile profile;
  SettingsFile file(profile, kPath);
  file.WriteInteger("Info", "Croped", 12);
  file.WriteBool("Info", "ShowUpdateDialog", false);
  EXPECT_EQ(profile.Get(kPath, "Info", "Croped"), "12");
  EXPECT_EQ(profile.Get(kPath, "Info", "ShowUpdateDialog"), "0");

  // A second object on the same path, as the update check makes, sees and keeps the same file.
  SettingsFile worker(profile, kPath);
  worker.WriteString("Info", "SSID", "s1&l=ru");
  EXPECT_EQ(file.ReadString("Info", "SSID", ""), "s1&l=ru");
  EXPECT_EQ(file.ReadInteger("Info", "Croped", 0), 12);

  profile.SetReadOnly(kPath, true);
  try {
    file.WriteInteger("Info", "Croped", 13);
    FAIL() << "a refused write must throw";
  } catch (const SettingsError& e) {
    EXPECT_STREQ(e.what(), "Unable to write to C:\\Framix\\Framix.ini");
  }
  EXPECT_THROW(file.WriteSection("Sizes", {{"SizesCount", "0"}}), SettingsError);
  EXPECT_EQ(profile.Get(kPath, "Info", "Croped"), "12");
}

// The profile functions would write a line break in a value as a line of its own: a key,
// a section. Such a value never reaches them, through any key or a whole section.
TEST(SettingsFile, AValueWithALineBreakOrANulIsRefusedWhole) {
  platform::FakeProfile profile;
  SettingsFile file(profile, kPath);
  file.WriteString("Info", "SSID", "s0");
  const std::string hostile[] = {
      "s1\r\nLang=en\r\n[Sizes]\r\nSizesCount=1",
      "s1\nShowUpdateDialog=0",
      "s1\r",
      std::string("s1\0Lang=en", 11),
  };
  for (const std::string& value : hostile) {
    EXPECT_THROW(file.WriteString("Info", "SSID", value), SettingsError);
    EXPECT_THROW(file.WriteSection("Sizes", {{"SizesCount", "1"}, {"Size1", value}}),
                 SettingsError);
    EXPECT_THROW(file.WriteString("Info", "Lang\nCroped", "1"), SettingsError) << "keys too";
  }
  EXPECT_EQ(profile.Get(kPath, "Info", "SSID"), "s0");
  EXPECT_FALSE(profile.Get(kPath, "Info", "Lang"));
  EXPECT_TRUE(profile.Section(kPath, "Sizes").empty());

  // Ordinary values, whatever else they hold, go in byte for byte.
  const std::string ordinary = "s1&l=ru; = |%0D\\ \t Фото 证件照 \xF0\x9F\x93\xB7";
  file.WriteString("Info", "SSID", ordinary);
  EXPECT_EQ(file.ReadString("Info", "SSID", ""), ordinary);
}

// The profile functions take a section of at most 32767 characters in one call; a longer one
// is written in parts, in one write, and every line arrives, in order.
TEST(SettingsFile, ASectionBeyondTheSystemsLimitIsWrittenWhole) {
  platform::FakeProfile profile;  // refuses a section over the limit, as documented
  SettingsFile file(profile, kPath);
  platform::Profile::Lines lines{{"SizesCount", "1500"}};
  for (int i = 1; i <= 1500; ++i) {
    lines.emplace_back("Size" + std::to_string(i),
                       "1920|1080|true|85|_croped|Шаблон №" + std::to_string(i) + "|px|300");
  }
  ASSERT_GT(platform::Profile::SectionLength(lines), platform::Profile::kMaxSectionLength);
  file.WriteSection("Sizes", lines);
  EXPECT_EQ(profile.Section(kPath, "Sizes"), lines);
  EXPECT_EQ(profile.writes, 1) << "one write: all of it reaches the file or none";

  file.WriteSection("Sizes", {{"SizesCount", "0"}});
  EXPECT_EQ(profile.Section(kPath, "Sizes"), (platform::Profile::Lines{{"SizesCount", "0"}}))
      << "the next write still replaces the whole section";
}

}  // namespace
}  // namespace framix::settings
