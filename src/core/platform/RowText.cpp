#include "core/platform/RowText.h"

#include "core/platform/Numbers.h"
#include "core/platform/TextFile.h"

#include <cmath>

using namespace talvero;

QString IntToText(std::int32_t value)
{
    return QString::number(value);
}

QString Int64ToText(std::int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

QString FlagToText(std::uint8_t value)
{
    return value == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

QStringList SplitText(QStringView text, QStringView delimiters)
{
    QStringList pieces;
    qsizetype start = 0;
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        QStringView piece;
        if (delimiters.contains(text[i]))
            piece = text.sliced(start, i - start);
        else if (i == last)
            piece = text.sliced(start);
        if (!piece.isEmpty()) {
            pieces.append(piece.toString());
            start = i + 1;
        }
    }
    return pieces;
}

std::optional<double> talvero::rowTokenValue(QStringView token)
{
    return parseDouble(token.trimmed());
}

std::optional<double> talvero::rowTokenValue(std::string_view token)
{
    // Most tokens are bare whole numbers: up to 15 digits they are exact in
    // a double, so the value is the one parseDouble gives (-0 included).
    const bool negative = !token.empty() && token.front() == '-';
    const std::string_view digits = token.substr(negative ? 1 : 0);
    if (!digits.empty() && digits.size() <= 15) {
        std::int64_t value = 0;
        std::size_t i = 0;
        for (; i < digits.size(); ++i) {
            const auto digit = static_cast<unsigned>(digits[i] - '0');
            if (digit > 9)
                break;
            value = value * 10 + digit;
        }
        if (i == digits.size()) {
            const auto magnitude = static_cast<double>(value);
            return negative ? -magnitude : magnitude;
        }
    }
    // Beyond ASCII a blank may be any Unicode space: the decoded token decides.
    for (const char c : token) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return rowTokenValue(utf8Piece(token));
    }
    // The ASCII blanks QChar::isSpace knows.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!token.empty() && blank(token.front()))
        token.remove_prefix(1);
    while (!token.empty() && blank(token.back()))
        token.remove_suffix(1);
    return parseDouble(token);
}

std::int64_t talvero::truncToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (value >= 9223372036854775808.0)
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<std::int64_t>(value);
}
