/*
 * Implements the numeric-box checks: readDecimal maps the user's separator to '.' and rejects
 * stray characters, checkNumber adds the sign, range and decimal-count rules on top, cutBackNumber
 * trims characters from the end until checkNumber accepts the text, and filterKey decides each
 * typed key on its own.
 */
#include "core/settings/NumberBoxChecks.h"

#include "core/platform/Numbers.h"

namespace talvero {

std::optional<double> readDecimal(const QString& text, QChar decimalSep)
{
    QString plain = text;
    for (QChar& c : plain) {
        // Only the separator is rewritten; signs and digits are kept, so any other character ends
        // the read at once.
        if (c == decimalSep)
            c = u'.';
        else if (!c.isDigit() && c != u'-' && c != u'+')
            return std::nullopt;
    }
    return parseDouble(QStringView(plain));
}

std::optional<double> checkNumber(const QString& text, const NumberBoxRule& rule, QChar decimalSep)
{
    // Only a minus in the first position is handled here; a minus later on is left to the parse.
    if (text.indexOf(u'-') == 0) {
        if (!rule.minusAllowed)
            return std::nullopt;
        if (text.size() == 1)
            return 0.0;
    } else if (text.isEmpty()) {
        return 0.0;
    }
    const std::optional<double> value = readDecimal(text, decimalSep);
    // The upper bound is exclusive and the lower inclusive: with kLengthRule, 99.99 passes and 100
    // is rejected.
    if (!value || *value >= rule.upper || *value < rule.lower)
        return std::nullopt;
    const qsizetype separator = text.indexOf(decimalSep);
    // Counts the characters after the separator: with two decimals allowed, "1,234" is rejected.
    if (separator >= 0 && text.size() - separator - 1 > rule.decimals)
        return std::nullopt;
    return value;
}

QString cutBackNumber(const QString& text, const NumberBoxRule& rule, QChar decimalSep)
{
    QString cut = text;
    // With kLengthRule, "12.345" loses one character and becomes "12.34".
    while (!cut.isEmpty() && !checkNumber(cut, rule, decimalSep))
        cut.chop(1);
    return cut;
}

KeyAction filterKey(KeyFilter filter, QChar typed, QChar decimalSep)
{
    const char16_t code = typed.unicode();
    // Only printable ASCII that is not a digit is dropped; control keys, including Enter, pass in
    // this mode.
    if (filter == KeyFilter::AxisInput)
        return (code >= 32 && code <= 47) || (code >= 58 && code <= 126) ? KeyAction::Drop : KeyAction::Pass;
    if (code == 13)
        return KeyAction::FocusNext;
    if (filter == KeyFilter::Text)
        return KeyAction::Pass;
    // Control characters and anything outside ASCII pass unfiltered.
    if (code < 32 || code >= 127 || (code >= u'0' && code <= u'9') || typed == decimalSep)
        return KeyAction::Pass;
    if (filter == KeyFilter::SignedDecimal && code == u'-')
        return KeyAction::Pass;
    return KeyAction::Drop;
}

} // namespace talvero
