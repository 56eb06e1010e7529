#include "core/graph/DrawLine.h"

#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/platform/Numbers.h"

#include <algorithm>
#include <thread>
#include <utility>

using namespace talvero;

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
    case 704: return sample.GetFlag(kFlagAugerForward) == 1 && directionBeforeOk;
    case 705: return sample.GetFlag(kFlagChuckForward) == 1 && directionBeforeOk;
    default: return false;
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

// The two working lists of an accumulated-time build: depths 0, 1, 2 ... and
// -1, -2, -3 ... in the order they were first reached.
struct BuildLists {
    std::vector<TLineData> deep;
    std::vector<TLineData> shallow;
    int deepCounter = 0;
    int shallowCounter = -1;

    // Takes a point for a depth that no sample has reached yet; false when the
    // depth lies between the counters.
    bool takeNew(int x, std::uint8_t valid, std::int32_t value)
    {
        if (x >= deepCounter) {
            deep.push_back({valid, x, value});
            ++deepCounter;
        } else if (x <= shallowCounter) {
            shallow.push_back({valid, x, value});
            --shallowCounter;
        } else {
            return false;
        }
        return true;
    }

    std::vector<TLineData> joined() const
    {
        std::vector<TLineData> points;
        points.reserve(shallow.size() + deep.size());
        points.insert(points.end(), shallow.rbegin(), shallow.rend());
        points.insert(points.end(), deep.begin(), deep.end());
        return points;
    }
};

} // namespace

TDraw_Line::TDraw_Line() : mDef(std::make_shared<const LineDefinition>()) {}

TDraw_Line::TDraw_Line(std::shared_ptr<const LineDefinition> definition)
    : mDef(definition ? std::move(definition) : std::make_shared<const LineDefinition>())
{}

void TDraw_Line::ClearPoints()
{
    mPoints.clear();
    mLowerExtent = 0;
    mUpperExtent = 0;
    mAccumulatedTime = 0;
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
    std::int32_t value = 0;  // after the force-line zeroing, in stored units
    std::uint8_t valid = 1;  // valid flag of a new point
    bool directionOk = true; // result of the direction test
};

// The special-value rule, the force-line zeroing and the direction test of one sample.
[[gnu::always_inline]] inline Reading readSample(const LineDefinition& line, std::int32_t value,
                                                 const TPIn_Unit& sample, const TPIn_Unit* before, int step,
                                                 bool forceLine)
{
    Reading r;
    r.directionOk = directionPasses(line.mDirectionFilter, step, forceLine);
    r.valid = (value == line.mSpecialValue && line.mSpecialIsData == 0) ? 0 : 1;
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
[[gnu::always_inline]] inline bool updatePoint(const LineDefinition& line, TLineData& point, const Reading& r,
                                               std::int32_t stored, const TPIn_Unit& sample, bool forceLine)
{
    const bool mayUpdate = (line.mSpecialIsData == 0 && r.value != line.mSpecialValue)
                           || (line.mStatusFilter != -1 && sample.GetFlag(line.mStatusFilter) == 1)
                           || (line.mSpecialIsData == 1 && r.directionOk);
    if (!mayUpdate)
        return false;
    const TLineData old = point;
    if (point.mValid == 0) {
        point.mValue = stored;
        point.mValid = r.directionOk ? 1 : 0;
    } else if (forceLine && stored > point.mValue) {
        point.mValue = stored;
    }
    return !(point == old);
}

std::int32_t scaledValue(std::int32_t value, double factor)
{
    return factor == 1.0 ? value : truncToInt(value * factor);
}

} // namespace

namespace {

// The depths, in centimetres, that a full build reaches: the walk starts at
// depth 0 and steps one centimetre at a time, so every depth from the
// shallowest to the deepest sample (0 included) gets its point.
struct DepthSpan {
    std::int32_t shallowest = 0;
    std::int32_t deepest = -1; // below `shallowest`: no samples
};

DepthSpan depthSpanOf(const TPIn_Data& record)
{
    DepthSpan span;
    for (const std::unique_ptr<TPIn_Unit>& unit : record.mUnits) {
        if (unit == nullptr)
            continue;
        const std::int32_t depth = unit->GetDepth();
        span.shallowest = std::min(span.shallowest, depth);
        span.deepest = std::max({span.deepest, depth, 0});
    }
    return span;
}

// How many samples ahead of the one being built a build fetches.
constexpr std::size_t kFetchAhead = 4;

// Asks the processor to bring a whole sample into its cache.
void fetchSample(const TPIn_Unit& sample)
{
    const char* const bytes = reinterpret_cast<const char*>(&sample);
    for (std::size_t offset = 0; offset < sizeof(TPIn_Unit); offset += 64)
        __builtin_prefetch(bytes + offset);
    __builtin_prefetch(bytes + sizeof(TPIn_Unit) - 1);
}

// A full build of one line, fed the record's samples in order. Feeding every
// line of a group sample by sample reads each sample once for the group
// rather than once per line. The points are laid out at their final places
// from the start, since growing and joining them costs a long record more
// than the build itself.
class FullBuild {
public:
    FullBuild(TDraw_Line& line, const DepthSpan& span)
        : mLine(line), mDef(line.Def()), mValue(TPIn_Unit::ReaderOf(mDef.mItemId)),
          mForceLine(TDraw_Line::IsForceLine(mDef.mItemId)), mShallowest(span.shallowest),
          mPoints(static_cast<std::size_t>(std::int64_t{span.deepest} - span.shallowest + 1))
    {}

    void take(const TPIn_Unit& sample)
    {
        const int depth = sample.GetDepth();
        const int step = stepDirection(depth, mPreviousDepth);
        const Reading r = readSample(mDef, mValue.Read(sample), sample, mBefore, step, mForceLine);
        walkDepths(mPreviousDepth, depth, [&](int x) {
            const auto index = static_cast<std::size_t>(std::int64_t{x} - mShallowest);
            if (index >= mPoints.size())
                return;
            TLineData& point = mPoints[index];
            // Depths are reached outwards from 0, one centimetre at a time.
            if (x >= mDeepCounter) {
                point = {r.valid, x, r.value};
                ++mDeepCounter;
            } else if (x <= mShallowCounter) {
                point = {r.valid, x, r.value};
                --mShallowCounter;
            } else {
                updatePoint(mDef, point, r, r.value, sample, mForceLine);
            }
        });
        mPreviousDepth = depth;
        mBefore = &sample;
    }

    void finish()
    {
        const double factor = TDraw_Line::DisplayFactor(mDef.mItemId);
        if (factor != 1.0) {
            for (TLineData& point : mPoints)
                point.mValue = scaledValue(point.mValue, factor);
        }
        mLine.mPoints = std::move(mPoints);
        mLine.mLowerExtent = mShallowCounter;
        mLine.mUpperExtent = mDeepCounter;
    }

private:
    TDraw_Line& mLine;
    const LineDefinition& mDef;
    const TPIn_Unit::ItemReader mValue;
    const bool mForceLine;
    const std::int32_t mShallowest;
    std::vector<TLineData> mPoints;
    int mDeepCounter = 0;
    int mShallowCounter = -1;
    int mPreviousDepth = 0;
    const TPIn_Unit* mBefore = nullptr;
};

// A build of an accumulated-time line (703 to 705), fed as FullBuild.
class ElapsedBuild {
public:
    explicit ElapsedBuild(TDraw_Line& line) : mLine(line), mDef(line.Def()) {}

    void take(const TPIn_Unit& sample)
    {
        const std::int64_t time = sample.GetItemValue(kItemTime);
        if (mCondition)
            mAccumulated += time - mPreviousTime;
        mPreviousTime = time;
        mCondition = elapsedCondition(mDef.mItemId, sample, mDirectionBeforeOk);

        const int depth = sample.GetDepth();
        const int step = stepDirection(depth, mPreviousDepth);
        const Reading r =
            readSample(mDef, static_cast<std::int32_t>(mAccumulated), sample, nullptr, step, false);
        // Depths reached again get no update here.
        if (mCondition)
            walkDepths(mPreviousDepth, depth, [&](int x) { mLists.takeNew(x, r.valid, r.value); });
        mPreviousDepth = depth;
        mDirectionBeforeOk = r.directionOk;
    }

    void finish()
    {
        mLine.mPoints = mLists.joined();
        mLine.mLowerExtent = mLists.shallowCounter;
        mLine.mUpperExtent = mLists.deepCounter;
        // The live append goes on from this total; a record that never met the
        // condition leaves none from an earlier pile behind.
        mLine.mAccumulatedTime = static_cast<std::int32_t>(mAccumulated);
    }

private:
    TDraw_Line& mLine;
    const LineDefinition& mDef;
    BuildLists mLists;
    int mPreviousDepth = 0;
    std::int64_t mAccumulated = 0;
    std::int64_t mPreviousTime = 0;
    bool mCondition = false;
    // The first sample has no sample before it; its span from depth 0 counts
    // whenever its own flags say so, as for line 703.
    bool mDirectionBeforeOk = true;
};

} // namespace

void TDraw_Line::Build(const TPIn_Data& record)
{
    TDraw_Line* const self[] = {this};
    BuildTogether(self, {}, record);
}

void TDraw_Line::BuildElapsed(const TPIn_Data& record)
{
    TDraw_Line* const self[] = {this};
    BuildTogether({}, self, record);
}

void TDraw_Line::BuildTogether(std::span<TDraw_Line* const> lines, std::span<TDraw_Line* const> elapsedLines,
                               const TPIn_Data& record, unsigned threads)
{
    // The old points are given back here, in the calling thread: memory freed
    // while other threads of the program run makes every one of them wait.
    for (TDraw_Line* line : lines)
        std::vector<TLineData>().swap(line->mPoints);
    for (TDraw_Line* line : elapsedLines)
        std::vector<TLineData>().swap(line->mPoints);
    const DepthSpan span = lines.empty() ? DepthSpan{} : depthSpanOf(record);

    // Each group keeps its builders to itself: builders of two threads side
    // by side in memory would slow both at every sample.
    const auto build = [&record, &span](std::span<TDraw_Line* const> group,
                                        std::span<TDraw_Line* const> elapsedGroup) {
        std::vector<FullBuild> full;
        full.reserve(group.size());
        for (TDraw_Line* line : group)
            full.emplace_back(*line, span);
        std::vector<ElapsedBuild> elapsed;
        elapsed.reserve(elapsedGroup.size());
        for (TDraw_Line* line : elapsedGroup)
            elapsed.emplace_back(*line);
        const std::vector<std::unique_ptr<TPIn_Unit>>& units = record.mUnits;
        for (std::size_t i = 0; i < units.size(); ++i) {
            // Each sample lies in memory of its own; the builders would wait
            // for each of its fields in turn, so a sample a few ahead is
            // fetched while this one is built.
            if (i + kFetchAhead < units.size() && units[i + kFetchAhead] != nullptr)
                fetchSample(*units[i + kFetchAhead]);
            const TPIn_Unit* unit = units[i].get();
            if (unit == nullptr)
                continue;
            for (FullBuild& one : full)
                one.take(*unit);
            for (ElapsedBuild& one : elapsed)
                one.take(*unit);
        }
        for (FullBuild& one : full)
            one.finish();
        for (ElapsedBuild& one : elapsed)
            one.finish();
    };
    const std::size_t groups = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(lines.size(), 1));
    const std::size_t perGroup = (lines.size() + groups - 1) / groups;
    std::vector<std::jthread> helpers;
    for (std::size_t first = perGroup; first < lines.size(); first += perGroup)
        helpers.emplace_back(build, lines.subspan(first, std::min(perGroup, lines.size() - first)),
                             std::span<TDraw_Line* const>());
    build(lines.first(std::min(perGroup, lines.size())), elapsedLines);
}

bool TDraw_Line::Append(const TPIn_Unit& sample, const TPIn_Unit* before)
{
    const bool elapsedLine = IsElapsedLine(mDef->mItemId);
    const bool forceLine = IsForceLine(mDef->mItemId);

    std::int32_t value;
    if (elapsedLine) {
        if (before == nullptr) {
            mAccumulatedTime = 0;
        } else if (elapsedCondition(mDef->mItemId, *before, mLastDirectionOk == 1)) {
            const std::int64_t grown = std::int64_t{mAccumulatedTime} + sample.GetItemValue(kItemTime)
                                       - before->GetItemValue(kItemTime);
            mAccumulatedTime = static_cast<std::int32_t>(grown);
        }
        value = mAccumulatedTime;
    } else {
        value = sample.GetItemValue(mDef->mItemId);
    }

    const int depth = sample.GetDepth();
    const int previousDepth = before != nullptr ? before->GetDepth() : 0;
    const int step = stepDirection(depth, previousDepth);
    const Reading r = readSample(*mDef, value, sample, before, step, forceLine);
    mLastDirectionOk = r.directionOk ? 1 : 0;

    const double factor = DisplayFactor(mDef->mItemId);
    const std::int32_t stored = scaledValue(r.value, factor);
    std::vector<TLineData> deepAdded;
    std::vector<TLineData> shallowAdded;
    bool changed = false;
    walkDepths(previousDepth, depth, [&](int x) {
        if (x <= mLowerExtent) {
            shallowAdded.push_back({r.valid, x, stored});
            --mLowerExtent;
        } else if (x >= mUpperExtent) {
            deepAdded.push_back({r.valid, x, stored});
            ++mUpperExtent;
        } else if (!elapsedLine) {
            // The extents only match the points while samples arrive one after
            // another from a cleared or built line; anything else is left alone.
            const std::int64_t index = std::int64_t{x} - (std::int64_t{mLowerExtent} + 1);
            if (index >= 0 && index < static_cast<std::int64_t>(mPoints.size()))
                changed |= updatePoint(*mDef, mPoints[static_cast<std::size_t>(index)], r, stored, sample,
                                       forceLine);
        }
    });

    // New deep-side points go to the end and new shallow-side points to the
    // front, each side on its own: the first walk after a clear can take points
    // on both sides (the cleared extents meet at depth 0), and the line must
    // stay ascending for the index look-up above.
    for (const TLineData& point : deepAdded) {
        if (mPoints.empty() || mPoints.back().mDepth != point.mDepth)
            mPoints.push_back(point);
    }
    std::vector<TLineData> front; // in walk order, each one in front of the one before
    for (const TLineData& point : shallowAdded) {
        const TLineData* first =
            !front.empty() ? &front.back() : (mPoints.empty() ? nullptr : &mPoints.front());
        if (first == nullptr || first->mDepth != point.mDepth)
            front.push_back(point);
    }
    mPoints.insert(mPoints.begin(), front.rbegin(), front.rend());
    return changed || !deepAdded.empty() || !shallowAdded.empty();
}

void TDraw_Line::Smooth(int window)
{
    if (window <= 0 || mPoints.empty())
        return;
    // Prefix sums over the valid points give each average in constant time, so
    // long stretches of invalid points do not make smoothing quadratic.
    std::vector<std::size_t> validIndex;
    std::vector<std::int64_t> prefix{0};
    for (std::size_t i = 0; i < mPoints.size(); ++i) {
        if (mPoints[i].mValid == 1) {
            validIndex.push_back(i);
            prefix.push_back(prefix.back() + mPoints[i].mValue);
        }
    }
    std::size_t first = 0; // first valid point at or after i
    for (std::size_t i = 0; i < mPoints.size(); ++i) {
        while (first < validIndex.size() && validIndex[first] < i)
            ++first;
        const std::size_t last = std::min(validIndex.size(), first + static_cast<std::size_t>(window));
        if (last == first)
            continue;
        const std::int64_t count = static_cast<std::int64_t>(last - first);
        mPoints[i].mValue = static_cast<std::int32_t>((prefix[last] - prefix[first]) / count);
    }
}

void TDraw_Line::SetPenColour(std::int32_t colour)
{
    if (mDef->mColour == colour)
        return;
    auto own = std::make_shared<LineDefinition>(*mDef);
    own->mColour = colour;
    mDef = std::move(own);
}

int TDraw_Line::ValueAt(int depth, int offset, int defaultValue) const
{
    if (mPoints.empty())
        return defaultValue;
    const std::int64_t index = std::int64_t{depth} + offset - mPoints.front().mDepth;
    if (index < 0 || index >= static_cast<std::int64_t>(mPoints.size()))
        return defaultValue;
    const TLineData& point = mPoints[static_cast<std::size_t>(index)];
    return point.mValid == 1 ? point.mValue : defaultValue;
}
