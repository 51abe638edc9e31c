/*
 * Walks both names in step: runs of digits that start at the same place compare by their value
 * once leading zeros are dropped, and other bytes compare by their ASCII-lowered value. The first
 * difference in leading zeros or letter case is only remembered, and it decides only when nothing
 * else differs.
 */
#include "format/logical_order.h"

#include <cstddef>

#include "format/ascii_case.h"

namespace framix::format {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The digits from `at` on, without their leading zeros: [begin, end).
struct Number {
  size_t begin, end, zeros;
};
Number ReadNumber(std::string_view s, size_t at) {
  size_t end = at;
  while (end < s.size() && IsDigit(s[end])) ++end;
  size_t begin = at;
  while (begin + 1 < end && s[begin] == '0') ++begin;
  return {begin, end, begin - at};
}

}  // namespace

int CompareLogically(std::string_view a, std::string_view b) {
  int tie = 0;  // the first difference a value- and case-blind comparison passes over
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const Number x = ReadNumber(a, i), y = ReadNumber(b, j);
      const size_t xLength = x.end - x.begin, yLength = y.end - y.begin;
      // Without leading zeros, the shorter run is the smaller number: "IMG_2" against "IMG_10"
      // meets 2 against 10, lengths 1 and 2, so -1.
      if (xLength != yLength) return xLength < yLength ? -1 : 1;
      const int digits = a.substr(x.begin, xLength).compare(b.substr(y.begin, yLength));
      if (digits != 0) return digits < 0 ? -1 : 1;
      // More leading zeros sort first: "a01" comes before "a1".
      if (tie == 0 && x.zeros != y.zeros) tie = x.zeros > y.zeros ? -1 : 1;
      i = x.end;
      j = y.end;
      continue;
    }
    const char x = AsciiLower(a[i]), y = AsciiLower(b[j]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    if (tie == 0 && a[i] != b[j])
      tie = static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
    ++i;
    ++j;
  }
  // A name that the other one continues comes first: "IMG" before "IMG_1".
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  return tie;
}

}  // namespace framix::format
