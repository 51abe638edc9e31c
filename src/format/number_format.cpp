/*
 * Formats and parses numbers in the program's general notation. One decimal separator is held in a
 * variable of this file; the one-argument overloads read it, and SetDecimalSeparator replaces it.
 * FormatGeneral lets snprintf choose the plain or the exponent form, then reshapes the exponent
 * and swaps in the separator. ParseNumber checks each character itself and leaves the conversion
 * to std::from_chars. ParseInteger adds up digits by hand and checks the range after each one.
 */
#include "format/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace framix::format {
namespace {

char g_decimalSeparator = '.';

}  // namespace

char DecimalSeparator() {
  return g_decimalSeparator;
}
void SetDecimalSeparator(char separator) {
  g_decimalSeparator = separator;
}

std::string FormatGeneral(double value) {
  return FormatGeneral(value, g_decimalSeparator);
}

std::string FormatGeneral(double value, char separator) {
  // -0 == 0 holds, so both zeros give "0" rather than snprintf's "-0".
  if (value == 0) return "0";  // also for -0
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[40];
  // %.15g switches to the exponent form exactly where the general format does: below
  // 1E-4 and from 1E15 on.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string text(buffer);
  const size_t e = text.find('e');
  if (e != std::string::npos) {
    std::string mantissa = text.substr(0, e);
    const char sign = text[e + 1];
    // Skips the exponent's leading zeros but keeps its last digit and drops a plus: "1e-05"
    // becomes "1E-5", and "1.5e+15" becomes "1.5E15".
    size_t digits = e + 2;
    while (digits + 1 < text.size() && text[digits] == '0') ++digits;
    text = mantissa + "E" + (sign == '-' ? "-" : "") + text.substr(digits);
  }
  if (const size_t dot = text.find('.'); dot != std::string::npos) text[dot] = separator;
  return text;
}

std::optional<double> ParseNumber(std::string_view text) {
  return ParseNumber(text, g_decimalSeparator);
}

std::optional<double> ParseNumber(std::string_view text, char separator) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars takes no leading plus, so it is dropped here; the loop below still lets a sign
  // follow an 'e'.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::string plain;
  plain.reserve(text.size());
  bool seenSeparator = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == separator) {
      if (seenSeparator) return std::nullopt;
      seenSeparator = true;
      plain += '.';
    } else if ((c >= '0' && c <= '9') || c == 'e' || c == 'E' ||
               ((c == '-' || c == '+') && (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E'))) {
      plain += c;
    } else {
      return std::nullopt;
    }
  }
  if (plain.empty() || plain == "-") return std::nullopt;
  double value = 0;
  const char* end = plain.data() + plain.size();
  auto [ptr, ec] = std::from_chars(plain.data(), end, value);
  // The ptr != end test rejects what from_chars leaves unread, so "1e" is no number even though it
  // begins with one.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

int64_t Round(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 and beyond saturate before the cast, as do -2^63 and below; the cast is undefined for
  // values out of range.
  if (value >= 9.2233720368547758e18) return INT64_MAX;
  if (value <= -9.2233720368547758e18) return INT64_MIN;
  // nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it.
  return static_cast<int64_t>(std::nearbyint(value));
}

std::optional<int32_t> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  // Hexadecimal takes the full 32 bits ($FFFFFFFF is -1); decimal must fit the signed range.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  uint64_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * base + static_cast<uint64_t>(digit);
    // Checking after every digit keeps value below limit * 16 + 16, far from 64-bit overflow.
    if (value > limit) return std::nullopt;
  }
  const auto bits = static_cast<uint32_t>(value);
  // Negating in unsigned arithmetic wraps: "-1" gives 0xFFFFFFFF, read as -1, and "-2147483648"
  // gives 0x80000000, read as INT32_MIN.
  return static_cast<int32_t>(negative ? 0u - bits : bits);
}

}  // namespace framix::format
