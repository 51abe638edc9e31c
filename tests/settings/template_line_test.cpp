// The text form of one template in the settings file, both ways.
#include "settings/template_line.h"

#include <gtest/gtest.h>

#include "format/number_format.h"

namespace framix::settings {
namespace {

// Sets the locale's decimal separator for one test.
struct SeparatorScope {
  // Read when the scope is built, before the constructor body changes the separator, so the
  // destructor puts back whatever the locale had, also when an ASSERT returns from the test early.
  char saved = format::DecimalSeparator();
  explicit SeparatorScope(char separator) { format::SetDecimalSeparator(separator); }
  ~SeparatorScope() { format::SetDecimalSeparator(saved); }
};

// The template the tests start from; formatted, it gives the eight-field "|" line checked in
// WrittenWithTheLocalesSeparator, with Dpi as the last field.
TMyItem LayoutDefaults() {
  TMyItem item;
  item.Width = 1920;
  item.Height = 1080;
  item.KeepProportions = true;
  item.Quality = 85;
  item.Suffix = "_croped";
  item.Name = "Шаблон №0";
  item.UnitCode = "px";
  item.Dpi = 300;
  return item;
}

// SplitFields writes at most max fields and leaves the rest of the text, separators and all, in
// the last one: "a|b|c" at 2 gives "a" and "b|c". An empty text still gives one empty field, and
// "|" gives two.
TEST(TemplateLine, SplitFieldsLeavesTheRestToTheLastField) {
  struct Case {
    const char* text;
    size_t max;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"a|b|c", 8, {"a", "b", "c", "-", "-"}},     {"a|b|c", 2, {"a", "b|c", "-", "-", "-"}},
      {"a|b|c", 1, {"a|b|c", "-", "-", "-", "-"}}, {"", 3, {"", "-", "-", "-", "-"}},
      {"|", 3, {"", "", "-", "-", "-"}},           {"a||", 5, {"a", "", "", "-", "-"}},
  };
  for (const auto& c : cases) {
    // Prefilled with "-" so each case shows which entries SplitFields wrote; every expected vector
    // keeps all five entries.
    std::vector<std::string> fields(5, "-");
    SplitFields(c.text, '|', c.max, fields);
    EXPECT_EQ(fields, c.fields) << c.text << " into " << c.max;
  }
}

// Numbers go out with the locale's separator and very small ones in exponent form: 0.00001 becomes
// "1E-5" under either separator, 10.5 becomes "10,5" once it is a comma. The flag is written as
// lowercase true or false.
TEST(TemplateLine, WrittenWithTheLocalesSeparator) {
  EXPECT_EQ(FormatTemplateLine(LayoutDefaults()), "1920|1080|true|85|_croped|Шаблон №0|px|300");
  TMyItem item = LayoutDefaults();
  item.Width = 10.5;
  item.Height = 0.00001;
  item.KeepProportions = false;
  item.UnitCode = "au";
  EXPECT_EQ(FormatTemplateLine(item), "10.5|1E-5|false|85|_croped|Шаблон №0|au|300");
  SeparatorScope comma(',');
  EXPECT_EQ(FormatTemplateLine(item), "10,5|1E-5|false|85|_croped|Шаблон №0|au|300");
}

// A case with loads false expects no item. Either separator reads in the "|" form; only "true"
// written in lowercase gives true. Quality is clamped, so 300 gives 100 and 0 or -4 give 1. A line
// missing Dpi gets 300. A number field that does not read whole, such as "300dpi", refuses the
// line. In the older form, "1,5,2,5,..." splits at each comma: width 1, height 5, "2" read as
// false, quality 5, and the last field keeps "_c,n,px".
TEST(TemplateLine, ReadsBothFormsAndMendsWhatOlderVersionsLost) {
  struct Case {
    const char* line;
    bool loads;
    // Defaults let the refused cases give only the line and false.
    double width = 0, height = 0;
    bool keep = false;
    int quality = 0;
    const char* suffix = "";
    const char* name = "";
    const char* unit = "";
    int32_t dpi = 0;
  };
  const Case cases[] = {
      {"1920|1080|true|85|_croped|Шаблон №0|px|300", true, 1920, 1080, true, 85, "_croped",
       "Шаблон №0", "px", 300},
      {"3.5|4.5|false|90|_p|Passport|cm|600", true, 3.5, 4.5, false, 90, "_p", "Passport", "cm",
       600},
      // Written under the other locale.
      {"3,5|4,5|True|90|_p|Passport|cm|600", true, 3.5, 4.5, false, 90, "_p", "Passport", "cm",
       600},
      // The older form: seven fields at ",", 300 pixels per inch.
      {"800,600,true,75,_s,Small,inch", true, 800, 600, true, 75, "_s", "Small", "inch", 300},
      // A name with "|": the numbers come from both ends.
      {"10|20|true|85|_x|A|B||C|px|96", true, 10, 20, true, 85, "_x", "A|B||C", "px", 96},
      // Quality outside 1..100 is brought into it; hexadecimal integers read.
      {"1|1|true|300|s|n|au|$60", true, 1, 1, true, 100, "s", "n", "au", 96},
      {"1|1|true|0|s|n|au|300", true, 1, 1, true, 1, "s", "n", "au", 300},
      {"1|1|true|-4|s|n|au|300", true, 1, 1, true, 1, "s", "n", "au", 300},
      {"1|1|true|85|||xx|300", true, 1, 1, true, 85, "", "", "xx", 300},
      {"wide|1080|true|85|_c|n|px|300", false},
      {"1920|1080|true|high|_c|n|px|300", false},
      {"1920|1080|true|85|_c|n|px|300dpi", false},
      {"1920|1080|true|85|_c|n|px", true, 1920, 1080, true, 85, "_c", "n", "px", 300},
      {"1920|1080", false},
      // Decimal commas in the older form shift every field, as they always did.
      {"1,5,2,5,true,85,_c,n,px", true, 1, 5, false, 5, "true", "85", "_c,n,px", 300},
      {"1920,1080,true", false},
  };
  for (const auto& c : cases) {
    const auto item = ParseTemplateLine(c.line);
    // ASSERT, since the field checks below would read an empty optional.
    ASSERT_EQ(item.has_value(), c.loads) << c.line;
    if (!item) continue;
    EXPECT_EQ(item->Width, c.width) << c.line;
    EXPECT_EQ(item->Height, c.height) << c.line;
    EXPECT_EQ(item->KeepProportions, c.keep) << c.line;
    EXPECT_EQ(item->Quality, c.quality) << c.line;
    EXPECT_EQ(item->Suffix, c.suffix) << c.line;
    EXPECT_EQ(item->Name, c.name) << c.line;
    EXPECT_EQ(item->UnitCode, c.unit) << c.line;
    EXPECT_EQ(item->Dpi, c.dpi) << c.line;
  }
}

// Formatting, parsing and formatting again must give the same line under both separators, for
// names holding "|" (also at the end), other scripts, empty fields and very large or small
// numbers.
TEST(TemplateLine, EveryTemplateSurvivesItsOwnLine) {
  std::vector<TMyItem> items(5, LayoutDefaults());
  items[1].Name = "Паспорт | 3x4 |";
  items[1].Width = 3.5;
  items[2].Name = "证件照";
  items[2].Suffix = "_小";
  items[2].Height = 1.0 / 3;
  items[3].Name = "";
  items[3].Suffix = "";
  items[3].UnitCode = "";
  items[4].Width = 123456789012345;
  items[4].Height = 0.00001;
  for (char separator : {'.', ','}) {
    SeparatorScope scope(separator);
    for (const TMyItem& item : items) {
      const std::string line = FormatTemplateLine(item);
      const auto back = ParseTemplateLine(line);
      ASSERT_TRUE(back) << line;
      // The doubles are checked through their written form, so 1.0/3 need only come back as far as
      // its text carries it; the name is checked apart because it lies between the fields read
      // from both ends.
      EXPECT_EQ(FormatTemplateLine(*back), line);
      EXPECT_EQ(back->Name, item.Name) << line;
    }
  }
}

}  // namespace
}  // namespace framix::settings
