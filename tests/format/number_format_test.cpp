/*
 * Checks text conversions for numbers. FormatGeneral writes up to 15 significant digits with the
 * chosen decimal separator and uses an E exponent for 0.00001 and 1E15 but not for 0.0001 or
 * 999999999999999. ParseNumber and ParseInteger return nullopt for any text they refuse. Round
 * rounds halves to even.
 */
#include "format/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace framix::format {
namespace {

TEST(NumberFormat, GeneralFormatWithEitherSeparator) {
  struct Case {
    double value;
    const char* point;
    const char* comma;
  };
  // 0.475 * 100 is not exactly 47.5 in binary, yet at 15 significant digits it prints as 47.5.
  const Case cases[] = {
      {0, "0", "0"},
      {1920, "1920", "1920"},
      {10.5, "10.5", "10,5"},
      {47.5, "47.5", "47,5"},
      {0.475 * 100, "47.5", "47,5"},
      {0.0833 * 100, "8.33", "8,33"},
      {0.6667 * 100, "66.67", "66,67"},
      {0.0008 * 100, "0.08", "0,08"},
      {4640, "4640", "4640"},
      {0.0001, "0.0001", "0,0001"},
      {0.00001, "1E-5", "1E-5"},
      {0.000015, "1.5E-5", "1,5E-5"},
      {1e15, "1E15", "1E15"},
      {999999999999999, "999999999999999", "999999999999999"},
      {123456789012345.6, "123456789012346", "123456789012346"},
      {1.5e15, "1.5E15", "1,5E15"},
      {-2.25, "-2.25", "-2,25"},
      {1.0 / 3, "0.333333333333333", "0,333333333333333"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value, '.'), c.point) << c.point;
    EXPECT_EQ(FormatGeneral(c.value, ','), c.comma) << c.comma;
  }
}

TEST(NumberFormat, ParsingFollowsTheSeparator) {
  struct Case {
    const char* text;
    char separator;
    std::optional<double> value;
  };
  // The separator not chosen is refused rather than read, and so are trailing signs, inf and
  // grouped digits, while spaces at the ends are allowed.
  const Case cases[] = {
      {"150", '.', 150},
      {" 47.5 ", '.', 47.5},
      {"47,5", ',', 47.5},
      {"47,5", '.', std::nullopt},
      {"47.5", ',', std::nullopt},
      {"0,08", '.', std::nullopt},
      {"-5", '.', -5},
      {"+5", '.', 5},
      {"1E-5", '.', 1e-5},
      {"abc", '.', std::nullopt},
      {"", '.', std::nullopt},
      {"1.2.3", '.', std::nullopt},
      {"5-", '.', std::nullopt},
      {"inf", '.', std::nullopt},
      {"1 000", '.', std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text, c.separator), c.value) << c.text;
}

TEST(NumberFormat, RoundTiesToEven) {
  const std::pair<double, int64_t> cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {215.5, 216}, {0.292, 0}, {464.54, 465}, {1e300, INT64_MAX}};
  // A value beyond the int64 range saturates, so 1e300 gives INT64_MAX.
  for (auto [value, rounded] : cases) EXPECT_EQ(Round(value), rounded) << value;
}

TEST(NumberFormat, IntegersInDecimalAndHexadecimal) {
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
  // Hexadecimal takes a 0x, 0X or $ prefix, with any sign before the $. Up to 32 bits are read as
  // an int32 bit pattern, so $FFFFFFFF is -1, while decimal text must fit the int32 range.
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace framix::format
