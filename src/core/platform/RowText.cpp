/*
 * Turns integers and flags into row text, splits text on delimiter characters, reads row tokens as
 * numbers and truncates doubles into 64 bits. The byte form of rowTokenValue gives the value of
 * the QString form, taking a quick path for bare whole numbers and decoding only tokens with
 * non-ASCII bytes.
 */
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
        // start moves only when a piece is kept, so an empty piece leaves its delimiter at the
        // front of the next: ",a" gives ",a".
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
    // Most tokens are bare whole numbers: the value is the one parseDouble gives.
    if (const std::optional<LeadingWholeNumber> number = leadingWholeNumber(token);
        number && number->length == token.size())
        return number->value;
    // Beyond ASCII a blank may be any Unicode space: the decoded token decides.
    for (const char c : token) {
        // Any non-ASCII byte sends the whole token to the QString form.
        if (static_cast<unsigned char>(c) >= 0x80)
            return rowTokenValue(utf8Piece(token));
    }
    // The ASCII blanks QChar::isSpace knows.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!token.empty() && blank(token.front()))
        token.remove_prefix(1);
    while (!token.empty() && blank(token.back()))
        token.remove_suffix(1);
    // Same strict parse as the QString form after trimming.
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
    // In range the cast truncates toward zero: -2.7 gives -2.
    return static_cast<std::int64_t>(value);
}
