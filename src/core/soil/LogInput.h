// What the borehole-log editor accepts in its five input boxes: the filter
// run on every change of a box's text, the check run before an entry is
// added, and the depths as they are checked and as they are stored.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace talvero {

// The deepest depth a box accepts, in hundredths of a metre.
inline constexpr int kLogInputLimit = 8000;
// What an unreadable box counts as in the check, before and after x 100.
inline constexpr double kLogUnreadable = 114514.0;
inline constexpr int kLogUnreadableHundredths = 11451400;
// Catalogue texts of the check's message.
inline constexpr int kTextLogStart = 2560;
inline constexpr int kTextLogEnd = 2561;
inline constexpr int kTextLogDepth = 2563;
inline constexpr int kTextLogNValue = 2564;
inline constexpr int kTextLogWaterLevel = 2566;
inline constexpr int kTextLogInvalid = 2450;
inline constexpr int kTextNotPenetrated = 2261;

// A number as the user types it, in the user's format: digits with at most
// one decimal separator (a trailing one included, so "1." reads while "1.5"
// is being typed), an optional sign and exponent, no group separators.
std::optional<double> readLogNumber(const QString& text, const QLocale& locale);

// The boxes by what they hold: depths (metres, up to 80) and the SPT-N value
// (a whole number, or the not-penetrated text).
enum class LogBox {
    Depth,
    NValue
};

// The text a box keeps after one change: empty when it does not read as a
// number (the not-penetrated text stays in the SPT-N box); without its last
// character when a depth passes 80, when more than two decimals were typed,
// or when the SPT-N value got a decimal separator.
QString filterLogInput(const QString& text, LogBox box, const QLocale& locale, const QString& notPenetrated);

// A box's value in hundredths as the check reads it: trunc(value x 100),
// kLogUnreadableHundredths when it does not read.
int checkedHundredths(const QString& text, const QLocale& locale);
// Metres as they are stored: trunc((metres + 0.005) x 100).
int storedHundredths(double metres);
// A box's value as stored; none when it does not read.
std::optional<int> storedHundredths(const QString& text, const QLocale& locale);

// The outcome of checking one input group before an Add: the catalogue ids
// of the boxes named in the message, in order, and the box (0 first, 1
// second) that takes the focus.
struct LogInputCheck {
    std::vector<int> names;
    int focus = 0;

    bool ok() const { return names.empty(); }
};

// Start and end of a layer: the end must lie below the start, both within
// 0 to 80 m.
LogInputCheck checkSoilInput(const QString& start, const QString& end, const QLocale& locale);
// Depth and value of an SPT-N entry; the not-penetrated text counts as 0.
// There is no upper bound for the value.
LogInputCheck checkNValueInput(const QString& depth, const QString& value, const QLocale& locale,
                               const QString& notPenetrated);
LogInputCheck checkWaterInput(const QString& depth, const QLocale& locale);

// "[" + the named boxes' texts with nothing between them + "]" + "Invalid
// Setting Value.", in the language.
QString logInputMessage(int languageBase, const std::vector<int>& names);

} // namespace talvero
