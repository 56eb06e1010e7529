// The soil-type picker's sample: one layer of the chosen soil drawn with the
// soil column drawing over the whole picture.
#pragma once

#include "core/soil/PInHistogram.h"

#include <QImage>
#include <vector>

class TDraw_Graph;

namespace talvero {

// Draws the layer (base, quality and admixture ids over the figures) on the
// surface, which takes the picture's size, and composes it onto the picture
// over white.
void drawSoilSample(TDraw_Graph& surface, const std::vector<TPIn_Figure>& figures, int baseId, int qualityId,
                    int admixtureId, QImage& picture);

} // namespace talvero
