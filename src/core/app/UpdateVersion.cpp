/*
 * Compares two versions of four dotted numbers by parsing each one into numbers and comparing them
 * part by part from the left.
 */
#include "core/app/UpdateVersion.h"

#include "core/platform/Numbers.h"

namespace talvero {

namespace {
std::optional<int> parseNumber(QStringView run)
{
    // Digits only: no sign, no blanks.
    if (run.isEmpty() || run.front() < QLatin1Char('0') || run.front() > QLatin1Char('9'))
        return std::nullopt;
    return parseInt(run);
}
} // namespace

std::optional<VersionNumbers> parseVersionNumbers(QStringView text)
{
    VersionNumbers numbers{};
    int count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size() && count < 4; ++i) {
        const bool end = i == text.size();
        const QChar c = end ? QChar() : text[i];
        if (!end && c != QLatin1Char('.') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        const std::optional<int> number = parseNumber(text.mid(start, i - start));
        if (!number)
            return std::nullopt;
        numbers[count++] = *number;
        start = i + 1;
    }
    if (count < 4)
        return std::nullopt;
    return numbers;
}

std::optional<bool> isNewerVersion(QStringView own, QStringView list)
{
    const std::optional<VersionNumbers> a = parseVersionNumbers(own);
    const std::optional<VersionNumbers> b = parseVersionNumbers(list);
    if (!a || !b)
        return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        if ((*a)[i] != (*b)[i])
            return (*a)[i] < (*b)[i];
    }
    return false;
}

} // namespace talvero
