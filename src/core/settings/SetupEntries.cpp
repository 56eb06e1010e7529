/*
 * Parses and checks the entries of the settings pages. Each check function parses its page's boxes
 * and feeds every invalid one to a PageChecker, then returns the collected names with the box that
 * takes the focus. invalidEntriesMessage turns those names into the report. Decimal boxes are read
 * through parseSetupDecimal, which scales them to integers, and setupDecimalText turns stored
 * integers back into box text.
 */
#include "core/settings/SetupEntries.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Numbers.h"

#include <QtGlobal>
#include <cmath>
#include <limits>

namespace talvero {

namespace {

// Catalogue text ids for the entry names and the report, looked up in the page's language.
constexpr int kTextYAxis = 2421;
constexpr int kTextItemGraph = 2423;
constexpr int kTextCompareForce = 2425;
constexpr int kTextCompareTorque = 2426;
constexpr int kTextSampleCount = 2430;
constexpr int kTextInvalidInput = 2454;
constexpr int kTextAlertLine = 2469;
constexpr int kTextForce = 2700;
constexpr int kTextTorque = 2366;
constexpr int kTextPileLength = 2489;
constexpr int kTextPenetrationLength = 2490;
constexpr int kTextInitialDepth = 2491;
constexpr int kTextPileWeight = 2493;
constexpr int kTextChuckWeight = 2494;
constexpr int kTextPressInTime = 2344;
constexpr int kTextSptN = 2564;
constexpr int kTextStartDepth = 2516;
constexpr int kTextWaterLevel = 2517;
constexpr int kTextOuterDiameter = 2519;
constexpr int kTextThickness = 2520;
constexpr int kTextSoilLength = 2518;
constexpr int kTextBitCount = 2521;

// Collects the invalid entries of one page; the first candidate of each
// kind keeps the focus.
class PageChecker {
public:
    explicit PageChecker(int languageBase) : mBase(languageBase) {}

    void fail(int textId, int focus) { fail(catalogueText(mBase, textId), focus); }
    void fail(const QString& name, int focus)
    {
        mCheck.names << name;
        // Only the first fail() call that carries a real box sets the focus; later calls add just
        // their name.
        if (mCheck.focus < 0 && focus >= 0)
            mCheck.focus = focus;
    }
    // A second kind of candidate, used only when no first-kind candidate failed.
    void failLater(int textId, int focus)
    {
        mCheck.names << catalogueText(mBase, textId);
        // Names of both kinds keep their call order; only the focus is held back.
        if (mLater < 0)
            mLater = focus;
    }
    void range(const RangeEntry& entry, int textId, int startBox, bool focusNow)
    {
        const std::optional<int> start = parseSetupInteger(entry.start);
        const std::optional<int> end = parseSetupInteger(entry.end);
        // A range is valid only when both ends parse and the start lies strictly below the end, so
        // equal ends fail.
        if (start && end && *start < *end)
            return;
        // The focus goes to the start combo when the start does not parse, else to the end combo.
        // For example, start "0" with end "x" or end "0" gives startBox + 1.
        const int box = start ? startBox + 1 : startBox;
        if (focusNow)
            fail(textId, box);
        else
            failLater(textId, box);
    }
    PageCheck result()
    {
        // Falls back to the first later-kind box when no first-kind failure supplied one.
        if (mCheck.focus < 0)
            mCheck.focus = mLater;
        return mCheck;
    }

private:
    int mBase;
    int mLater = -1;
    PageCheck mCheck;
};

bool negativeOrMissing(const std::optional<int>& value)
{
    // Fails when unparsed or below zero; zero itself passes.
    return !value || *value < 0;
}

} // namespace

std::optional<int> parseSetupInteger(const QString& text)
{
    return parseInt(QStringView(text).trimmed());
}

std::optional<int> parseSetupDecimal(const QString& text, int factor, QChar decimalSep)
{
    QString plain = text.trimmed();
    // The other separator is no separator in the user's format.
    if (decimalSep != QLatin1Char('.')) {
        if (plain.contains(QLatin1Char('.')))
            return std::nullopt;
        plain.replace(decimalSep, QLatin1Char('.'));
    }
    // Exponents, "inf" and "nan" are no input a user types into these boxes.
    for (const QChar c : plain) {
        // Signs pass this filter wherever they stand; whether their position is valid is left to
        // parseDouble.
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+'))
            return std::nullopt;
    }
    const std::optional<double> value = parseDouble(QStringView(plain));
    if (!value)
        return std::nullopt;
    // Example: "1.15" with factor 100 gives about 114.9999, which rounds to 115. The bounds are
    // checked before the cast, so an out-of-range value never reaches it.
    const long double scaled = std::round(static_cast<long double>(*value) * factor);
    if (scaled < std::numeric_limits<int>::min() || scaled > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(static_cast<long long>(scaled));
}

QString setupDecimalText(int value, int factor, QChar decimalSep)
{
    // Example: 115 with factor 100 gives 1.15, shown as "1,15" when the separator is a comma.
    QString text = formatFloatQ(static_cast<double>(value) / factor);
    text.replace(QLatin1Char('.'), decimalSep);
    return text;
}

PageCheck checkGraphPage(const GraphPageEntries& entries, int languageBase)
{
    PageChecker check(languageBase);
    // Range i owns boxes 2i and 2i+1, which leaves box 8 for the sample count.
    const int names[] = {kTextYAxis, kTextItemGraph, kTextCompareForce, kTextCompareTorque};
    for (int i = 0; i < 4; ++i)
        check.range(entries.ranges[i], names[i], 2 * i, true);
    if (!parseSetupInteger(entries.sampleCount))
        check.fail(kTextSampleCount, 8);
    return check.result();
}

PageCheck checkRefCompPage(const RefCompPageEntries& entries, int languageBase)
{
    PageChecker check(languageBase);
    const QString alert = catalogueText(languageBase, kTextAlertLine);
    const QString force = catalogueText(languageBase, kTextForce);
    const QString torque = catalogueText(languageBase, kTextTorque);
    // The separators of the four names differ as the program has always shown them.
    const QString names[] = {
        alert + QLatin1Char('1') + QStringLiteral(" / ") + force,
        alert + QLatin1Char('1') + QStringLiteral("/") + torque,
        alert + QLatin1Char('2') + QStringLiteral("/") + force,
        alert + QLatin1Char('2') + QStringLiteral(" / ") + torque,
    };
    for (int box = 0; box < 4; ++box) {
        if (entries.alertOn[box / 2] && negativeOrMissing(parseSetupInteger(entries.alertValues[box])))
            check.fail(names[box], box);
    }
    return check.result();
}

PageCheck checkProjectPage(const ProjectPageEntries& entries, QChar decimalSep, int languageBase)
{
    PageChecker check(languageBase);
    // Lengths are scaled by 100 and weights by 1000, so "2.5" becomes 250 as a length and 2500 as
    // a weight.
    const std::optional<int> pileLength = parseSetupDecimal(entries.pileLength, 100, decimalSep);
    const std::optional<int> penetration = parseSetupDecimal(entries.penetrationLength, 100, decimalSep);
    const std::optional<int> initialDepth = parseSetupDecimal(entries.initialDepth, 100, decimalSep);
    const std::optional<int> pileWeight = parseSetupDecimal(entries.pileWeight, 1000, decimalSep);
    const std::optional<int> chuckWeight = parseSetupDecimal(entries.chuckWeight, 1000, decimalSep);
    // Length failures only defer their focus, so an invalid weight box takes it even though its
    // name is listed later.
    if (negativeOrMissing(pileLength))
        check.failLater(kTextPileLength, 0);
    // Penetration length and initial depth may be negative; only text that does not parse fails.
    if (!penetration)
        check.failLater(kTextPenetrationLength, 1);
    if (!initialDepth)
        check.failLater(kTextInitialDepth, 2);
    if (negativeOrMissing(pileWeight))
        check.fail(kTextPileWeight, 3);
    if (negativeOrMissing(chuckWeight))
        check.fail(kTextChuckWeight, 4);
    return check.result();
}

PageCheck checkPptPage(const PptPageEntries& entries, QChar decimalSep, int languageBase)
{
    PageChecker check(languageBase);
    const int names[] = {kTextYAxis, kTextForce, kTextTorque, kTextPressInTime, kTextSptN};
    const std::optional<int> altitude = parseSetupDecimal(entries.holeTopAltitude, 100, decimalSep);
    const std::optional<int> water = parseSetupDecimal(entries.waterLevel, 100, decimalSep);
    const std::optional<int> soilLength = parseSetupDecimal(entries.soilLength, 100, decimalSep);
    const std::optional<int> diameter = parseSetupDecimal(entries.outerDiameter, 1000, decimalSep);
    const std::optional<int> thickness = parseSetupDecimal(entries.thickness, 1000, decimalSep);
    const std::optional<int> bits = parseSetupInteger(entries.bitCount);
    // Ranges here defer their focus, so any invalid text box below wins it, while the range names
    // still come first in the list.
    for (int i = 0; i < 5; ++i)
        check.range(entries.ranges[i], names[i], 2 * i, false);
    // The altitude may be negative; every other box must parse to zero or more.
    if (!altitude)
        check.fail(kTextStartDepth, 10);
    if (negativeOrMissing(water))
        check.fail(kTextWaterLevel, 11);
    if (negativeOrMissing(diameter))
        check.fail(kTextOuterDiameter, 12);
    if (negativeOrMissing(thickness))
        check.fail(kTextThickness, 13);
    if (negativeOrMissing(soilLength))
        check.fail(kTextSoilLength, 14);
    if (negativeOrMissing(bits))
        check.fail(kTextBitCount, 15);
    return check.result();
}

QString invalidEntriesMessage(const QStringList& names, int languageBase)
{
    // Example: the names "A" and "B" give "[A, B] " followed by the catalogue's invalid-input
    // text.
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QStringLiteral("] ")
           + catalogueText(languageBase, kTextInvalidInput);
}

} // namespace talvero
