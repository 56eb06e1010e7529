// The ground layers that the estimation page edits: checking, adding with
// the replacement of overlapped layers, deleting, and the texts of a layer's
// grid row. The list stays sorted by start depth without overlaps.
#pragma once

#include "core/settings/NVOXSetup.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace talvero {

// Stands for a depth box whose text is not a number.
inline constexpr double kNotADepth = 114514.0;
// Deepest layer end, metres.
inline constexpr double kDeepestLayer = 80.0;

// A depth box's text in metres, kNotADepth when it is not a number.
double readSoilDepth(const QString& text, QChar decimalSep);

// Which depth of a new layer is refused, and where the focus goes.
struct SoilLayerCheck {
    bool startBad = false;
    bool endBad = false;
    bool focusStart = false;

    bool ok() const { return !startBad && !endBad; }
};
// First the texts that are not numbers; then 0 <= start < end <= 80.
SoilLayerCheck checkSoilLayer(double start, double end);

// The layer of two valid depths in metres: centimetres rounded to the
// nearest, so that 8.2 m is 820 cm.
Soil_Data makeSoilLayer(double start, double end, int kind, double parameter);

// Indexes of the layers that overlap [top, bottom): starting inside it,
// ending inside it, or reaching over it. A layer ending at top does not.
QList<int> overlappingLayers(const QList<Soil_Data>& layers, int top, int bottom);

// Removes the layers that overlap the new one (whole), appends it and sorts
// the list by start depth, equal starts keeping their order.
void insertSoilLayer(QList<Soil_Data>& layers, const Soil_Data& layer);

// Removes the layer shown in grid row `row` (row 1 the first layer); false
// when the row shows none.
[[nodiscard]] bool deleteSoilLayerOfRow(QList<Soil_Data>& layers, int row);

// Grid texts of a layer: start and end in metres with two decimals in the
// user's format, and the name of its soil kind (empty for a kind outside the
// list of names).
std::array<QString, 3> soilLayerRowTexts(const Soil_Data& layer, const QStringList& kindNames,
                                         QChar decimalSep);

// What a depth box keeps of a changed text: a text that is not a number is
// emptied; a number above 80 m or with more than two decimals loses
// characters from its end until it fits.
QString checkSoilDepthText(const QString& text, QChar decimalSep);

// Delete is usable when the grid row shows a layer; Add when both depth
// boxes hold text. Neither while the depth boxes are disabled.
inline bool isSoilDeleteUsable(int layers, int row, bool depthsEnabled)
{
    return depthsEnabled && row > 0 && layers >= row;
}
inline bool isSoilAddUsable(const QString& start, const QString& end, bool depthsEnabled)
{
    return depthsEnabled && !start.isEmpty() && !end.isEmpty();
}

} // namespace talvero
