// Reading a settings file's text as the profile functions do, and telling a whole write from
// one a full disk cut short.
#include "platform/profile_text.h"

#include <gtest/gtest.h>

#include <string>

namespace framix::platform {
namespace {

using Lines = Profile::Lines;

// Lines before any section header go to a section with an empty name, and spaces are trimmed
// around section names, keys and values. A line with no '=', or with nothing before it, is
// dropped. A value keeps everything after the first '=', so "a=b;" survives whole. Sections stay
// in file order and are matched by their exact text, so "Info" and "info" stay apart.
TEST(ProfileText, ReadsSectionsAndKeyLinesAsTheProfileFunctionsDo) {
  const std::string text =
      "top=1\r\n"
      "\r\n"
      "  [Info]  \r\n"
      " Lang = ru \r\n"
      "comment without equals\n"
      "=no name\n"
      "SSID=a=b; \xE3\x80\x80\r\n"  // an ideographic space ends it
      "[Sizes\r\n"                  // no closing bracket: a key line
      "[Sizes]\n"
      "Size1=1|1|true|85|_x| Имя |px|300\n"
      "[info]\n"
      "Lang=en";  // the last line without its line end
  const ProfileText expected{
      {"", {{"top", "1"}}},
      {"Info", {{"Lang", "ru"}, {"SSID", "a=b;"}}},
      {"Sizes", {}},
      {"info", {{"Lang", "en"}}},
  };
  ProfileText read = ReadProfileText(text);
  // Four sections come out: the unnamed one holding top=1, then Info, Sizes and info. The blank
  // line and the unbracketed "[Sizes" line add none.
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0], expected[0]);
  EXPECT_EQ(read[1], expected[1]);
  // The Sizes section is checked field by field; its one line keeps the inner spaces and every '|'
  // field of its value.
  EXPECT_EQ(read[2].name, "Sizes");
  EXPECT_EQ(read[2].lines, (Lines{{"Size1", "1|1|true|85|_x| Имя |px|300"}}));
  EXPECT_EQ(read[3], expected[3]);
}

// Edits find a section and a key without regard to case but touch only the first section of that
// name. They keep the spelling already in the file ("Lang") and trim the value, so " en " becomes
// "en". A key missing there is appended to that first section, and an unknown section goes at the
// end. A whole-section edit keeps duplicate keys and empties later sections of the name. An empty
// whole-section edit for an absent name adds nothing.
TEST(ProfileText, EditsChangeTheFirstSectionOfTheirName) {
  struct Case {
    const char* name;
    Profile::Edit edit;
    ProfileText after;
  };
  // Read, this text starts with an empty unnamed section, which every expected result keeps in
  // front.
  const std::string before = "[Info]\nLang=ru\n[Sizes]\nSizesCount=1\nSize1=a\n[Info]\nSSID=x\n";
  const Case cases[] = {
      {"a key of the first section",
       Profile::Edit::Key("info", "LANG", " en "),
       {{"", {}},
        {"Info", {{"Lang", "en"}}},
        {"Sizes", {{"SizesCount", "1"}, {"Size1", "a"}}},
        {"Info", {{"SSID", "x"}}}}},
      {"a key added to it, not to the later section that has it",
       Profile::Edit::Key("Info", "SSID", "y"),
       {{"", {}},
        {"Info", {{"Lang", "ru"}, {"SSID", "y"}}},
        {"Sizes", {{"SizesCount", "1"}, {"Size1", "a"}}},
        {"Info", {{"SSID", "x"}}}}},
      {"a new section at the end",
       Profile::Edit::Key("Other", "k", "v"),
       {{"", {}},
        {"Info", {{"Lang", "ru"}}},
        {"Sizes", {{"SizesCount", "1"}, {"Size1", "a"}}},
        {"Info", {{"SSID", "x"}}},
        {"Other", {{"k", "v"}}}}},
      {"a section replaced in its first place, emptied in the others",
       Profile::Edit::Section("INFO", {{"A", "1"}, {"A", "2"}}),
       {{"", {}},
        {"Info", {{"A", "1"}, {"A", "2"}}},
        {"Sizes", {{"SizesCount", "1"}, {"Size1", "a"}}},
        {"Info", {}}}},
      {"an empty section made nowhere",
       Profile::Edit::Section("Other", {}),
       {{"", {}},
        {"Info", {{"Lang", "ru"}}},
        {"Sizes", {{"SizesCount", "1"}, {"Size1", "a"}}},
        {"Info", {{"SSID", "x"}}}}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh reading, so no edit carries over into the next.
    ProfileText text = ReadProfileText(before);
    ApplyProfileEdits(text, {c.edit});
    EXPECT_EQ(text, c.after) << c.name;
  }
}

// Every cut of the rewritten file loses something: a line, a value's end, a section.
TEST(ProfileText, AWriteCutShortAnywhereIsNotWhole) {
  const std::string before =
      "[Info]\r\nLang=ru\r\nSSID=s0\r\n[Sizes]\r\nSizesCount=2\r\n"
      "Size1=1920|1080|true|85|_croped|Шаблон|px|300\r\nSize2=1|1|true|85|_a|b|px|300\r\n"
      "[Empty]\r\n";
  const std::vector<Profile::Edit> edits{Profile::Edit::Key("Info", "SSID", "s1&l=ru"),
                                         Profile::Edit::Key("Info", "Croped", "3")};
  const std::string after =
      "[Info]\r\nLang=ru\r\nSSID=s1&l=ru\r\nCroped=3\r\n[Sizes]\r\nSizesCount=2\r\n"
      "Size1=1920|1080|true|85|_croped|Шаблон|px|300\r\nSize2=1|1|true|85|_a|b|px|300\r\n"
      "[Empty]\r\n";
  EXPECT_TRUE(ProfileWriteIsWhole(before, after, edits));
  const size_t whole = after.size() - 2;  // the last line break holds nothing
  for (size_t cut = 0; cut < whole; ++cut) {
    EXPECT_FALSE(ProfileWriteIsWhole(before, after.substr(0, cut), edits)) << cut;
  }
  EXPECT_FALSE(ProfileWriteIsWhole(before, before, edits)) << "the edits are missing";
  EXPECT_TRUE(ProfileWriteIsWhole(before, "\r\n" + after + "\r\n\r\n", edits))
      << "blank lines do not count";
}

}  // namespace
}  // namespace framix::platform
