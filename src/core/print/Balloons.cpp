/*
 * Gives each of up to twelve balloons its own pair of near-black ink and near-white background
 * colours, so that a pixel read back from the page image tells which balloon it belongs to.
 * balloonAnchor maps a line point to canvas pixels. placeBalloon sweeps along a line's canvas
 * points and, wherever the line's colour shows, asks tryBalloonBox for the four box corners in
 * turn: first in the strict pass 0, then in the lenient pass 1. Placed balloons keep their points
 * in page pixels (canvas pixels divided by the zoom), and rescaleBalloons moves those points when
 * the plot rectangle changes.
 */
#include "core/print/Balloons.h"

#include "core/data/LinePoint.h"
#include "core/graph/DrawGeometry.h"
#include "core/graph/DrawLine.h"
#include "core/settings/NVOXSetup.h"

#include <array>
#include <cmath>

namespace talvero {

namespace {

// Ink and background of each balloon, 0x00BBGGRR.
constexpr std::array<std::array<std::int32_t, 2>, kMaxBalloons> kIdentity{{
    {0x000001, 0xFFFFFE},
    {0x000100, 0xFFFEFF},
    {0x000101, 0xFFFEFE},
    {0x010000, 0xFEFFFF},
    {0x010001, 0xFEFFFE},
    {0x010100, 0xFEFEFF},
    {0x010101, 0xFEFEFE},
    {0x000002, 0xFFFFFD},
    {0x000202, 0xFFFDFD},
    {0x020000, 0xFDFFFF},
    {0x020002, 0xFDFFFD},
    {0x020200, 0xFDFDFF},
}};

// White and the two grid greys are the only colours, besides the line's own, that a pass 0 box may
// cover.
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kFineGrid = 0xDDDDDD;
constexpr std::int32_t kCoarseGrid = 0xAAAAAA;
// Where a sweep starts before the first point: off the canvas.
constexpr int kNoPoint = -99;
// With probe offsets 0, 1 and 2, a step of 3 still reaches every column between two points.
constexpr int kSweepStep = 3;
// Probe offsets around a sweep column and a row; -1 is left out.
constexpr std::array<int, 4> kProbe{0, 1, 2, -2};

// True for either colour of any of the twelve pairs, ink or background.
bool isIdentityColour(std::int32_t colour)
{
    return balloonOfColour(colour) >= 0;
}

// Whether the pixel stands in the way of a label box in the pass.
bool conflicts(std::int32_t colour, int pass, std::int32_t lineColour)
{
    // pageColourAt gives -1 off the image or for an image that is not 32 bits deep, so such pixels
    // always block and a box can never hang off the canvas.
    if (colour < 0)
        return true;
    // Pass 0 lets a box cover only the background, the grids and its own line, so text and other
    // lines block it. Pass 1 lets it cover any drawing except another balloon.
    if (pass == 0)
        return colour != kWhite && colour != kFineGrid && colour != kCoarseGrid && colour != lineColour;
    return isIdentityColour(colour);
}

} // namespace

std::int32_t pageColourAt(const QImage& page, int x, int y)
{
    // On an image that is not 32 bits deep, every pixel reads as -1, so every box is busy and no
    // balloon gets placed.
    if (x < 0 || y < 0 || x >= page.width() || y >= page.height() || page.depth() != 32)
        return -1;
    const QRgb rgb = reinterpret_cast<const QRgb*>(page.constScanLine(y))[x];
    // Qt's 0xAARRGGBB becomes 0x00BBGGRR with alpha dropped; for example, red 0x12, green 0x34 and
    // blue 0x56 give 0x563412.
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

std::int32_t balloonColour(int kind, int index)
{
    const bool back = kind == kBalloonBack;
    // Plain black and plain white are not in the table, so balloonOfColour maps neither of them to
    // a balloon.
    if (index < 0 || index >= kMaxBalloons)
        return back ? kWhite : 0;
    return kIdentity[static_cast<std::size_t>(index)][back ? 1 : 0];
}

int balloonOfColour(std::int32_t colour)
{
    // Indexes are tried from 0 up, and the first match is returned.
    for (int k = 0; k < kMaxBalloons; ++k) {
        if (colour == kIdentity[static_cast<std::size_t>(k)][0]
            || colour == kIdentity[static_cast<std::size_t>(k)][1])
            return k;
    }
    return -1;
}

QList<int> balloonItems(const TNVOXSetup& setup)
{
    QList<int> items = TNVOXSetup::CommonItems(setup.SelI, setup.ChkI);
    // Items past the twelfth get no balloon, since there are only twelve colour pairs.
    if (items.size() > kMaxBalloons)
        items.resize(kMaxBalloons);
    return items;
}

QPoint balloonAnchor(const TDraw_Line& line, const TLineData& point, const BalloonLineMap& map)
{
    // The same mapping as the line's drawing, so the point lands on the
    // line's own pixels.
    const EdgeRect& p = map.plot;
    const long double multiplier = line.Def().mRangeMultiplier;
    // The item axis is stretched by the line's range multiplier, and the depth window runs from
    // the plot's top to its bottom.
    const ValueMap across(map.xStart * multiplier, map.xEnd * multiplier, p.left, p.right - p.left);
    const ValueMap down(map.depth.start, map.depth.end, p.top, p.bottom - p.top);
    // Without a unit, the raw value is mapped unchanged.
    const double factor = line.Def().mUnit != nullptr ? line.Def().mUnit->GetFactor() : 1.0;
    int x = across.pixel(point.mValue * factor);
    // A point on the plot's left edge is moved one pixel in, so that the anchor lies inside the
    // plot.
    if (x == p.left)
        x = p.left + 1;
    const int y = down.pixel(static_cast<double>(point.mDepth) + map.depthOffset);
    return {x, y};
}

bool balloonBoxBusy(const QImage& page, const EdgeRect& box, int pass, std::int32_t lineColour)
{
    // Only passes 0 and 1 are known, and any other pass counts as busy.
    if (pass != 0 && pass != 1)
        return true;
    // The box's edges are skipped, because the anchor pixel is one of its corners and the line
    // itself runs along them. Rows are scanned from the bottom up, and the first blocking pixel
    // ends the scan.
    for (int x = box.left + 1; x <= box.right - 1; ++x) {
        for (int y = box.bottom - 1; y >= box.top + 1; --y) {
            if (conflicts(pageColourAt(page, x, y), pass, lineColour))
                return true;
        }
    }
    return false;
}

bool tryBalloonBox(const BalloonCanvas& canvas, QPoint pixel, int type, int pass, std::int32_t lineColour,
                   TBalloon& candidate)
{
    // A zoom of zero or less is rejected before it is used as a divisor below.
    if (canvas.page == nullptr || canvas.zoom <= 0 || type < 1 || type > 4)
        return false;
    const int px = pixel.x();
    const int py = pixel.y();
    const bool left = type == 1 || type == 3;
    const bool up = type == 1 || type == 2;
    // For example, type 2 (up-right) at (100, 200) gives left 100, top 175, right 125 and bottom
    // 200.
    const EdgeRect box{left ? px - kBalloonBox : px, up ? py - kBalloonBox : py, left ? px : px + kBalloonBox,
                       up ? py : py + kBalloonBox};
    const EdgeRect& p = canvas.plot;
    const int m = kBalloonBoxMargin;
    // The margin applies only on the sides the box extends to: an up-right box needs top ≥
    // plot.top + 12 and right ≤ plot.right − 12, but may touch the plot's left and bottom edges.
    if (box.left < p.left + (left ? m : 0) || box.right > p.right - (left ? 0 : m)
        || box.top < p.top + (up ? m : 0) || box.bottom > p.bottom - (up ? 0 : m))
        return false;

    // Canvas pixels become page pixels, truncated; at zoom 150, canvas x 300 gives page x 200.
    const int mx = px * 100 / canvas.zoom;
    const int my = py * 100 / canvas.zoom;
    const int sx = left ? -1 : 1;
    const int sy = up ? -1 : 1;
    // The elbow and the label sit on the diagonal from the anchor toward the box's far corner, 6
    // and 12 pixels out (25/4 and 25/2 in integer division).
    constexpr int kElbow = kBalloonBox / 4;
    constexpr int kLabel = kBalloonBox / 2;
    // The points are written before the busy check, so a busy box still leaves them in the
    // candidate; placeBalloon discards them unless a box was found.
    candidate.mAnchorX = mx;
    candidate.mAnchorY = my;
    candidate.mElbowX = mx + sx * kElbow;
    candidate.mElbowY = my + sy * kElbow;
    candidate.mLabelX = mx + sx * kLabel;
    candidate.mLabelY = my + sy * kLabel;
    candidate.mTextHeight = canvas.textHeight;
    return !balloonBoxBusy(*canvas.page, box, pass, lineColour);
}

TBalloon placeBalloon(const BalloonCanvas& canvas, const std::vector<QPoint>& linePoints,
                      std::int32_t lineColour)
{
    TBalloon candidate;
    bool found = false;
    if (canvas.page != nullptr) {
        // Pass 1 runs only after pass 0 has swept the whole line without finding a free box.
        for (int pass = 0; pass < 2 && !found; ++pass) {
            // The first sweep starts at x = −99 on the first point's row, so it runs from off the
            // canvas up to that point.
            QPoint previous(kNoPoint, kNoPoint);
            for (const QPoint& point : linePoints) {
                // A repeated point is skipped, and previous stays as it was.
                if (point == previous)
                    continue;
                const int y = point.y();
                // Each sweep runs along the current point's row from the previous point's x to
                // this point's x, in whichever direction that needs.
                const int step = previous.x() <= point.x() ? kSweepStep : -kSweepStep;
                for (int s = previous.x(); step > 0 ? s <= point.x() : s >= point.x(); s += step) {
                    for (int dx : kProbe) {
                        for (int dy : kProbe) {
                            // Offsets in y are tried in the order 0, 1, 2, −2.
                            if (pageColourAt(*canvas.page, s + dx, y + dy) != lineColour)
                                continue;
                            // The first pixel of the line in this column.
                            for (int type = 1; type <= 4 && !found; ++type)
                                found = tryBalloonBox(canvas, {s + dx, y + dy}, type, pass, lineColour,
                                                      candidate);
                            // Only the first line pixel found for this dx is tried, even when all
                            // four boxes fail there.
                            break;
                        }
                        if (found)
                            break;
                    }
                    if (found)
                        break;
                }
                if (found)
                    break;
                previous = point;
            }
        }
    }
    // When nothing is found, the candidate's leftover points are dropped for a default balloon.
    TBalloon balloon = found ? candidate : TBalloon();
    balloon.mState = found ? 1 : 0;
    balloon.mLineColor = lineColour;
    return balloon;
}

void rescaleBalloons(TPIn_Data& record, const EdgeRect& oldPlot, const EdgeRect& newPlot)
{
    const int oldWidth = oldPlot.right - oldPlot.left;
    const int oldHeight = oldPlot.bottom - oldPlot.top;
    // Guards the divisions below; no point is moved in that case.
    if (oldWidth == 0 || oldHeight == 0)
        return;
    const double ex = static_cast<double>(newPlot.right - newPlot.left) / oldWidth;
    const double ey = static_cast<double>(newPlot.bottom - newPlot.top) / oldHeight;
    const auto mapX = [&](std::int32_t& x) {
        // Adding 0.5 and truncating rounds to the nearest pixel for non-negative results. For
        // example, with an old left of 10 and width 100 and a new left of 20 and width 150, x = 50
        // gives 1.5 × 40 + 20 = 80.
        x = static_cast<std::int32_t>(std::trunc(ex * (x - oldPlot.left) + 0.5)) + newPlot.left;
    };
    const auto mapY = [&](std::int32_t& y) {
        y = static_cast<std::int32_t>(std::trunc(ey * (y - oldPlot.top) + 0.5)) + newPlot.top;
    };
    for (auto& list : record.mBalloons) {
        for (TBalloon& b : list) {
            // An unplaced balloon has no points to move.
            if (b.mState != 1)
                continue;
            mapX(b.mAnchorX);
            mapY(b.mAnchorY);
            mapX(b.mElbowX);
            mapY(b.mElbowY);
            mapX(b.mLabelX);
            mapY(b.mLabelY);
        }
    }
}

void rescaleBalloons(StockList& snapshots, const EdgeRect& oldPlot, const EdgeRect& newPlot)
{
    for (auto& s : snapshots) {
        // Null snapshots and snapshots without a record are skipped.
        if (s && s->mpPileData)
            rescaleBalloons(*s->mpPileData, oldPlot, newPlot);
    }
}

bool anyBalloonMoved(const TPIn_Data& record)
{
    for (const auto& list : record.mBalloons) {
        for (const TBalloon& b : list) {
            if (b.mMoved != 0)
                return true;
        }
    }
    return false;
}

void clearBalloons(StockList& snapshots)
{
    for (auto& s : snapshots) {
        if (s && s->mpPileData)
            s->mpPileData->ClearBalloons();
    }
}

} // namespace talvero
