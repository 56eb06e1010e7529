// What the soil column drawing of the drawing surface decides apart from
// pixels: the picture files it loads, the water-level label and the class of
// an estimated value. The drawing itself is part of TDraw_Graph.
#pragma once

#include <QString>

namespace talvero {

// Pictures in the "bmp" folder beside the program.
inline constexpr char kOverlayBaseFile[] = "lineBase.bmp"; // laid under quality and admixture overlays
inline constexpr char kArrowFile[] = "Arrow.BMP";          // an N value beyond the axis
inline constexpr char kWaterLevelFile[] = "WaterLevel.BMP";

// The folder of the soil pattern and marker pictures.
QString pictureFolder();

// " 3.05 " for 305 centimetres with "." as separator: metres, the user's
// separator and two digits of centimetres between two spaces.
QString waterLevelLabel(int depth, const QString& decimalSeparator);

// Soil class 0 to 5 of a soil behaviour index x 100 (values above 0).
int estimatedClass(int value);

} // namespace talvero
