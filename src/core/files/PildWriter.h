// Writer of the description file (.pild): the head and borehole log of the
// press-in data file, with rows that hold the drawn graph lines, one row per
// centimetre of depth, instead of the recorded samples.
#pragma once

#include "core/data/LinePoint.h"

#include <QString>
#include <functional>
#include <vector>

class TPIn_Data;
class TPIn_Histogram;
struct TNVOXSetup;

namespace talvero {

class TextWriter;

// The points of the drawn main-graph line of an item; null when the graph
// has no line for it.
using LinePointsLookup = std::function<const std::vector<TLineData>*(int itemId)>;

// True when the name's extension is .pild in any case.
bool isDescriptionFileName(const QString& name);

// The name a description file is written under: the name itself when it
// ends in .pild (any case), else its extension replaced by ".pild" (a name
// without one gets ".pild" appended).
QString pildFileName(const QString& name);

// The name the press-in data file goes under for a chosen name: a name
// ending in .pild (any case) has it replaced by ".pilx", any other is kept.
QString pilxFileNameOf(const QString& name);

// "," and the cell of point index of the item's line: "0" without a line
// (hasLine false), the value when the point is valid, "-1" when it is not or
// the line has no such point.
QString pildCell(const LinePointsLookup& lines, int index, bool hasLine, int itemId);

// The whole .pild text: the press-in head, the item list, one row per point
// of the elapsed-time line (item 300), the borehole log.
void writePildText(TextWriter& out, const TNVOXSetup& settings, const TPIn_Data& record,
                   const LinePointsLookup& lines, TPIn_Histogram* boreholeLog);

} // namespace talvero
