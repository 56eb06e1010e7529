// Small text conversions of the press-in files: integers and flags as row
// columns, the comma tokenising of sample rows and the soil readers' splitter.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

QString IntToText(std::int32_t value);
QString Int64ToText(std::int64_t value);
// "1" for the value 1, "0" for anything else.
QString FlagToText(std::uint8_t value);

// Pieces between delimiter characters. A delimiter that starts the text or
// follows another stays at the front of the next piece ("1,,2" gives "1"
// and ",2"); trailing delimiters are dropped.
QStringList SplitText(QStringView text, QStringView delimiters);

namespace talvero {

// A row token as a number: blanks around it are allowed, anything else that
// is not a number gives nullopt.
std::optional<double> rowTokenValue(QStringView token);
// The same for a token of UTF-8 bytes: the value of the decoded token.
std::optional<double> rowTokenValue(std::string_view token);

// A bare whole number at the start of UTF-8 text: an optional minus and 1 to
// 15 digits, exact in a double (-0 included), with how many bytes it takes.
// None when the text starts otherwise or with more digits.
struct LeadingWholeNumber {
    double value;
    std::size_t length;
};
inline std::optional<LeadingWholeNumber> leadingWholeNumber(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t first = negative ? 1 : 0;
    std::size_t i = first;
    std::int64_t magnitude = 0;
    for (; i < text.size() && i - first <= 15; ++i) {
        const auto digit = static_cast<unsigned>(text[i] - '0');
        if (digit > 9)
            break;
        magnitude = magnitude * 10 + digit;
    }
    if (i == first || i - first > 15)
        return std::nullopt;
    const auto value = static_cast<double>(magnitude);
    return LeadingWholeNumber{negative ? -value : value, i};
}

// Truncation toward zero into 64 bits, clamped to the range.
std::int64_t truncToInt64(double value);

// Walks a sample row once: fn(column, value, token) for every non-empty
// comma-separated token, where the column counts only the non-empty tokens
// before it (an empty token shifts the rest one column to the left). False
// at the first token that is not a number, or when fn returns false; the
// tokens before it were handed over already.
namespace rowtext {
inline bool isComma(QChar c)
{
    return c == QLatin1Char(',');
}
inline bool isComma(char c)
{
    return c == ',';
}
inline QStringView slice(QStringView row, std::size_t start, std::size_t length)
{
    return row.sliced(qsizetype(start), qsizetype(length));
}
inline std::string_view slice(std::string_view row, std::size_t start, std::size_t length)
{
    return row.substr(start, length);
}
} // namespace rowtext

// A row of UTF-8 bytes is walked the same way, its tokens as byte views:
// the columns and values are those of the decoded row.
template <typename View, typename Fn>
bool forEachRowToken(View row, Fn&& fn)
{
    int column = 0;
    std::size_t start = 0;
    const auto hand = [&](double value, View token) {
        if constexpr (std::is_same_v<std::invoke_result_t<Fn&, int, double, View>, bool>)
            return fn(column++, value, token);
        else
            return fn(column++, value, token), true;
    };
    // A token read whole: rowTokenValue decides, and an empty token is passed over.
    const auto take = [&](View token) {
        if (token.empty())
            return true;
        const std::optional<double> value = rowTokenValue(token);
        return value && hand(*value, token);
    };
    // Most byte tokens are bare whole numbers: read as the row is walked,
    // each gives the value rowTokenValue would give, with no second pass.
    if constexpr (std::is_same_v<View, std::string_view>) {
        const std::size_t size = row.size();
        while (start < size) {
            const std::optional<LeadingWholeNumber> number = leadingWholeNumber(row.substr(start));
            if (number && (start + number->length == size || row[start + number->length] == ',')) {
                const View token = row.substr(start, number->length);
                start += number->length + 1;
                if (!hand(number->value, token))
                    return false;
                continue;
            }
            std::size_t end = row.find(',', start);
            if (end == View::npos)
                end = size;
            const View token = row.substr(start, end - start);
            start = end + 1;
            if (!take(token))
                return false;
        }
        return true;
    } else {
        for (std::size_t i = 0; i <= std::size_t(row.size()); ++i) {
            if (i < std::size_t(row.size()) && !rowtext::isComma(row[i]))
                continue;
            const View token = rowtext::slice(row, start, i - start);
            start = i + 1;
            if (!take(token))
                return false;
        }
        return true;
    }
}

} // namespace talvero
