// The callout balloons of the press-in report page: their identity colours,
// where a line point lies on the page image, the search for a free spot
// beside a line, and how balloon points follow the plot area when the page
// layout changes.
//
// A balloon is drawn in its own pair of colours that look black and white
// but are unique, so the page image itself tells which balloon a pixel
// belongs to. The page image must therefore keep exact colours: 24 bits or
// more per pixel, balloons and their numbers drawn without antialiasing.
#pragma once

#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/print/PageGeometry.h"
#include "core/print/StockData.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <cstdint>
#include <vector>

class TDraw_Line;
class TNVOXSetup;
struct TLineData;

namespace talvero {

// One balloon per circled number.
constexpr int kMaxBalloons = 12;
// Kinds of identity colour.
constexpr int kBalloonInk = 0;
constexpr int kBalloonBack = 1;
// Side of a label box in canvas pixels, and its distance from the plot edges
// on the sides toward which it extends.
constexpr int kBalloonBox = 25;
constexpr int kBalloonBoxMargin = 12;

// The identity colour (0x00BBGGRR) of balloon index 0 to 11; black ink and
// white background for any other index.
std::int32_t balloonColour(int kind, int index);
// The balloon whose ink or background colour this is (indexes tried from 0
// up); -1 for any other colour.
int balloonOfColour(std::int32_t colour);

// The colour (0x00BBGGRR) of a pixel of the page image; -1 off the image.
std::int32_t pageColourAt(const QImage& page, int x, int y);

// The items that get balloons, in balloon order: those selected and shown,
// in the order of selection, the first twelve.
QList<int> balloonItems(const TNVOXSetup& setup);

// Where a point of a line lies on the page canvas: the item axis from xStart
// to xEnd (times the line's range multiplier) across the plot, the depth
// window down it. plot is in device pixels of the canvas.
struct BalloonLineMap {
    EdgeRect plot;
    int xStart = 0;
    int xEnd = 0;
    DepthSpan depth;
    int depthOffset = 0;
};
QPoint balloonAnchor(const TDraw_Line& line, const TLineData& point, const BalloonLineMap& map);

// The page canvas the balloons are searched on: its image, the plot in
// device pixels, the zoom that turns page pixels into canvas pixels, and the
// text height a new balloon's number gets (page pixels).
struct BalloonCanvas {
    const QImage* page = nullptr;
    EdgeRect plot;
    int zoom = 100;
    int textHeight = 12;
};

// Whether a pixel inside the box (edges excluded) stands in the way: pass 0
// allows white, the two grid greys and the line's own colour only; pass 1
// refuses only balloon identity colours. Pixels off the image always count.
// Any other pass finds the box busy.
bool balloonBoxBusy(const QImage& page, const EdgeRect& box, int pass, std::int32_t lineColour);

// Tries label box type 1 (up-left), 2 (up-right), 3 (down-left) or 4
// (down-right) at the line pixel. A box that leaves the plot (keeping the
// margin on the sides it extends to) fails and leaves the candidate alone;
// otherwise the candidate takes the box's points in page pixels and the
// result says whether the box is free.
bool tryBalloonBox(const BalloonCanvas& canvas, QPoint pixel, int type, int pass, std::int32_t lineColour,
                   TBalloon& candidate);

// Places the balloon of a line whose points lie at these canvas positions
// (depth order): pass 0 and then pass 1 sweep along the line and try the
// four boxes wherever the line's colour shows. State 1 with the first free
// box, else a default balloon in state 0; both carry the line colour.
TBalloon placeBalloon(const BalloonCanvas& canvas, const std::vector<QPoint>& linePoints,
                      std::int32_t lineColour);

// Moves every point of the record's placed balloons from the old plot
// rectangle to the new one (page pixels), rounding to the nearest pixel.
// Nothing moves when the old rectangle has no width or height.
void rescaleBalloons(TPIn_Data& record, const EdgeRect& oldPlot, const EdgeRect& newPlot);
// The same for the balloons of every snapshot that has a record: the layout
// is the same for every pile, so every pile's balloons follow it.
void rescaleBalloons(StockList& snapshots, const EdgeRect& oldPlot, const EdgeRect& newPlot);

// A balloon of any of the record's pages was moved by hand.
bool anyBalloonMoved(const TPIn_Data& record);
// Empties the balloons of every snapshot that has a record.
void clearBalloons(StockList& snapshots);

} // namespace talvero
