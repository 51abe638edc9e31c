/*
 * Checks SplitCommandLine against a table of whole command lines: each case gives the line and the
 * arguments expected once the program's own name is dropped, covering quoting, blanks and control
 * characters as separators, doubled quotes, an unclosed quote and UTF-8 text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace framix {
namespace {

// One table row: a label printed when the case fails, the raw line, and the expected arguments
// without the program name.
struct SplitCase {
  const char* name;
  const char* line;
  std::vector<std::string> args;
};

TEST(SplitCommandLine, Table) {
  const SplitCase cases[] = {
      {"program only", "Framix.exe", {}},
      {"quoted program, one argument", R"("C:\Program Files\Framix.exe" C:\a.jpg)", {R"(C:\a.jpg)"}},
      {"tabs and control characters separate", "p\ta\x01" "b\x1f" "c", {"a", "b", "c"}},
      {"quotes keep blanks and are dropped", R"(p "C:\My Photos\x.jpg")", {R"(C:\My Photos\x.jpg)"}},
      {"quote in the middle toggles", R"(p ab"c d"e f)", {"abc de", "f"}},
      {"backslash before a quote escapes nothing", R"(p "C:\dir\" next)", {R"(C:\dir\)", "next"}},
      {"leading doubled quote is skipped", R"(p ""abc)", {"abc"}},
      {"doubled quotes between items are skipped", R"(p a "" b)", {"a", "b"}},
      {"an item that ends empty stops the count", "p a \"", {"a"}},
      {"trailing blanks", "p a   ", {"a"}},
      {"unclosed quote runs to the end", R"(p "a b)", {"a b"}},
      {"empty line", "", {}},
      {"cyrillic path in utf-8", "p \"C:\\Фото\\кот.jpg\"", {"C:\\Фото\\кот.jpg"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.name;
  }
}

}  // namespace
}  // namespace framix
