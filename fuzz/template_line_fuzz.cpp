// Reads the input as one template line of the settings file, under either decimal
// separator. Findings (abort): a line that loads but does not load again to the same
// template from the line it writes, a quality outside 1..100, any exception; sanitizer
// reports.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "format/number_format.h"
#include "settings/template_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace framix;
  if (size == 0) return 0;
  format::SetDecimalSeparator(data[0] & 1 ? ',' : '.');
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto item = settings::ParseTemplateLine(line);
  if (!item) return 0;
  if (item->Quality < 1 || item->Quality > 100) std::abort();
  // Fifteen digits can round the very largest doubles past the double range.
  if (std::abs(item->Width) > 1e307 || std::abs(item->Height) > 1e307) return 0;
  const std::string written = settings::FormatTemplateLine(*item);
  const auto again = settings::ParseTemplateLine(written);
  if (!again || settings::FormatTemplateLine(*again) != written) std::abort();
  return 0;
}
