// The borehole-log editor's figure: seven columns against depth (depth scale,
// soil column, soil group, description, SPT-N texts, water level, SPT-N
// graph) under a header of titles, the depth window it shows with its zoom
// and scroll limits, and the one redraw that builds it on the drawing surface.
#pragma once

#include "core/graph/DrawGraph.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

class TPIn_Histogram;

namespace talvero {

inline constexpr int kLogDepthLimit = 8000; // centimetres: the deepest depth the editor shows
inline constexpr int kLogScrollStep = 100;  // one scroll step or wheel notch
inline constexpr int kLogZoomMin = 100;
inline constexpr int kLogZoomMax = 200;
inline constexpr std::int32_t kLogSelectionColour = 0x4CB7FF; // red 255, green 183, blue 76
inline constexpr std::int32_t kLogBackColour = 0xFFFFFF;

// The depths the figure's body shows, in centimetres; bottom = top + span.
struct LogDepthWindow {
    int top = 0;
    int bottom = 2000;
    int span = 2000;

    bool operator==(const LogDepthWindow&) const = default;
};

// The centimetres a body of this height shows at the zoom (percent): 42
// pixels a metre at 100 %, 84 at 200 %; never more than the 80 m there are.
int logDepthSpan(int bodyHeight, int zoom);
// The window refitted to a body height and zoom: the top stays unless the
// bottom would pass 80 m, and is never negative.
LogDepthWindow fitLogDepthWindow(const LogDepthWindow& window, int bodyHeight, int zoom);
// The scroll bar's maximum for a window (its minimum is 0).
int logScrollMaximum(const LogDepthWindow& window);
// The window moved to a scroll position.
LogDepthWindow scrollLogDepthWindow(const LogDepthWindow& window, int position);
// The scroll position after one wheel notch, down (deeper) or up, within 0
// and the maximum.
int logWheelPosition(int position, int maximum, bool down);
// A zoom within 100 to 200 percent.
int clampLogZoom(int zoom);
// The zoom typed into the zoom box: 100 when it is not a whole number.
int logZoomFromText(const QString& text);

// The widths and height the columns are measured from, in pixels.
struct LogFigureMeasures {
    int depthNumbers = 0; // "  99 " in the text font
    int nTexts = 0;       // " 貫入 " in the text font
    int waterText = 0;    // " 99.99 " at height 12
    int textHeight = 0;   // "A" in the text font
};

// Measures the surface's font at the text height (the list headings' height).
LogFigureMeasures measureLogFigure(TDraw_Graph& surface, int textHeight);

// The nine rectangles of the figure, in pixels.
struct LogFigureColumns {
    EdgeRect depthScale;  // R1
    EdgeRect soil;        // R2
    EdgeRect soilGroup;   // R3
    EdgeRect description; // R4
    EdgeRect nTexts;      // R5
    EdgeRect waterLevel;  // R6
    EdgeRect nGraph;      // R7
    EdgeRect header;      // R8
    EdgeRect body;        // R9

    bool operator==(const LogFigureColumns&) const = default;
};

LogFigureColumns logFigureColumns(const LogFigureMeasures& measures, int zoom, int surfaceHeight);

// How the figure is drawn: the zoom, the language's text size factor and
// language base, and the height of the list headings' font.
struct LogFigureStyle {
    int zoom = 200;
    double fontFactor = 1.0;
    int languageBase = 0;
    int textHeight = 18;
};

// Where each layer's texts begin and end (pixel rows), layer by layer; a
// click in the figure finds its layer by them.
struct LogTextRows {
    std::vector<int> top;
    std::vector<int> bottom;
};

// One whole redraw of the figure on the surface's layers, composed onto the
// target. The surface keeps its size and font family; the layers are sorted
// by depth.
LogTextRows drawLogFigure(TDraw_Graph& surface, const TPIn_Histogram& column, const LogDepthWindow& window,
                          const LogFigureStyle& style, QImage& target);

} // namespace talvero
