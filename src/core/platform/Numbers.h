// Locale-free number formatting and strict parsing. Files always use "." as
// the decimal separator whatever the user's locale is; the process locale is
// never touched.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvero {

// General form with up to 15 significant digits ("0.29", "12", "1E-7").
std::string formatFloat(double value);
QString formatFloatQ(double value);

// Fixed form with the given number of decimals ("1.50").
std::string formatFixed(double value, int decimals);

// Whole text must be a number: optional sign, no blanks, nothing after it.
std::optional<std::int64_t> parseInt64(std::string_view text);
std::optional<int> parseInt(std::string_view text);
std::optional<double> parseDouble(std::string_view text);
std::optional<int> parseInt(QStringView text);
std::optional<double> parseDouble(QStringView text);

// Hexadecimal with optional "0x"/"$" prefix.
std::optional<std::int64_t> parseHex(QStringView text);

// A value kept as an integer scaled by 10, 100 or 1000 and written as a
// decimal comes back rounded, so that a write and read is exact
// (0.29 * 100 is 28.999..., which truncation would turn into 28).
int scaledToInt(double value, int factor);

// Truncation toward zero, clamped to the int range (NaN gives 0).
int truncToInt(double value);

} // namespace talvero
