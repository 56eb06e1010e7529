#include "core/data/DepthLabels.h"

#include "core/data/PInData.h"
#include "core/platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace talvero;

namespace {

// Depths and thresholds are worked out in 64 bits: a start depth read from a
// file may be anything, and a threshold must not wrap round.
std::int32_t toInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The first metre mark at or below the start depth: offset 0 gives 100, 150
// gives 200, -50 gives 0 and -250 gives -100 (division toward zero).
std::int64_t firstThreshold(std::int32_t startDepth)
{
    return (static_cast<std::int64_t>(startDepth) + 100) / 100 * 100;
}

std::int64_t graphDepth(const TPIn_Unit& sample, std::int32_t startDepth)
{
    return static_cast<std::int64_t>(sample.GetDepth()) + startDepth;
}

TGraphString label(std::int64_t depth, std::int32_t value, const QString& text, std::int32_t flag)
{
    TGraphString l;
    l.mDepth = toInt32(depth);
    l.mValue = value;
    l.mText = text;
    l.mFlag = flag;
    return l;
}

// At most one provisional label ends a list, and only the last one.
void replaceProvisional(std::vector<TGraphString>& list, TGraphString next)
{
    if (!list.empty() && list.back().mFlag == 1)
        list.pop_back();
    list.push_back(std::move(next));
}

} // namespace

QString talvero::timeLabelText(std::int32_t tenths)
{
    const int hours = tenths / 36000;
    const int minutes = (tenths / 600) % 60;
    const double seconds = std::fmod(tenths / 10.0, 60.0);
    return QString::asprintf("%02d:%02d:%04.1f", hours, minutes, seconds);
}

QString talvero::waterLabelText(std::int32_t litres)
{
    return QString::number(litres) + QStringLiteral(" L");
}

void TPIn_Data::BuildDepthLabels(std::vector<TGraphString>& list, int mode)
{
    list.clear();
    std::int64_t threshold = firstThreshold(mStartDepth);
    std::int32_t previous = 0;
    for (const auto& unit : mUnits) {
        const TPIn_Unit& sample = *unit;
        const std::int64_t depth = graphDepth(sample, mStartDepth);
        if (depth < threshold)
            continue;
        std::int32_t value = 0;
        if (mode == 1) {
            // A sample without a water reading does not take the metre mark.
            if (sample.mCur.mWaterTotal == -1.0)
                continue;
            value = truncToInt(sample.mCur.mWaterTotal);
            const std::int32_t spent = value - previous;
            list.push_back(label(depth, spent, waterLabelText(spent), 0));
            mWaterLabelState.mDepth = toInt32(threshold + 100);
            mWaterLabelState.mValue = value;
        } else {
            value = sample.mTime;
            const std::int32_t spent = value - previous;
            list.push_back(label(depth, spent, timeLabelText(spent), 0));
            mTimeLabelState.mDepth = toInt32(threshold + 100);
            mTimeLabelState.mValue = value;
        }
        // A sample past several marks gives one label; the marks catch up
        // one label per later sample.
        threshold += 100;
        previous = value;
    }
    if (mUnits.empty())
        return;
    if (mode == 1) {
        if (mTimeLabelState.mValue < mLastTime || mWaterLabelState.mValue < mWaterTotal) {
            const double spent = mWaterTotal - previous;
            list.push_back(label(-1, truncToInt(spent), formatFloatQ(spent) + QStringLiteral(" L"), 1));
        }
    } else if (mLastTime > mTimeLabelState.mValue) {
        const std::int32_t spent = mLastTime - previous;
        list.push_back(label(-1, spent, timeLabelText(spent), 1));
    }
}

std::int32_t TPIn_Data::UpdateDepthLabels(std::vector<TGraphString>& list, int mode)
{
    const TPIn_Unit* sample = GetLastUnit();
    if (sample == nullptr)
        return 0;
    TGraphString& state = mode == 1 ? mWaterLabelState : mTimeLabelState;
    const std::int64_t threshold = list.empty() ? firstThreshold(mStartDepth) : state.mDepth;
    const std::int64_t depth = graphDepth(*sample, mStartDepth);
    const std::int32_t spent =
        mode == 1 ? truncToInt(sample->mCur.mWaterTotal - state.mValue) : sample->mTime - state.mValue;
    const QString text = mode == 1 ? waterLabelText(spent) : timeLabelText(spent);
    if (depth < threshold) {
        state.mDepth = toInt32(threshold);
        replaceProvisional(list, label(-1, spent, text, 1));
        return 0;
    }
    state.mDepth = toInt32(threshold + 100);
    state.mValue = mode == 1 ? truncToInt(sample->mCur.mWaterTotal) : sample->mTime;
    replaceProvisional(list, label(depth, spent, text, 0));
    return 1;
}
