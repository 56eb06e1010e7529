// What the borehole-log editor lists beside its figure: the rows of the layer
// list and of the SPT-N list, the hole water level's label, and the colour
// classes that a change of language carries over into the new pattern list.
#pragma once

#include "core/soil/PInHistogram.h"

#include <QLocale>
#include <QString>
#include <array>
#include <vector>

namespace talvero {

// Rows a list shows at least besides its hidden first row.
inline constexpr int kLogListRows = 50;

// The row count of a list of this many entries: one hidden first row and the
// entries, at least 51.
int logListRowCount(int entries);

// Centimetres as metres with two decimals in the user's format ("0.00").
QString logMetres(int centimetres, const QLocale& locale);

// Start, end and the soil name (in the language) of each layer.
std::vector<std::array<QString, 3>> soilListRows(const TPIn_Histogram& column, int languageBase,
                                                 const QLocale& locale);
// Depth and value of each SPT-N entry; "N/P" for one not penetrated.
std::vector<std::array<QString, 2>> nValueListRows(const TPIn_Histogram& column, int languageBase,
                                                   const QLocale& locale);
// "(" + the first water level in metres + ")", or "(-" + the decimal
// separator + "--)" without one.
QString waterLevelNowText(const TPIn_Histogram& column, const QLocale& locale);

// After the pattern list was reloaded in another language: each colour class
// (ids 1000 to 1005 of kind 12, 1010 to 1015 of kind 13) found by id and
// kind in both lists takes its name, file text and colour from the previous
// list, so the user's names and colours survive; patterns keep the new names.
void carryColourClasses(std::vector<TPIn_Figure>& reloaded, const std::vector<TPIn_Figure>& previous);

} // namespace talvero
