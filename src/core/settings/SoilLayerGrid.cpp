/*
 * Ground layers are kept in centimetres while the page edits metres. Typed depth texts are trimmed
 * by checkSoilDepthText, read by readSoilDepth and judged by checkSoilLayer; makeSoilLayer
 * converts accepted metres to centimetres, insertSoilLayer merges the layer into the sorted list,
 * and soilLayerRowTexts turns a stored layer back into row texts.
 */
#include "core/settings/SoilLayerGrid.h"

#include "core/platform/Numbers.h"
#include "core/settings/NumberBoxChecks.h"

#include <cmath>
#include <utility>

namespace talvero {

double readSoilDepth(const QString& text, QChar decimalSep)
{
    // A missing value becomes kNotADepth, so checkSoilLayer can report that box as not a number.
    return readDecimal(text, decimalSep).value_or(kNotADepth);
}

SoilLayerCheck checkSoilLayer(double start, double end)
{
    SoilLayerCheck check;
    // Texts that are not numbers are reported alone, before any range test, and focus goes to the
    // start box when it is one of them.
    if (start == kNotADepth || end == kNotADepth) {
        check.startBad = start == kNotADepth;
        check.endBad = end == kNotADepth;
        check.focusStart = check.startBad;
        return check;
    }
    if (start >= 0 && start < end && end <= kDeepestLayer)
        return check;
    // Example: start 5 and end 3 mark only the end box, and focus stays off the start.
    check.startBad = start < 0 || start > kDeepestLayer;
    check.endBad = start >= end || end < 0 || end > kDeepestLayer;
    check.focusStart = start < 0;
    return check;
}

Soil_Data makeSoilLayer(double start, double end, int kind, double parameter)
{
    Soil_Data layer;
    // Rounding rather than truncating matters because 8.2 * 100 in double is just under 820, and a
    // cast alone would give 819.
    layer.Top = static_cast<int>(std::lround(start * 100.0));
    layer.Bottom = static_cast<int>(std::lround(end * 100.0));
    layer.Kind = kind;
    layer.Value = parameter;
    return layer;
}

QList<int> overlappingLayers(const QList<Soil_Data>& layers, int top, int bottom)
{
    QList<int> found;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const int a = layers[i].Top;
        const int b = layers[i].Bottom;
        // Example for [300, 500): a layer from 400 starts inside and one from 100 to 600 reaches
        // over, but one from 100 to 300 is not counted.
        if ((top <= a && a < bottom) || (top < b && b <= bottom) || (a < top && b > bottom))
            found << static_cast<int>(i);
    }
    return found;
}

void insertSoilLayer(QList<Soil_Data>& layers, const Soil_Data& layer)
{
    const QList<int> overlapped = overlappingLayers(layers, layer.Top, layer.Bottom);
    // Indexes come in ascending order, so removing from the back keeps the ones still to be
    // removed valid.
    for (auto it = overlapped.crbegin(); it != overlapped.crend(); ++it)
        layers.removeAt(*it);
    layers.append(layer);
    // Selection sort: the first of equal starts is the one moved forward.
    for (qsizetype i = 0; i < layers.size(); ++i) {
        qsizetype smallest = i;
        for (qsizetype j = i + 1; j < layers.size(); ++j) {
            if (layers[j].Top < layers[smallest].Top)
                smallest = j;
        }
        if (smallest != i)
            layers.swapItemsAt(i, smallest);
    }
}

bool deleteSoilLayerOfRow(QList<Soil_Data>& layers, int row)
{
    if (row < 1 || row > layers.size())
        return false;
    layers.removeAt(row - 1);
    return true;
}

std::array<QString, 3> soilLayerRowTexts(const Soil_Data& layer, const QStringList& kindNames,
                                         QChar decimalSep)
{
    const auto metres = [decimalSep](int centimetres) {
        // Example: 820 cm gives 8.20, shown as 8,20 when the separator is a comma.
        return QString::fromStdString(formatFixed(centimetres / 100.0, 2)).replace(u'.', decimalSep);
    };
    return {metres(layer.Top), metres(layer.Bottom),
            layer.Kind >= 0 && layer.Kind < kindNames.size() ? kindNames[layer.Kind] : QString()};
}

QString checkSoilDepthText(const QString& text, QChar decimalSep)
{
    QString cut = text;
    // Example: "8.123" becomes "8.12" and "812" is cut to "8". A shortened text that is no longer
    // a number gives an empty result.
    while (!cut.isEmpty()) {
        const std::optional<double> value = readDecimal(cut, decimalSep);
        const qsizetype at = cut.indexOf(decimalSep);
        const bool tooManyDecimals = at >= 0 && cut.size() - at - 1 > 2;
        if (value && *value <= kDeepestLayer && !tooManyDecimals)
            break;
        if (!value)
            return {};
        cut.chop(1);
    }
    return cut;
}

} // namespace talvero
