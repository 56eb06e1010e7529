/*
 * Draws the soil-type picker's sample by reusing a drawing surface. It resizes the surface to the
 * picture, clears its layers, builds a one-layer column from the given figures and ids, draws that
 * column over the whole picture and composes the result onto it.
 */
#include "core/graph/SoilSample.h"

#include "core/graph/DrawGraph.h"

namespace talvero {

void drawSoilSample(TDraw_Graph& surface, const std::vector<TPIn_Figure>& figures, int baseId, int qualityId,
                    int admixtureId, QImage& picture)
{
    // A null picture has no size to draw into, so the surface and the picture are left untouched.
    if (picture.isNull())
        return;
    picture.fill(Qt::white);
    surface.SetWidth(picture.width());
    surface.SetHeight(picture.height());
    surface.ClearBackLayer();
    surface.ClearGridLayer();
    surface.ClearLineLayer();
    surface.ClearLayer4();
    surface.ClearTextLayer();
    TPIn_Histogram column;
    column.figures = figures;
    // A layer 0 to 1 m shown over the depths 0 to 100: the whole picture.
    TPIn_Histogram::AddHGUnit(column.Layers(), 0, 1, admixtureId, qualityId, baseId, QStringLiteral("仮"),
                              true);
    // The back colour is passed as the selection colour, and drawSoilColumn then draws no
    // selection outline.
    surface.DrawSoilColumn(0, 0, picture.width() - 1, picture.height() - 1, column, 0, 0, 100,
                           surface.GetBackColor());
    surface.Compose(picture);
}

} // namespace talvero
