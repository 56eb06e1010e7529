// Look-ups shared by the ground estimations: the pile type of a pile name, the
// ground layer at a depth, and the graph lines the estimations read and write.
#pragma once

#include "core/settings/NVOXSetup.h"

#include <QString>

class TDraw_Graph;
class TDraw_Line;

namespace talvero {

// The tubular pile's name in any of the four catalogue languages, whatever
// language the program shows: a pile named in another language still counts.
bool isTubularPileName(const QString& name);

// The line of the item id on a surface whose lines were copied in order from
// `lines` (the PPT surface from the PPT lines, the main surface from the item
// lines); null when the list has no such line or the surface lacks it.
TDraw_Line* surfaceLine(TDraw_Graph& surface, const LineList& lines, int itemId);
const TDraw_Line* surfaceLine(const TDraw_Graph& surface, const LineList& lines, int itemId);

} // namespace talvero

// Index of the pile-table row named `name`; 16 (the tubular pile) for the
// tubular pile's name in any language; -1 when the name is not in the table.
int mfFindPileType(const TNVOXSetup& settings, const QString& name);

// The soil-kind value (an angle in degrees) of the first ground layer whose
// depth range in centimetres holds the depth in millimetres, both ends
// included; -1.0 outside every layer.
double mfGroundValueAt(const TNVOXSetup& settings, int depth);
