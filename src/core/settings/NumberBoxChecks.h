// The typing checks of the settings window's numeric boxes: which characters
// a key filter lets through, and how far a changed text is cut back from its
// end until it is a number of the box's format. Numbers are read with the
// decimal separator of the user's number format.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace talvero {

// What a box accepts: at most `decimals` characters after the decimal
// separator, lower <= value < upper, and a leading minus only when allowed.
struct NumberBoxRule {
    int decimals = 0;
    double upper = 0.0;
    double lower = 0.0;
    bool minusAllowed = false;
};

// Weights in kilograms; lengths in metres; diameters and thicknesses in
// metres with millimetre steps.
inline constexpr NumberBoxRule kWeightRule{3, 1000000.0, 0.0, false};
inline constexpr NumberBoxRule kLengthRule{2, 100.0, -100.0, false};
inline constexpr NumberBoxRule kSignedLengthRule{2, 100.0, -100.0, true};
inline constexpr NumberBoxRule kPipeSizeRule{3, 100.0, -100.0, false};

// The value of an acceptable text ("" and a lone "-" where a minus is allowed
// count as 0); none when the text breaks the rule.
std::optional<double> checkNumber(const QString& text, const NumberBoxRule& rule, QChar decimalSep);

// The text cut back from its end until it is acceptable (the empty text
// always is).
QString cutBackNumber(const QString& text, const NumberBoxRule& rule, QChar decimalSep);

// Reads a decimal written with the given separator: the whole text, digits
// with an optional sign and one separator, no blanks, no group separators,
// no exponent. None when it is not such a number.
std::optional<double> readDecimal(const QString& text, QChar decimalSep);

// Key filters of the boxes.
enum class KeyFilter {
    AxisInput, // range and sample-count combos: no printable non-digit
    Decimal,   // unsigned numeric boxes: digits and the decimal separator
    SignedDecimal,
    Text // text combos and the title: Enter moves on, everything else passes
};

enum class KeyAction {
    Pass,
    Drop,
    FocusNext // dropped, and the focus moves on as Tab moves it
};

KeyAction filterKey(KeyFilter filter, QChar typed, QChar decimalSep);

} // namespace talvero
