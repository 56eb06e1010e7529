// Small rules of the settings window's pages that need no widget: combo
// histories, which piles keep their initial depth, the pile-type entry of a
// stored pile name, and the scale entry of a display unit.
#pragma once

#include <QString>
#include <QStringList>

namespace talvero {

// A combo's history after registration: its items in order, then its text
// when no item equals it (an empty text included).
QStringList comboHistory(const QStringList& items, const QString& currentText);

// The initial depth of a pile may be edited unless the pile was opened from
// a description file (".pild" in any case).
bool isInitialDepthEditable(const QString& pileFilePath);

// The pile-type entry of a stored pile name: the first entry of that name;
// the tubular pile (the last entry) when the name is its name in any
// language; -1 when none matches.
int pileNameIndex(const QStringList& names, const QString& storedName, const QStringList& tubularNames);

// Scale entries: 0 "x100" (exponent -2) to 4 "1/100" (exponent 2).
inline constexpr int kScaleEntries = 5;
inline int scaleEntryOfExponent(int exponent)
{
    return exponent + 2;
}
inline int exponentOfScaleEntry(int entry)
{
    return entry - 2;
}

} // namespace talvero
