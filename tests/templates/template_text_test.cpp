/*
 * Checks the text that names a template: its name, then width "x" height and unit in parentheses,
 * numbers in the locale's decimal form and exponent form for extremes. The unit "au" and an empty
 * unit add nothing after the size.
 */
#include "templates/template_text.h"

#include <gtest/gtest.h>

#include "format/number_format.h"

namespace framix::templates {
namespace {

TEST(TemplateText, NameSizeAndUnitInTheLocalesFormat) {
  struct Case {
    const char* name;
    double width, height;
    const char* unit;
    char separator;
    const char* text;
  };
  const Case cases[] = {
      {"Шаблон №0", 1920, 1080, "px", '.', "Шаблон №0 (1920x1080px)"},
      {"Passport", 3.5, 4.5, "cm", ',', "Passport (3,5x4,5cm)"},
      {"Passport", 3.5, 4.5, "cm", '.', "Passport (3.5x4.5cm)"},
      {"Letter", 8.5, 11, "inch", '.', "Letter (8.5x11inch)"},
      {"Square", 1, 1, "au", '.', "Square (1x1)"},
      {"", 0.00001, 1e15, "", '.', " (1E-5x1E15)"},
  };
  // Put back after the loop; an EXPECT failure does not return, so the restore always runs.
  const char saved = format::DecimalSeparator();
  for (const auto& c : cases) {
    format::SetDecimalSeparator(c.separator);
    TMyItem item;
    item.Name = c.name;
    item.Width = c.width;
    item.Height = c.height;
    item.UnitCode = c.unit;
    EXPECT_EQ(TemplateEntryText(item), c.text);
  }
  format::SetDecimalSeparator(saved);
}

}  // namespace
}  // namespace framix::templates
