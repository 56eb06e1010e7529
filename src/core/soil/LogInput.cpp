/*
 * Checks the text of the borehole-log editor's boxes and turns it into numbers and verdicts.
 * plainNumber rewrites typed text into a form without the locale, which parseDouble then reads.
 * readLogNumber is the one reader that the filter, the hundredths helpers and the three checks
 * share, so a box that filters as a number also checks as one. Each check reads its boxes as
 * truncated hundredths, with unreadable text becoming kLogUnreadableHundredths, and collects the
 * catalogue ids of the failing boxes. logInputMessage turns those ids into the message text.
 */
#include "core/soil/LogInput.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Numbers.h"

namespace talvero {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Sign, digits with one decimal separator, an optional exponent: the form
// the box takes while it is typed. Locale-aware parsing alone would accept
// group separators and refuse "1." half-way through "1.5".
std::optional<QString> plainNumber(const QString& text, const QString& separator)
{
    // plain holds the accepted characters with the locale's separator replaced by '.', so
    // parseDouble never depends on the locale.
    QString plain;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        plain += text[i++];
    // Counts integer and fractional digits together. A lone "-" or separator has none and is
    // refused.
    int digits = 0;
    while (i < n && isDigit(text[i])) {
        plain += text[i++];
        ++digits;
    }
    // The separator is compared as a string, so one of several characters still matches, and i
    // skips all of it.
    if (text.mid(i).startsWith(separator)) {
        plain += QLatin1Char('.');
        i += separator.size();
        while (i < n && isDigit(text[i])) {
            plain += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            plain += text[i++];
        int exponentDigits = 0;
        while (i < n && isDigit(text[i])) {
            plain += text[i++];
            ++exponentDigits;
        }
        // An exponent mark needs at least one digit after it, so "1e" and "1e-" read as nothing.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Any character left over, such as a group separator or the second separator of "1.2.3", makes
    // the whole text unreadable.
    if (i != n)
        return std::nullopt;
    // "1." becomes "1", so a number that is still being typed parses.
    if (plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    return plain;
}

int hundredths(double value)
{
    // Truncates without rounding: 1.15 x 100 is 114.999..., which gives 114.
    return truncToInt(value * 100.0);
}

} // namespace

std::optional<double> readLogNumber(const QString& text, const QLocale& locale)
{
    const std::optional<QString> plain = plainNumber(text, locale.decimalPoint());
    if (!plain)
        return std::nullopt;
    return parseDouble(QStringView(*plain));
}

QString filterLogInput(const QString& text, LogBox box, const QLocale& locale, const QString& notPenetrated)
{
    const std::optional<double> value = readLogNumber(text, locale);
    // Unreadable text, the empty string included, clears the box. Only the SPT-N box keeps the
    // exact not-penetrated text.
    if (!value) {
        if (box == LogBox::NValue && text == notPenetrated)
            return text;
        return {};
    }
    const QString separator = locale.decimalPoint();
    const qsizetype at = text.indexOf(separator);
    const bool tooDeep = box == LogBox::Depth && *value > 80.0;
    // Counts every character after the separator, exponent included. "1.234" has 3 and is cut back
    // to "1.23".
    const bool tooManyDecimals = at >= 0 && text.size() - (at + separator.size()) > 2;
    const bool fractionalN = box == LogBox::NValue && at >= 0;
    // Only the last character is dropped. For a depth, "80.5" becomes "80." and "85" becomes "8".
    if (tooDeep || tooManyDecimals || fractionalN)
        return text.chopped(1);
    return text;
}

int checkedHundredths(const QString& text, const QLocale& locale)
{
    // Unreadable text falls back to kLogUnreadable, whose x 100 equals kLogUnreadableHundredths,
    // the marker that each check tests for.
    return hundredths(readLogNumber(text, locale).value_or(kLogUnreadable));
}

int storedHundredths(double metres)
{
    // The added 0.005 lets 1.15 m store as trunc(115.49...) = 115, where checkedHundredths gives
    // 114.
    return truncToInt((metres + 0.005) * 100.0);
}

std::optional<int> storedHundredths(const QString& text, const QLocale& locale)
{
    const std::optional<double> value = readLogNumber(text, locale);
    if (!value)
        return std::nullopt;
    return storedHundredths(*value);
}

LogInputCheck checkSoilInput(const QString& start, const QString& end, const QLocale& locale)
{
    const int s = checkedHundredths(start, locale);
    const int e = checkedHundredths(end, locale);
    LogInputCheck check;
    const bool badStart = s < 0 || s > kLogInputLimit || s == kLogUnreadableHundredths;
    // Equal depths fail, since the end must lie strictly below the start. An unreadable start's
    // marker exceeds any valid end, so the end is named too.
    const bool badEnd = e <= s || e < 0 || e > kLogInputLimit || e == kLogUnreadableHundredths;
    if (badStart)
        check.names.push_back(kTextLogStart);
    if (badEnd)
        check.names.push_back(kTextLogEnd);
    // The focus goes to the start box only when the start is negative or unreadable. A start past
    // 80 m, or a bad end, focuses the end box.
    check.focus = s < 0 || s == kLogUnreadableHundredths ? 0 : 1;
    return check;
}

LogInputCheck checkNValueInput(const QString& depth, const QString& value, const QLocale& locale,
                               const QString& notPenetrated)
{
    const int d = checkedHundredths(depth, locale);
    // The not-penetrated text is matched exactly, before parsing, and counts as 0, so it always
    // passes.
    const int n = value == notPenetrated ? 0 : checkedHundredths(value, locale);
    LogInputCheck check;
    const bool badDepth = d < 0 || d > kLogInputLimit || d == kLogUnreadableHundredths;
    if (badDepth)
        check.names.push_back(kTextLogDepth);
    // No upper limit applies, so only a negative or unreadable value is named.
    if (n < 0 || n == kLogUnreadableHundredths)
        check.names.push_back(kTextLogNValue);
    check.focus = badDepth ? 0 : 1;
    return check;
}

LogInputCheck checkWaterInput(const QString& depth, const QLocale& locale)
{
    const int d = checkedHundredths(depth, locale);
    LogInputCheck check;
    if (d < 0 || d > kLogInputLimit || d == kLogUnreadableHundredths)
        check.names.push_back(kTextLogWaterLevel);
    return check;
}

QString logInputMessage(int languageBase, const std::vector<int>& names)
{
    // The names are joined with nothing between them. An empty list still gives "[]" followed by
    // the invalid text.
    QString message = QStringLiteral("[");
    for (int id : names)
        message += catalogueText(languageBase, id);
    return message + QLatin1Char(']') + catalogueText(languageBase, kTextLogInvalid);
}

} // namespace talvero
