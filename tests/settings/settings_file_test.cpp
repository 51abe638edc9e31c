// Reading and writing single values of the settings file through the in-memory profile.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_services.h"

namespace framix::settings {
namespace {

constexpr const char* kPath = "C:\\Framix\\Framix.ini";

TEST(SettingsFile, IntegersInDecimalAndHexadecimal) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"85", 85},
      {"-5", -5},
      {"+7", 7},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$10", 16},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"2147483648", std::nullopt},
      {"$100000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"true", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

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

}  // namespace
}  // namespace framix::settings
