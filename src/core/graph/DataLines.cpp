/*
 * Prepares and draws the curve lines of the main drawing surface and judges the alerts from them.
 * The surface holds the item lines first and the comparison lines after them, in the order
 * addMainLines appends them, and every index here relies on that. For drawing, each line's points
 * are cut to the depths the plot can show, plus one point beyond each end, and are averaged over
 * the following valid samples. The prepared points are swapped into the surface line only for the
 * DrawLine call and then swapped back. itemLinesToDraw and changedLineRows let a caller redraw
 * only the rows whose points changed, and drawComparisonLines records which lines evaluateAlerts
 * must compare.
 */
#include "core/graph/DataLines.h"

#include "core/data/PInData.h"
#include "core/graph/DrawGeometry.h"
#include "core/settings/NVOXSetup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace talvero {

namespace {

constexpr int kItemTime = 300;
constexpr int kItemForce = 500;
constexpr int kItemAugerTorque = 502;
constexpr int kItemChuckTorque = 506;
constexpr int kFlagRotaryA = 9;
constexpr int kFlagRotaryB = 13;
constexpr int kMissingCurrent = -1000;
constexpr int kMissingReference = 99999999;

// NaN becomes 0 and anything outside int saturates at its limits, so arithmetic done in wider
// types lands back in range.
int clampToInt(long double v)
{
    if (std::isnan(v))
        return 0;
    constexpr long double lo = std::numeric_limits<int>::min();
    constexpr long double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, lo, hi));
}

// The surface line at position k, or null when the surface has none there.
TDraw_Line* surfaceLine(const TDraw_Graph& surface, int k)
{
    // Positions outside the surface's list give null, so an index with no line draws nothing.
    if (k < 0 || static_cast<std::size_t>(k) >= surface.mLines.size())
        return nullptr;
    return surface.mLines[static_cast<std::size_t>(k)].get();
}

const TPIn_Data* pileAt(const PileRecordList& piles, int index)
{
    // An index past the list gives null, and so does a null slot.
    return index >= 0 && index < piles.size() ? piles.at(index).get() : nullptr;
}

void remember(WatchedLines& watched, int itemId, int k)
{
    // Auger and chuck torque share one slot, as do a reference pile's auger and chuck alert lines;
    // comparisonDrawList adds only one of each pair, so the slot holds whichever one was drawn.
    switch (itemId) {
    case kItemForce: watched.force = k; break;
    case kItemAugerTorque:
    case kItemChuckTorque: watched.torque = k; break;
    case 602: watched.alertForce[0] = k; break;
    case 603: watched.alertForce[1] = k; break;
    case 611:
    case 620: watched.alertTorque[0] = k; break;
    case 612:
    case 621: watched.alertTorque[1] = k; break;
    default: break;
    }
}

// Whether the newest value of the watched line lies above the alert line
// plus the margin at the watched line's deepest depth.
bool exceeds(const TDraw_Graph& surface, int watchedLine, int alertLine, int offset, int margin)
{
    const TDraw_Line* current = surfaceLine(surface, watchedLine);
    const TDraw_Line* alert = surfaceLine(surface, alertLine);
    if (current == nullptr || alert == nullptr)
        return false;
    // mUpperExtent lies one past the deepest depth, so this is the depth of the deepest sample.
    const int depth = current->mUpperExtent - 1;
    const std::int64_t value = current->ValueAt(depth, 0, kMissingCurrent);
    // Computed in 64 bits so that adding the margin to a large reference value cannot overflow.
    const std::int64_t limit = std::int64_t{alert->ValueAt(depth, offset, kMissingReference)} + margin;
    return value > limit;
}

// The line depths that can show in the plot: the depth window less the
// record's offset, widened by what the pen reaches beyond the plot.
struct DepthReach {
    int from;
    int to;
};

DepthReach shownDepths(const TDraw_Graph& surface, const EdgeRect& plot, const LinePlots& plots,
                       int widthCode, int depthOffset)
{
    // Both the height and the span are at least 1, so the division below is never by zero.
    const long long height = std::max(1, surface.Scale(plot.bottom) - surface.Scale(plot.top));
    const long long span = std::max(1LL, static_cast<long long>(plots.depthEnd) - plots.depthStart);
    // The pen's width plus four pixels, converted into depth units, plus two. Example: pen 2, span
    // 2000 and height 400 give (2 + 4) * 2000 / 400 + 2 = 32, so depths 0 to 2000 with offset 100
    // reach line depths -132 to 1932.
    const long long margin = (surface.PenWidth(widthCode) + 4LL) * span / height + 2;
    return {clampToInt(static_cast<long double>(plots.depthStart) - depthOffset - margin),
            clampToInt(static_cast<long double>(plots.depthEnd) - depthOffset + margin)};
}

} // namespace

bool smoothsInItemGraph(int itemId)
{
    // These ids are drawn without averaging; every other id is averaged when averaging is on.
    if (itemId == 319 || (itemId >= 326 && itemId <= 329) || (itemId >= 400 && itemId <= 428))
        return false;
    return !((itemId >= 510 && itemId <= 513) || itemId == 527 || itemId == 528);
}

std::vector<TLineData> smoothedPoints(const std::vector<TLineData>& points, std::size_t from, std::size_t to,
                                      int window)
{
    // A `to` past the end is cut to the size, and an empty or reversed range gives no points.
    to = std::min(to, points.size());
    if (from >= to)
        return {};
    std::vector<TLineData> out(points.begin() + static_cast<std::ptrdiff_t>(from),
                               points.begin() + static_cast<std::ptrdiff_t>(to));
    // A window of zero or less returns the copy unchanged.
    if (window <= 0)
        return out;
    // Prefix sums over the valid points from `from` on, as far as the last
    // average reaches: `window` valid points from index to - 1 on.
    const auto reach = static_cast<std::size_t>(window);
    std::vector<std::size_t> validIndex;
    std::vector<std::int64_t> prefix{0};
    const std::size_t count = points.size();
    const TLineData* const data = points.data();
    auto take = [&](std::size_t i) {
        validIndex.push_back(i);
        prefix.push_back(prefix.back() + data[i].mValue);
    };
    // Takes the valid points inside the range except its last index, which the next loop starts
    // from.
    for (std::size_t i = from; i + 1 < to; ++i) {
        if (data[i].mValid == 1)
            take(i);
    }
    // Past the drawing the valid points may lie far apart: they are sought
    // without keeping anything in between.
    std::size_t beyond = 0; // valid points at or after to - 1
    // Starting at to - 1 keeps the last drawn point's own value in its average; the loop stops
    // once `window` valid points are found or the points run out.
    for (std::size_t i = std::max(from, to - 1); i < count && beyond < reach; ++i) {
        while (i < count && data[i].mValid != 1)
            ++i;
        if (i == count)
            break;
        take(i);
        ++beyond;
    }
    std::size_t first = 0; // first valid point at or after i
    // Each drawn point takes the mean of the first `window` valid points at or after it, including
    // its own value when it is valid. `first` only moves forward, so the pass is linear. Example:
    // window 3 with valid values 10, 20, 30, 40 at indices 5 to 8, the last of the line: index 5
    // gets 20, index 7 gets 35 and index 8 gets 40.
    for (std::size_t i = from; i < to; ++i) {
        while (first < validIndex.size() && validIndex[first] < i)
            ++first;
        const std::size_t last = std::min(validIndex.size(), first + reach);
        // When there is no valid point at or after i, the point keeps its own value.
        if (last == first)
            continue;
        const auto count = static_cast<std::int64_t>(last - first);
        // Integer division truncates toward zero. An invalid point also takes the average but
        // keeps its invalid flag.
        out[i - from].mValue = static_cast<std::int32_t>((prefix[last] - prefix[first]) / count);
    }
    return out;
}

namespace {

bool byDepth(const TLineData& a, const TLineData& b)
{
    return a.mDepth < b.mDepth;
}

// Whether the points ascend by depth. Points that were known, that kept
// their place and their first depth, are taken as they were: samples change
// values alone and add points at the deep end (or in front, which moves the
// first depth).
LineOrder orderOf(const std::vector<TLineData>& points, const LineOrder* known)
{
    // Records the buffer address, the size and the first depth, so a later call can tell whether
    // these are the same points grown at the deep end.
    LineOrder order{points.data(), points.size(), points.empty() ? 0 : points.front().mDepth, false};
    if (known != nullptr && known->size > 0 && known->data == points.data() && known->size <= points.size()
        && known->front == order.front) {
        // Only the tail is checked, starting at the last known point, so the join between old and
        // new points is tested too. Example: 100 known ascending points that are now 103: points
        // 99 to 102 are checked.
        order.ascending = known->ascending
                          && std::is_sorted(points.begin() + static_cast<std::ptrdiff_t>(known->size - 1),
                                            points.end(), byDepth);
        return order;
    }
    // In any other case every point is checked for order.
    order.ascending = std::is_sorted(points.begin(), points.end(), byDepth);
    return order;
}

// The index range of the points between two depths, with one point beyond
// each end, when the points ascend by depth; all of them otherwise.
std::pair<std::size_t, std::size_t> drawnRange(const std::vector<TLineData>& points, int depthFrom,
                                               int depthTo, bool ascending)
{
    std::size_t from = 0;
    std::size_t to = points.size();
    // A binary search needs ascending depths; when the depths do not ascend, the whole range is
    // kept.
    if (ascending) {
        // One point beyond each end joins the line to the edge of the plot.
        const auto lo = std::lower_bound(points.begin(), points.end(), TLineData{0, depthFrom, 0}, byDepth);
        const auto hi = std::upper_bound(points.begin(), points.end(), TLineData{0, depthTo, 0}, byDepth);
        from = static_cast<std::size_t>(lo - points.begin());
        to = static_cast<std::size_t>(hi - points.begin());
        from = from > 0 ? from - 1 : 0;
        to = std::min(to + 1, points.size());
    }
    return {from, to};
}

} // namespace

// Swaps the prepared points into the line for as long as this object lives, and the destructor
// moves the full points back. The line must outlive the object, and anything written to the line's
// points in the meantime is lost when they are restored.
LineForDrawing::LineForDrawing(TDraw_Line& line, int window, int depthFrom, int depthTo)
{
    const std::vector<TLineData>& points = line.mPoints;
    const auto [from, to] = drawnRange(points, depthFrom, depthTo, orderOf(points, nullptr).ascending);
    // With nothing to cut and nothing to average, the line keeps its own points and no swap
    // happens.
    if (from == 0 && to == points.size() && window <= 0)
        return;
    mLine = &line;
    std::vector<TLineData> drawn = smoothedPoints(points, from, to, window);
    // The full points are moved here, not copied, until the destructor returns them.
    mStored = std::move(line.mPoints);
    line.mPoints = std::move(drawn);
}

// The widest depth range keeps every point, so only the averaging applies.
LineForDrawing::LineForDrawing(TDraw_Line& line, int window)
    : LineForDrawing(line, window, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
{}

LineForDrawing::~LineForDrawing()
{
    if (mLine != nullptr)
        mLine->mPoints = std::move(mStored);
}

bool usesChuckTorque(const TPIn_Data* current)
{
    // Gives false when there is no record or no sample.
    const TPIn_Unit* last = current != nullptr ? current->GetLastUnit() : nullptr;
    return last != nullptr && (last->GetFlag(kFlagRotaryA) == 1 || last->GetFlag(kFlagRotaryB) == 1);
}

// Expands placeholders into line ids: 600 and 601 stand for reference piles 1 and 2, 604 to 608
// stand for comparison piles 1 to 5, and any other id passes through unchanged. A pile beyond the
// list's count is skipped, and the current pile's curves are always appended last. Example: 605
// gives 630, then 614 or 623, then 605, as far as the curve choice allows.
QList<int> comparisonDrawList(const QList<int>& ids, int referenceCount, int comparisonCount,
                              const std::array<bool, 2>& alertOn, const CurveChoice& curves)
{
    QList<int> list;
    // A pile's curves: time, torque (auger or chuck), force.
    auto curvesOf = [&](int time, int auger, int chuck, int force) {
        if (curves.time)
            list.append(time);
        if (curves.torque)
            list.append(curves.chuck ? chuck : auger);
        if (curves.force)
            list.append(force);
    };
    auto alertsOf = [&](int auger, int chuck, int force) {
        if (curves.torque)
            list.append(curves.chuck ? chuck : auger);
        if (curves.force)
            list.append(force);
    };
    for (int id : ids) {
        if (id == 600 || id == 601) {
            const int n = id - 600; // reference pile 1 or 2
            if (referenceCount < n + 1)
                continue;
            curvesOf(627 + n, 609 + n, 618 + n, 600 + n);
            // A reference pile's alert lines follow its curves only when that pile's alert switch
            // is on.
            if (alertOn[static_cast<std::size_t>(n)])
                alertsOf(611 + n, 620 + n, 602 + n);
        } else if (id >= 604 && id <= 608) {
            const int j = id - 603; // comparison pile 1 to 5
            if (comparisonCount >= j)
                curvesOf(628 + j, 612 + j, 621 + j, 603 + j);
        } else {
            list.append(id);
        }
    }
    curvesOf(kItemTime, kItemAugerTorque, kItemChuckTorque, kItemForce);
    return list;
}

// Picks the record whose start depth places the line: the current pile, a reference pile or a
// comparison pile, chosen by id.
const TPIn_Data* lineSource(int itemId, const TNVOXSetup& setup, const TPIn_Data* current)
{
    switch (itemId) {
    case 300:
    case 500:
    case 501:
    case 502:
    case 503:
    case 506:
    case 507: return current;
    case 600:
    case 602:
    case 609:
    case 611:
    case 618:
    case 620:
    case 627: return pileAt(setup.BaseData, 0);
    case 601:
    case 603:
    case 610:
    case 612:
    case 619:
    case 621:
    case 628: return pileAt(setup.BaseData, 1);
    default: break;
    }
    // Each comparison run covers five ids, so 613 to 617 give indices 0 to 4 and 615 gives index
    // 2; a pile missing from the list gives null.
    for (int first : {604, 613, 622, 629}) {
        if (itemId >= first && itemId < first + 5)
            return pileAt(setup.CompData, itemId - first);
    }
    return nullptr;
}

int alertMargin(int itemId, const TNVOXSetup& setup)
{
    // AL1 belongs to the force alert line and AL2 to both torque alert lines of the same reference
    // pile.
    switch (itemId) {
    case 602: return setup.BaseAL[0].AL1;
    case 611:
    case 620: return setup.BaseAL[0].AL2;
    case 603: return setup.BaseAL[1].AL1;
    case 612:
    case 621: return setup.BaseAL[1].AL2;
    default: return 0;
    }
}

// Prepares each line of the checked items without drawing it: its surface position, its style, its
// depth order and its cut, averaged points. Returns an empty list when there is no current record.
std::vector<DrawnLine> itemLinesToDraw(TDraw_Graph& surface, const TNVOXSetup& setup,
                                       const TPIn_Data* current, const LinePlots& plots,
                                       const std::vector<DrawnLine>* before)
{
    std::vector<DrawnLine> lines;
    if (current == nullptr)
        return lines;
    const EdgeRect p{plots.first.left + 1, plots.first.top, plots.first.right, plots.first.bottom};
    const DepthReach shown = shownDepths(surface, p, plots, setup.LineWidth, current->mStartDepth);
    // An item's position in LinesI is also its surface position, because item lines come first on
    // the surface; a position past LinesI is skipped.
    for (int id : TNVOXSetup::CommonItemsReversed(setup.SelI, setup.ChkI)) {
        const int k = TNVOXSetup::IndexOfLine(setup.LinesI, id);
        TDraw_Line* line = k < setup.LinesI.size() ? surfaceLine(surface, k) : nullptr;
        if (line == nullptr)
            continue;
        // The colour from the settings is set on the line before it is read back into the result.
        line->SetPenColour(setup.LinesI.at(k)->mColour);
        DrawnLine drawn;
        drawn.index = k;
        drawn.colour = line->Def().mColour;
        drawn.factor = line->Def().mUnit != nullptr ? line->Def().mUnit->GetFactor() : 1.0;
        drawn.multiplier = line->Def().mRangeMultiplier;
        const LineOrder* known = nullptr;
        // An earlier result is reused only at the same position and for the same line, which holds
        // when the same items are drawn in the same order.
        if (before != nullptr && lines.size() < before->size() && (*before)[lines.size()].index == k)
            known = &(*before)[lines.size()].order;
        drawn.order = orderOf(line->mPoints, known);
        const auto [from, to] = drawnRange(line->mPoints, shown.from, shown.to, drawn.order.ascending);
        // The averaging window is SampNum only when averaging is on and the item allows it.
        drawn.points = smoothedPoints(line->mPoints, from, to,
                                      setup.Average && smoothsInItemGraph(id) ? setup.SampNum : 0);
        lines.push_back(std::move(drawn));
    }
    return lines;
}

void drawItemLines(TDraw_Graph& surface, const TNVOXSetup& setup, const TPIn_Data* current,
                   const LinePlots& plots, std::vector<DrawnLine>& lines)
{
    if (current == nullptr)
        return;
    const EdgeRect p{plots.first.left + 1, plots.first.top, plots.first.right, plots.first.bottom};
    for (DrawnLine& drawn : lines) {
        TDraw_Line* line = surfaceLine(surface, drawn.index);
        if (line == nullptr)
            continue;
        // The points are swapped in and out around the call, so after drawing both the surface
        // line and the prepared points are as they were and can be passed on to changedLineRows.
        std::swap(line->mPoints, drawn.points);
        surface.DrawLine(p.left, p.top, p.right, p.bottom, drawn.index, setup.XSt_It, setup.XEn_It,
                         plots.depthStart, plots.depthEnd, setup.LineWidth, current->mStartDepth);
        std::swap(line->mPoints, drawn.points);
    }
}

void drawItemLines(TDraw_Graph& surface, const TNVOXSetup& setup, const TPIn_Data* current,
                   const LinePlots& plots)
{
    // Prepares and draws in one step, with no earlier result to reuse.
    std::vector<DrawnLine> lines = itemLinesToDraw(surface, setup, current, plots);
    drawItemLines(surface, setup, current, plots, lines);
}

// Returns no value when the drawn lines or their styles differ, so the caller must redraw
// everything. Returns {1, 0}, an empty range, when no point changed. Otherwise returns the pixel
// rows from the first changed stroke to the deepest point of either version, widened by the pen.
std::optional<std::pair<int, int>> changedLineRows(const TDraw_Graph& surface, const TNVOXSetup& setup,
                                                   const TPIn_Data& current, const LinePlots& plots,
                                                   const std::vector<DrawnLine>& before,
                                                   const std::vector<DrawnLine>& after)
{
    if (before.size() != after.size())
        return std::nullopt;
    const int top = surface.Scale(plots.first.top);
    const int bottom = surface.Scale(plots.first.bottom);
    const ValueMap down(plots.depthStart, plots.depthEnd, top, bottom - top);
    const auto byDepth = [](const TLineData& a, const TLineData& b) { return a.mDepth < b.mDepth; };
    const auto same = [](const TLineData& a, const TLineData& b) {
        return a.mDepth == b.mDepth && a.mValue == b.mValue && a.mValid == b.mValid;
    };
    std::int64_t shallowest = std::numeric_limits<std::int64_t>::max();
    std::int64_t deepest = std::numeric_limits<std::int64_t>::min();
    bool everywhere = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const DrawnLine& a = before[i];
        const DrawnLine& b = after[i];
        if (a.index != b.index || a.colour != b.colour || a.factor != b.factor
            || a.multiplier != b.multiplier)
            return std::nullopt;
        const auto [endA, endB] =
            std::mismatch(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(), same);
        if (endA == a.points.end() && endB == b.points.end())
            continue;
        // Lines of repeated or falling depths are not followed piece by piece.
        if (!std::is_sorted(a.points.begin(), a.points.end(), byDepth)
            || !std::is_sorted(b.points.begin(), b.points.end(), byDepth)) {
            everywhere = true;
            break;
        }
        // The stroke into the first point that differs changes with it.
        const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(endA - a.points.begin() - 1, 0));
        for (const std::vector<TLineData>* points : {&a.points, &b.points}) {
            if (from >= points->size())
                continue;
            shallowest = std::min<std::int64_t>(shallowest, (*points)[from].mDepth);
            deepest = std::max<std::int64_t>(deepest, points->back().mDepth);
        }
    }
    // The pen's width plus three pixels on each side, so the edge of a thick stroke is covered.
    const int reach = surface.PenWidth(setup.LineWidth) + 3;
    if (everywhere)
        return std::pair{top - reach, bottom + reach};
    if (shallowest > deepest)
        return std::pair{1, 0};
    // A line depth plus the record's start depth is a figure depth, the same shift DrawLine is
    // given.
    const int first = down.pixel(static_cast<double>(shallowest + current.mStartDepth));
    const int last = down.pixel(static_cast<double>(deepest + current.mStartDepth));
    return std::pair{std::min(first, last) - reach, std::max(first, last) + reach};
}

// Draws each comparison line that has a source record and returns the surface positions of the
// drawn lines that the alerts watch.
WatchedLines drawComparisonLines(TDraw_Graph& surface, const TNVOXSetup& setup, const TPIn_Data* current,
                                 const LinePlots& plots, const CurveChoice& curves)
{
    WatchedLines watched;
    const EdgeRect p1{plots.first.left + 1, plots.first.top, plots.first.right, plots.first.bottom};
    const EdgeRect p2{plots.second.left + 1, plots.second.top, plots.second.right, plots.second.bottom};
    const QList<int> ids = comparisonDrawList(TNVOXSetup::CommonItemsReversed(setup.SelC, setup.ChkC),
                                              static_cast<int>(setup.BaseData.size()),
                                              static_cast<int>(setup.CompData.size()), setup.BaseA, curves);
    const int itemLines = static_cast<int>(setup.LinesI.size());
    const QString torqueUnit = setup.Units[1].mUnit;
    for (int id : ids) {
        const int index = TNVOXSetup::IndexOfLine(setup.LinesC, id);
        // Comparison lines follow the item lines on the surface, so position `index` in LinesC
        // sits at itemLines + index.
        TDraw_Line* line = index < setup.LinesC.size() ? surfaceLine(surface, itemLines + index) : nullptr;
        if (line == nullptr)
            continue;
        const int k = itemLines + index;
        line->SetPenColour(setup.LinesC.at(index)->mColour);
        const TPIn_Data* source = lineSource(id, setup, current);
        if (source == nullptr)
            continue;
        const TScaleUnit* unit = line->Def().mUnit;
        const double factor = unit != nullptr ? unit->GetFactor() : 1.0;
        // The alert margin converted into the line's unit; lines that are not alert lines get 0.
        const std::int64_t shift = clampToInt(static_cast<long double>(alertMargin(id, setup)) * factor);
        // Lines whose unit name matches the torque unit go to the second plot with its own range;
        // all other lines go to the first plot.
        const bool torque = unit != nullptr && unit->mUnit == torqueUnit;
        const EdgeRect& p = torque ? p2 : p1;
        const int start = torque ? setup.XSt_CB : setup.XSt_CA;
        const int end = torque ? setup.XEn_CB : setup.XEn_CA;
        const DepthReach shown = shownDepths(surface, p, plots, setup.LineWidth, source->mStartDepth);
        // Averaging here depends only on the setting, not on smoothsInItemGraph; the points return
        // to the line when `drawn` goes out of scope.
        const LineForDrawing drawn(*line, setup.Average ? setup.SampNum : 0, shown.from, shown.to);
        // Lowering both ends of the range by the shift moves the line right by the margin, so an
        // alert line shows the reference value plus its margin.
        surface.DrawLine(p.left, p.top, p.right, p.bottom, k, clampToInt(start - shift),
                         clampToInt(end - shift), plots.depthStart, plots.depthEnd, setup.LineWidth,
                         source->mStartDepth);
        // Recorded only for lines that were actually drawn.
        remember(watched, id, k);
    }
    return watched;
}

AlertConditions evaluateAlerts(const TDraw_Graph& surface, const TNVOXSetup& setup,
                               const WatchedLines& watched)
{
    AlertConditions result;
    // Each loaded reference pile is checked against its own alert lines, and either pile raising a
    // condition sets it.
    for (int n = 0; n < 2; ++n) {
        const TPIn_Data* reference = pileAt(setup.BaseData, n);
        if (reference == nullptr)
            continue;
        const auto i = static_cast<std::size_t>(n);
        // The difference between the settings' start depth and the reference's start depth, passed
        // to ValueAt when reading the alert line.
        const int offset = clampToInt(static_cast<long double>(setup.StartDepth) - reference->mStartDepth);
        if (watched.force >= 0 && watched.alertForce[i] >= 0
            && exceeds(surface, watched.force, watched.alertForce[i], offset, setup.BaseAL[i].AL1))
            result.force = true;
        if (watched.torque >= 0 && watched.alertTorque[i] >= 0
            && exceeds(surface, watched.torque, watched.alertTorque[i], offset, setup.BaseAL[i].AL2))
            result.torque = true;
    }
    return result;
}

bool applyAlertCondition(AlertBlink state, bool condition)
{
    if (!condition) {
        state.alert = false;
        return false;
    }
    if (!state.alert) {
        // While a blink sequence runs its colour is left alone; the count starts again.
        if (state.blink >= kBlinkTicks)
            state.plotColour = kAlertColour;
        state.blink = 0;
    }
    state.alert = true;
    return true;
}

void alertTick(AlertBlink state)
{
    if (state.alert || state.blink < kBlinkTicks) {
        state.plotColour = state.blink % 2 != 0 ? kAlertColour : kPlainPlotColour;
    } else {
        state.alert = false;
        state.plotColour = kPlainPlotColour;
    }
    if (state.blink < std::numeric_limits<int>::max())
        ++state.blink;
}

void clearAlert(AlertBlink state)
{
    state.alert = false;
    state.plotColour = kPlainPlotColour;
}

} // namespace talvero

void talvero::addMainLines(TDraw_Graph& mainGraph, const TNVOXSetup& setup)
{
    // Item lines come first, then comparison lines; every surface index in this file relies on
    // this order.
    for (const LineList* lines : {&setup.LinesI, &setup.LinesC}) {
        for (const auto& definition : *lines)
            mainGraph.mLines.push_back(std::make_shared<TDraw_Line>(definition));
    }
}

void talvero::addPptLines(TDraw_Graph& pptGraph, const TNVOXSetup& setup)
{
    // The PPT lines go on their own surface, in the order of LinesPPT.
    for (const auto& definition : setup.LinesPPT)
        pptGraph.mLines.push_back(std::make_shared<TDraw_Line>(definition));
}
