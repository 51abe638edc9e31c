#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framix::format {

// The user's decimal separator, as the system reports it ("." until the program reads
// the locale at start; tests set it as they need).
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The general number format of every number the user sees or the settings file keeps:
// up to 15 significant digits, no trailing zeros, no thousands separator, the locale's
// decimal separator; magnitudes of 1E15 and more or below 0.0001 in exponent form
// ("1E-5", "1.5E15").
std::string FormatGeneral(double value);
std::string FormatGeneral(double value, char separator);

// Reads a number written with the locale's separator: optional blanks around it, an
// optional sign, digits with at most one separator, an optional exponent. Anything else
// (another separator, letters, an empty text) is no number.
std::optional<double> ParseNumber(std::string_view text);
std::optional<double> ParseNumber(std::string_view text, char separator);

// An integer as a settings file writes it (decimal) or a person may (hexadecimal led by
// 0x, 0X or $), with an optional sign; nothing when the text is no 32-bit integer.
// Hexadecimal takes all 32 bits ($FFFFFFFF is -1).
std::optional<int32_t> ParseInteger(std::string_view text);

// Round to the nearest integer with ties to even (2.5 gives 2, 3.5 gives 4). Values beyond
// the 64-bit range saturate; NaN gives 0.
int64_t Round(double value);

}  // namespace framix::format
