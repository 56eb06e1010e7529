// Small text conversions of the press-in files: integers and flags as row
// columns, the comma tokenising of sample rows and the soil readers' splitter.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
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

// Truncation toward zero into 64 bits, clamped to the range.
std::int64_t truncToInt64(double value);

// Walks a sample row once: fn(column, value, token) for every non-empty
// comma-separated token, where the column counts only the non-empty tokens
// before it (an empty token shifts the rest one column to the left). False
// at the first token that is not a number, or when fn returns false; the
// tokens before it were handed over already.
template <typename Fn>
bool forEachRowToken(QStringView row, Fn&& fn)
{
    int column = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= row.size(); ++i) {
        if (i < row.size() && row[i] != QLatin1Char(','))
            continue;
        const QStringView token = row.sliced(start, i - start);
        start = i + 1;
        if (token.isEmpty())
            continue;
        const std::optional<double> value = rowTokenValue(token);
        if (!value)
            return false;
        if constexpr (std::is_same_v<std::invoke_result_t<Fn&, int, double, QStringView>, bool>) {
            if (!fn(column++, *value, token))
                return false;
        } else {
            fn(column++, *value, token);
        }
    }
    return true;
}

} // namespace talvero
