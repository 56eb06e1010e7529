#include "core/platform/RowText.h"

#include "core/platform/Numbers.h"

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
