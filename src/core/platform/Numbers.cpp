/*
 * Converts between doubles or integers and text without regard to locale, using std::to_chars and
 * std::from_chars. formatFloat gives a general form with up to fifteen significant digits, and
 * formatFixed gives a set number of decimals. The parsers accept one optional leading plus and
 * reject any unconsumed text. The QStringView overloads first narrow to ASCII and fail on any
 * other character. truncToInt and scaledToInt clamp doubles into the int range.
 */
#include "core/platform/Numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace talvero {

namespace {

std::string toAscii(QStringView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        // Any non-ASCII character yields an empty string, which every caller here treats as not a
        // number.
        if (c.unicode() > 0x7f)
            return {};
        out.push_back(static_cast<char>(c.unicode()));
    }
    return out;
}

} // namespace

std::string formatFloat(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0.0)
        return "0";
    // Fifteen significant digits, then laid out by the decimal exponent:
    // plain digits from 1E-5 up to 15 integer digits, exponent form beyond.
    char buf[64];
    // Fourteen digits after the point give fifteen significant digits; 0.1 becomes
    // "1.00000000000000e-01".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const auto e = sci.find('e');
    std::string sign;
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (sci[i] == '-')
            sign.push_back('-');
        else if (sci[i] != '.')
            digits.push_back(sci[i]);
    }
    // Trailing zeros are stripped, so the digits for 0.1 shrink from "100000000000000" to "1".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::stoi(sci.substr(e + 1));
    // 1E-7 gives "1E-7", and 1.5E20 gives "1.5E20".
    if (exponent < -5 || exponent >= 15) {
        std::string mantissa = digits.substr(0, 1);
        if (digits.size() > 1)
            mantissa.append(1, '.').append(digits, 1);
        return sign + mantissa + "E" + std::to_string(exponent);
    }
    if (exponent < 0)
        return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    // For 1200 the digits are "12" and the exponent is 3, so two zeros pad the four integer
    // places: "1200".
    if (digits.size() <= integerDigits)
        return sign + digits + std::string(integerDigits - digits.size(), '0');
    // For 12.5 the digits are "125" and the exponent is 1, so the first two digits form the
    // integer part: "12.5".
    return sign + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

QString formatFloatQ(double value)
{
    return QString::fromStdString(formatFloat(value));
}

std::string formatFixed(double value, int decimals)
{
    char buf[128];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // When the value and the decimals do not fit the buffer, the general form is returned instead.
    if (res.ec != std::errc())
        return formatFloat(value);
    std::string out(buf, res.ptr);
    // A value that rounds to zero loses its minus sign: "-0.00" becomes "0.00".
    if (out.size() > 1 && out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos)
        out.erase(0, 1); // no "-0.00"
    return out;
}

std::optional<std::int64_t> parseInt64(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // After one plus is removed, a second one, as in "++1", is rejected.
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int64_t value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text such as "12a" is rejected, and so is a value outside the 64-bit range.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> parseInt(std::string_view text)
{
    auto v = parseInt64(text);
    if (!v || *v < INT_MIN || *v > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<double> parseDouble(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text that parses to infinity or NaN is rejected, as is any partial parse.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseInt(QStringView text)
{
    const std::string ascii = toAscii(text);
    if (ascii.empty())
        return std::nullopt;
    return parseInt(std::string_view(ascii));
}

std::optional<double> parseDouble(QStringView text)
{
    const std::string ascii = toAscii(text);
    if (ascii.empty())
        return std::nullopt;
    return parseDouble(std::string_view(ascii));
}

std::optional<std::int64_t> parseHex(QStringView text)
{
    std::string ascii = toAscii(text);
    std::string_view v(ascii);
    if (v.starts_with("0x") || v.starts_with("0X"))
        v.remove_prefix(2);
    else if (v.starts_with("$"))
        v.remove_prefix(1);
    // A bare prefix such as "0x" or "$" leaves nothing to parse and is rejected.
    if (v.empty())
        return std::nullopt;
    std::int64_t value = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), value, 16);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size())
        return std::nullopt;
    return value;
}

int scaledToInt(double value, int factor)
{
    // The product is rounded half away from zero before clamping, so 2.5 with factor 10 gives 25
    // and an overflowing product clamps.
    return truncToInt(std::round(value * factor));
}

int truncToInt(double value)
{
    // NaN maps to 0, and values outside the int range clamp to its ends. Otherwise the cast
    // truncates toward zero, so -1.7 gives -1.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace talvero
