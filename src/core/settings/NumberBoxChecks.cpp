#include "core/settings/NumberBoxChecks.h"

#include <cmath>

namespace talvero {

namespace {

QLocale strictLocale(const QLocale& locale)
{
    QLocale strict(locale);
    strict.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return strict;
}

} // namespace

QChar decimalSeparatorOf(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    return point.size() == 1 ? point.front() : QChar(u'.');
}

std::optional<double> readLocaleDecimal(const QString& text, const QLocale& locale)
{
    for (QChar c : text) {
        if (c.isSpace())
            return std::nullopt;
    }
    bool ok = false;
    const double value = strictLocale(locale).toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString localeDecimalText(double value, const QLocale& locale)
{
    return strictLocale(locale).toString(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> checkNumber(const QString& text, const NumberBoxRule& rule, const QLocale& locale)
{
    if (text.indexOf(u'-') == 0) {
        if (!rule.minusAllowed)
            return std::nullopt;
        if (text.size() == 1)
            return 0.0;
    } else if (text.isEmpty()) {
        return 0.0;
    }
    if (text.contains(u'e', Qt::CaseInsensitive))
        return std::nullopt;
    const std::optional<double> value = readLocaleDecimal(text, locale);
    if (!value || *value >= rule.upper || *value < rule.lower)
        return std::nullopt;
    const qsizetype separator = text.indexOf(decimalSeparatorOf(locale));
    if (separator >= 0 && text.size() - separator - 1 > rule.decimals)
        return std::nullopt;
    return value;
}

QString cutBackNumber(const QString& text, const NumberBoxRule& rule, const QLocale& locale)
{
    QString cut = text;
    while (!cut.isEmpty() && !checkNumber(cut, rule, locale))
        cut.chop(1);
    return cut;
}

KeyAction filterKey(KeyFilter filter, QChar typed, QChar decimalSeparator)
{
    const char16_t code = typed.unicode();
    if (filter == KeyFilter::AxisInput)
        return (code >= 32 && code <= 47) || (code >= 58 && code <= 126) ? KeyAction::Drop : KeyAction::Pass;
    if (code == 13)
        return KeyAction::FocusNext;
    if (filter == KeyFilter::Text)
        return KeyAction::Pass;
    if (code < 32 || code >= 127 || (code >= u'0' && code <= u'9') || typed == decimalSeparator)
        return KeyAction::Pass;
    if (filter == KeyFilter::SignedDecimal && code == u'-')
        return KeyAction::Pass;
    return KeyAction::Drop;
}

} // namespace talvero
