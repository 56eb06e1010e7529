// What the settings window reads from its boxes and checks before it writes
// the working copy back: the parse of integer and scaled decimal boxes, the
// texts the boxes are filled with, and the check of each validated page with
// the names of its invalid entries.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace talvero {

// An integer box: a plain decimal integer (surrounding blanks allowed) in the
// 32-bit range; none when the text is anything else.
std::optional<int> parseSetupInteger(const QString& text);

// A decimal box in the user's number format (decimalSep), multiplied by
// factor and rounded to the nearest integer, so that a value shown by
// setupDecimalText comes back unchanged (1.15 x 100 is 114.999..., which
// truncation would turn into 114). None when the text is not a decimal
// number or the scaled value lies outside the 32-bit range.
std::optional<int> parseSetupDecimal(const QString& text, int factor, QChar decimalSep);

// The text a decimal box shows for a stored value: value / factor in general
// form with up to 15 significant digits and the user's separator ("1.15").
QString setupDecimalText(int value, int factor, QChar decimalSep);

// One start-end pair of range combos.
struct RangeEntry {
    QString start;
    QString end;
};

// The result of checking one page: the names of its invalid entries in check
// order, and the box that takes the focus (an index into the page's box list
// below, -1 for none).
struct PageCheck {
    QStringList names;
    int focus = -1;
    bool failed() const { return !names.isEmpty(); }
};

// Page "Graph Chart". Boxes: 0..7 the start and end combos of the Y range and
// the three X ranges, 8 the sample count.
struct GraphPageEntries {
    std::array<RangeEntry, 4> ranges; // Y, item graph, comparison force, comparison torque
    QString sampleCount;
};
PageCheck checkGraphPage(const GraphPageEntries& entries, int languageBase);

// Page "REF./COMP. Data". Boxes: 0 force and 1 torque of alert line 1, 2 and
// 3 of alert line 2. A line whose switch is off is not checked.
struct RefCompPageEntries {
    std::array<bool, 2> alertOn{};
    std::array<QString, 4> alertValues; // force 1, torque 1, force 2, torque 2
};
PageCheck checkRefCompPage(const RefCompPageEntries& entries, int languageBase);

// Page "Scene Info". Boxes: 0 pile length, 1 penetration length, 2 initial
// depth (x 100), 3 pile weight, 4 chuck weight (x 1000). The focus goes to
// the first invalid weight box, else to the first invalid length combo.
struct ProjectPageEntries {
    QString pileLength;
    QString penetrationLength;
    QString initialDepth;
    QString pileWeight;
    QString chuckWeight;
};
PageCheck checkProjectPage(const ProjectPageEntries& entries, QChar decimalSep, int languageBase);

// Page "Estimated Ground Condition". Boxes: 0..9 the start and end combos of
// the Y, force, torque, time and SPT-N ranges; 10 hole-top altitude, 11 water
// level, 12 outer diameter, 13 thickness, 14 soil length in the pile, 15
// number of bits. The focus goes to the first invalid text box, else to the
// first invalid range combo.
struct PptPageEntries {
    std::array<RangeEntry, 5> ranges;
    QString holeTopAltitude;
    QString waterLevel;
    QString outerDiameter;
    QString thickness;
    QString soilLength;
    QString bitCount;
};
PageCheck checkPptPage(const PptPageEntries& entries, QChar decimalSep, int languageBase);

// The report of one failed page: "[" + names joined by ", " + "] " + "Invalid input.".
QString invalidEntriesMessage(const QStringList& names, int languageBase);

} // namespace talvero
