// The estimated-ground-condition graphs drawn through a drawing surface:
// four depth columns, each with grid, numbers, title and unit, depth strips
// between them and the current pile's lines and estimates for the display
// mode. The surface draws on whatever canvas it was given.
#pragma once

#include "core/graph/DrawGraph.h"
#include "core/ppt/PptWindowLayout.h"

#include <QString>
#include <array>
#include <cstdint>

class TPIn_Histogram;
struct TNVOXSetup;

namespace talvero {

// Display modes of the window.
inline constexpr int kPptStandard = 0;
inline constexpr int kPptBrisant = 1; // press-in combined with an auger
inline constexpr int kPptVantor = 2;  // rotary press-in
// What the fourth Standard column shows.
inline constexpr int kPptShowN = 0;
inline constexpr int kPptShowQc = 1;

// Positions of the estimation lines on the PPT surface (item id - 700).
inline constexpr int kPptForceLine = 0;
inline constexpr int kPptAugerTorqueLine = 1;
inline constexpr int kPptChuckTorqueLine = 2;
inline constexpr int kPptTimeLine = 3;
inline constexpr int kPptBrisantTimeLine = 4;
inline constexpr int kPptVantorTimeLine = 5;
inline constexpr int kPptSoilIndexLine = 6;
inline constexpr int kPptQcLine = 14;

// The soil column's blocks that hold the estimated N values.
inline constexpr int kStandardNBlock = 1;
inline constexpr int kBrisantNBlock = 2;
inline constexpr int kVantorNBlock = 4;

struct PptColours {
    std::int32_t grid = 0x808080;
    std::int32_t majorGrid = 0x000000;
    std::int32_t frameInner = 0x888888;
    std::int32_t frameOuter = 0x444444;
    std::int32_t text = 0x000000;
    std::int32_t estimate = 0x0000FF; // red
};

// The twelve rectangles of the image: title, unit, number and bottom rows,
// then depth strip and column four times, left to right.
enum PptRect : int {
    kTitleRow = 0,
    kUnitRow,
    kNumberRow,
    kBottomRow,
    kStrip1,
    kColumn1,
    kStrip2,
    kColumn2,
    kStrip3,
    kColumn3,
    kStrip4,
    kColumn4,
    kPptRectCount
};
using PptGraphRects = std::array<EdgeRect, kPptRectCount>;

PptGraphRects pptGraphRects(int width, int height, const PptTextMetrics& text);

struct PptDrawState {
    int displayMode = kPptStandard;
    int valueSel = kPptShowN;
    int depthStart = 0;
    int depthEnd = 2000;
    std::array<QString, 4> titles;
    int titleHeight = 0; // the fitted height of the column titles
    bool hasPile = false;
    PptColours colours;
};

// The column titles' font height: the title row's height, shrunk until
// every title fits its column on one line.
int fitPptTitleHeight(const QFont& titleFont, const PptGraphRects& r, const std::array<QString, 4>& titles);

// Draws the whole image of the width and height on the surface's canvas,
// from the settings (axes, steps, units, ground layers) and the soil column
// (colour classes and estimated N values). The depth window and the steps
// must have been brought up to date before.
void drawPptGraphs(TDraw_Graph& surface, int width, int height, const PptGraphRects& r,
                   const TNVOXSetup& settings, const TPIn_Histogram& soil, const PptDrawState& state);

// The unit caption of an estimation line, empty when the settings hold no
// such line or it has no unit.
QString pptUnitCaption(const TNVOXSetup& settings, int itemId);

} // namespace talvero
