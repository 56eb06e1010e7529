#include "graph/DrawLine.h"

#include "data/PInData.h"
#include "data/PInUnit.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace {

constexpr int kItemTime = 300;
constexpr int kFlagClampSafe = 0;
constexpr int kFlagChuckSafe = 1;
constexpr int kFlagChuckUp = 19;
constexpr int kFlagChuckDown = 20;
constexpr int kFlagAugerForward = 21;
constexpr int kFlagChuckForward = 23;

int stepDirection(int depth, int depthBefore)
{
    return depth > depthBefore ? 1 : (depth < depthBefore ? -1 : 0);
}

bool directionPasses(int filter, int step, bool forceLine)
{
    if (filter == 0 || (filter > 0 && step == 1) || (filter < 0 && step == -1))
        return true;
    // A force reading taken while the chuck stands still is not a press-in value.
    return !forceLine && step == 0;
}

// A chuck that has just started to move down or up has not built up its force yet.
bool chuckJustStarted(const TPIn_Unit& sample, const TPIn_Unit& before)
{
    return (before.GetFlag(kFlagChuckDown) == 0 && sample.GetFlag(kFlagChuckDown) == 1)
        || (before.GetFlag(kFlagChuckUp) == 0 && sample.GetFlag(kFlagChuckUp) == 1);
}

// Whether a sample counts towards an accumulated-time line; for 704 and 705 the
// direction test of the sample before it takes part.
bool elapsedCondition(int itemId, const TPIn_Unit& sample, bool directionBeforeOk)
{
    switch (itemId) {
    case 703:
        return sample.GetFlag(kFlagClampSafe) == 1 && sample.GetFlag(kFlagChuckSafe) == 1
            && (sample.GetFlag(kFlagChuckDown) == 1 || sample.GetFlag(kFlagChuckUp) == 1);
    case 704:
        return sample.GetFlag(kFlagAugerForward) == 1 && directionBeforeOk;
    case 705:
        return sample.GetFlag(kFlagChuckForward) == 1 && directionBeforeOk;
    default:
        return false;
    }
}

// Calls visit(x) for every depth from `from` to `to` inclusive; a sample at the
// depth of the one before it still visits that depth once.
template <typename Visit>
void walkDepths(int from, int to, Visit visit)
{
    const int step = to >= from ? 1 : -1;
    for (int x = from;; x += step) {
        visit(x);
        if (x == to)
            break;
    }
}

// Shallow points were collected from -1 upwards, deep points from 0 downwards.
std::vector<TLineData> joinSides(const std::vector<TLineData>& shallow,
                                 const std::vector<TLineData>& deep)
{
    std::vector<TLineData> points;
    points.reserve(shallow.size() + deep.size());
    points.insert(points.end(), shallow.rbegin(), shallow.rend());
    points.insert(points.end(), deep.begin(), deep.end());
    return points;
}

} // namespace

void TDraw_Line::SetSource(int itemId, int specialValue, std::uint8_t specialIsData,
                           int statusFilter, int directionFilter)
{
    ItemId = itemId;
    SpecialValue = specialValue;
    SpecialIsData = specialIsData;
    StatusFilter = statusFilter;
    DirectionFilter = directionFilter;
}

void TDraw_Line::SetStyle(int captionId, int spareStyle, TScaleUnit* unit, std::int32_t colour,
                          int rangeMultiplier)
{
    CaptionId = captionId;
    SpareStyle = spareStyle;
    Unit = unit;
    Colour = colour;
    RangeMultiplier = rangeMultiplier;
}

double TDraw_Line::DisplayFactor(int itemId)
{
    return (itemId == 402 || itemId == 403) ? 0.1 : 1.0;
}

bool TDraw_Line::IsForceLine(int itemId)
{
    return itemId == 500 || itemId == 501 || (itemId >= 600 && itemId <= 608) || itemId == 700;
}

bool TDraw_Line::IsElapsedLine(int itemId)
{
    return itemId >= 703 && itemId <= 705;
}

namespace {

// What one sample contributes to a line, before it is walked over depths.
struct Reading {
    std::int32_t value = 0;   // after the force-line zeroing, in stored units
    std::uint8_t valid = 1;   // valid flag of a new point
    bool directionOk = true;  // result of the direction test
};

// The special-value rule, the force-line zeroing and the direction test of one sample.
Reading readSample(const TDraw_Line& line, std::int32_t value, const TPIn_Unit& sample,
                          const TPIn_Unit* before, int step, bool forceLine)
{
    Reading r;
    r.directionOk = directionPasses(line.DirectionFilter, step, forceLine);
    r.valid = (value == line.SpecialValue && line.SpecialIsData == 0) ? 0 : 1;
    if (r.valid == 1)
        r.valid = r.directionOk ? 1 : 0;
    r.value = value;
    if (forceLine && before != nullptr && chuckJustStarted(sample, *before))
        r.value = 0;
    return r;
}

// A sample reaching a depth that already has a point may fill a gap there or,
// on a force line, raise the point to the larger force. Returns true when the
// point changed. `stored` is the value as it would be stored in the point.
bool updatePoint(const TDraw_Line& line, TLineData& point, const Reading& r,
                        std::int32_t stored, const TPIn_Unit& sample, bool forceLine)
{
    const bool mayUpdate = (line.SpecialIsData == 0 && r.value != line.SpecialValue)
        || (line.StatusFilter != -1 && sample.GetFlag(line.StatusFilter) == 1)
        || (line.SpecialIsData == 1 && r.directionOk);
    if (!mayUpdate)
        return false;
    const TLineData old = point;
    if (point.Valid == 0) {
        point.Value = stored;
        point.Valid = r.directionOk ? 1 : 0;
    } else if (forceLine && stored > point.Value) {
        point.Value = stored;
    }
    return !(point == old);
}

std::int32_t scaledValue(std::int32_t value, double factor)
{
    return factor == 1.0 ? value : TruncToInt(value * factor);
}

} // namespace

void TDraw_Line::Build(const TPIn_Data& record)
{
    const bool forceLine = IsForceLine(ItemId);
    std::vector<TLineData> deep;
    std::vector<TLineData> shallow;
    int deepCounter = 0;
    int shallowCounter = -1;
    int previousDepth = 0;
    const TPIn_Unit* before = nullptr;

    for (const TPIn_Unit* sample : record.Units()) {
        const int depth = sample->GetDepth();
        const int step = stepDirection(depth, previousDepth);
        const Reading r = readSample(*this, sample->GetItemValue(ItemId), *sample, before, step,
                                     forceLine);
        walkDepths(previousDepth, depth, [&](int x) {
            if (x >= deepCounter) {
                deep.push_back({r.valid, x, r.value});
                ++deepCounter;
            } else if (x <= shallowCounter) {
                shallow.push_back({r.valid, x, r.value});
                --shallowCounter;
            } else {
                // Both sides grow one centimetre at a time, so every depth
                // between the counters has its point at this index.
                TLineData& point = x >= 0 ? deep[static_cast<std::size_t>(x)]
                                          : shallow[static_cast<std::size_t>(-x - 1)];
                updatePoint(*this, point, r, r.value, *sample, forceLine);
            }
        });
        previousDepth = depth;
        before = sample;
    }

    Points = joinSides(shallow, deep);
    const double factor = DisplayFactor(ItemId);
    for (TLineData& point : Points)
        point.Value = scaledValue(point.Value, factor);
    LowerExtent = shallowCounter;
    UpperExtent = deepCounter;
}

void TDraw_Line::BuildElapsed(const TPIn_Data& record)
{
    std::vector<TLineData> deep;
    std::vector<TLineData> shallow;
    int deepCounter = 0;
    int shallowCounter = -1;
    int previousDepth = 0;
    std::int64_t accumulated = 0;
    std::int64_t previousTime = 0;
    bool condition = false;
    // The first sample has no sample before it; its span from depth 0 counts
    // whenever its own flags say so, as for line 703.
    bool directionBeforeOk = true;

    for (const TPIn_Unit* sample : record.Units()) {
        const std::int64_t time = sample->GetItemValue(kItemTime);
        if (condition) {
            accumulated += time - previousTime;
            AccumulatedTime = static_cast<std::int32_t>(accumulated);
        }
        previousTime = time;
        condition = elapsedCondition(ItemId, *sample, directionBeforeOk);

        const int depth = sample->GetDepth();
        const int step = stepDirection(depth, previousDepth);
        const Reading r = readSample(*this, static_cast<std::int32_t>(accumulated), *sample,
                                     nullptr, step, false);
        if (condition) {
            walkDepths(previousDepth, depth, [&](int x) {
                if (x >= deepCounter) {
                    deep.push_back({r.valid, x, r.value});
                    ++deepCounter;
                } else if (x <= shallowCounter) {
                    shallow.push_back({r.valid, x, r.value});
                    --shallowCounter;
                }
            });
        }
        previousDepth = depth;
        directionBeforeOk = r.directionOk;
    }

    Points = joinSides(shallow, deep);
    LowerExtent = shallowCounter;
    UpperExtent = deepCounter;
}

bool TDraw_Line::Append(const TPIn_Unit& sample, const TPIn_Unit* before)
{
    const bool elapsedLine = IsElapsedLine(ItemId);
    const bool forceLine = IsForceLine(ItemId);

    std::int32_t value;
    if (elapsedLine) {
        if (before == nullptr) {
            AccumulatedTime = 0;
        } else if (elapsedCondition(ItemId, *before, LastDirectionOk == 1)) {
            const std::int64_t grown = std::int64_t{AccumulatedTime}
                + sample.GetItemValue(kItemTime) - before->GetItemValue(kItemTime);
            AccumulatedTime = static_cast<std::int32_t>(grown);
        }
        value = AccumulatedTime;
    } else {
        value = sample.GetItemValue(ItemId);
    }

    const int depth = sample.GetDepth();
    const int previousDepth = before != nullptr ? before->GetDepth() : 0;
    const int step = stepDirection(depth, previousDepth);
    const Reading r = readSample(*this, value, sample, before, step, forceLine);
    LastDirectionOk = r.directionOk ? 1 : 0;

    const double factor = DisplayFactor(ItemId);
    const std::int32_t stored = scaledValue(r.value, factor);
    std::vector<TLineData> added;
    bool deepTaken = false;
    bool changed = false;
    walkDepths(previousDepth, depth, [&](int x) {
        if (x <= LowerExtent) {
            added.push_back({r.valid, x, stored});
            --LowerExtent;
        } else if (x >= UpperExtent) {
            added.push_back({r.valid, x, stored});
            ++UpperExtent;
            deepTaken = true;
        } else if (!elapsedLine) {
            // The extents only match the points while samples arrive one after
            // another from a cleared or built line; anything else is left alone.
            const std::int64_t index = std::int64_t{x} - (std::int64_t{LowerExtent} + 1);
            if (index >= 0 && index < static_cast<std::int64_t>(Points.size()))
                changed |= updatePoint(*this, Points[static_cast<std::size_t>(index)], r, stored,
                                       sample, forceLine);
        }
    });

    if (deepTaken) {
        for (const TLineData& point : added) {
            if (Points.empty() || Points.back().Depth != point.Depth)
                Points.push_back(point);
        }
    } else if (!added.empty()) {
        // Each point goes in front of the one before it, so they are gathered
        // first and inserted in one move.
        std::vector<TLineData> front;
        for (const TLineData& point : added) {
            const TLineData* first = !front.empty() ? &front.back()
                                                    : (Points.empty() ? nullptr : &Points.front());
            if (first == nullptr || first->Depth != point.Depth)
                front.push_back(point);
        }
        Points.insert(Points.begin(), front.rbegin(), front.rend());
    }
    return changed || !added.empty();
}

void TDraw_Line::Smooth(int window)
{
    if (window <= 0 || Points.empty())
        return;
    // Prefix sums over the valid points give each average in constant time, so
    // long stretches of invalid points do not make smoothing quadratic.
    std::vector<std::size_t> validIndex;
    std::vector<std::int64_t> prefix{0};
    for (std::size_t i = 0; i < Points.size(); ++i) {
        if (Points[i].Valid == 1) {
            validIndex.push_back(i);
            prefix.push_back(prefix.back() + Points[i].Value);
        }
    }
    std::size_t first = 0;  // first valid point at or after i
    for (std::size_t i = 0; i < Points.size(); ++i) {
        while (first < validIndex.size() && validIndex[first] < i)
            ++first;
        const std::size_t last = std::min(validIndex.size(), first + static_cast<std::size_t>(window));
        if (last == first)
            continue;
        const std::int64_t count = static_cast<std::int64_t>(last - first);
        Points[i].Value = static_cast<std::int32_t>((prefix[last] - prefix[first]) / count);
    }
}

int TDraw_Line::ValueAt(int depth, int offset, int defaultValue) const
{
    if (Points.empty())
        return defaultValue;
    const std::int64_t index = std::int64_t{depth} + offset - Points.front().Depth;
    if (index < 0 || index >= static_cast<std::int64_t>(Points.size()))
        return defaultValue;
    const TLineData& point = Points[static_cast<std::size_t>(index)];
    return point.Valid == 1 ? point.Value : defaultValue;
}
