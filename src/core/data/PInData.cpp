/*
 * Keeps one pile's record, which owns every sample and keeps statistics updated as each sample is
 * appended. AddUnit appends a zeroed sample, and the caller then stores its raw values and flags.
 * ApplyLiveUnit or ApplyLoadedUnit then derives values from that sample and the one before it: the
 * direction split, the running water total, chuck edge counts and the depth range. An Apply call
 * is meant once per appended sample, since a repeat adds the water and counts the edges again.
 * clonePileRecord builds an independent copy field by field.
 */
#include "core/data/PInData.h"

#include <algorithm>
#include <cstdlib>

using namespace talvero;

namespace {

// Sends a two-direction raw value to the target of the direction whose
// condition is 1. Conditions that are equal mean no or both directions, so
// neither target holds the value; a flag byte other than 0 or 1 leaves them.
void splitDirection(std::int32_t raw, int a, int b, std::int32_t& first, std::int32_t& second)
{
    if (a == b) {
        first = 0;
        second = 0;
    } else if (a == 1) {
        first = raw;
        second = 0;
    } else if (b == 1) {
        first = 0;
        second = raw;
    }
}

// A pair of status flags picks one of two current-value slots for each measured value. For
// example, item 302 with flag 20 set and 19 clear lands in id 500, and with 19 set and 20 clear in
// id 501.
void splitLiveValues(TPIn_Unit& u)
{
    auto& cur = u.mCur;
    const auto flag = [&u](int i) { return static_cast<int>(u.mSts.mFlags[i]); };
    splitDirection(u.GetItemValue(302), flag(20), flag(19), cur.mValues[0], cur.mValues[1]);
    splitDirection(u.GetItemValue(303), flag(21), flag(22), cur.mValues[2], cur.mValues[3]);
    splitDirection(u.GetItemValue(305), flag(28), flag(27), cur.mValues[4], cur.mValues[5]);
    splitDirection(u.GetItemValue(304), flag(23), flag(24), cur.mValues[6], cur.mValues[7]);
    splitDirection(u.GetItemValue(306), flag(26), flag(25), cur.mValues[8], cur.mValues[9]);

    // Set torques belong to the chuck in the rotary work modes, else to the auger.
    const int rotary = (flag(9) == 1 || flag(13) == 1) ? 1 : 0;
    const int notRotary = (flag(9) == 0 && flag(13) == 0) ? 1 : 0;
    // In rotary modes 404 goes to id 512, 405 to 513 and the lowest torque to 528; otherwise they
    // go to 510, 511 and 527.
    splitDirection(u.GetItemValue(404), rotary, notRotary, cur.mSetTorques[2], cur.mSetTorques[0]);
    splitDirection(u.mSet.mTorqueLowestRaw, rotary, notRotary, cur.mChuckTorqueLowest, cur.mAgTorqueLowest);
    splitDirection(u.GetItemValue(405), rotary, notRotary, cur.mSetTorques[3], cur.mSetTorques[1]);
}

} // namespace

TPIn_Data::TPIn_Data()
{
    Reset();
}

TPIn_Data::~TPIn_Data() = default;

void TPIn_Data::Reset()
{
    mPileNum = 1;
    mLastTime = 0;
    mLastDepth = 0;
    mResumeTime = 0;
    mResumeDepth = 0;
    mWaterTotal = 0.0;
    mChuckUpCount = 0;
    mChuckDownCount = 0;
    mChuckOpenCount = 0;
    mChuckCloseCount = 0;
    mStartDepth = 0;
    mMinDepth = 0;
    mMaxDepth = 0;
    mLatitude = 0.0;
    mLongitude = 0.0;
    mFilePath.clear();
    mTimeColumn = 1;
    mUnits.clear();
    ClearBalloons();
}

void TPIn_Data::MarkResume()
{
    if (mUnits.empty())
        return;
    mResumeTime = mLastTime;
    mResumeDepth = mLastDepth;
}

// The new sample starts with every value zero; the caller fills it before an Apply call.
void TPIn_Data::AddUnit(std::int32_t time, std::int32_t depth)
{
    mUnits.push_back(std::make_unique<TPIn_Unit>(time, depth));
    mLastTime = time;
    mLastDepth = depth;
}

// Item 319 times the interval in tenths, divided by 600: a flow of 300 over 20 tenths adds 6000 /
// 600 = 10. The first sample's interval is its own time since the start.
void TPIn_Data::addWater(TPIn_Unit& last, const TPIn_Unit* prev)
{
    // 64-bit so that a long interval at a high flow cannot wrap; a negative
    // product (corrupt flow or time) adds nothing, the total never decreases.
    const std::int64_t dt = prev ? std::llabs(static_cast<std::int64_t>(last.mTime) - prev->mTime)
                                 : static_cast<std::int64_t>(last.mTime);
    const std::int64_t product = dt * last.GetItemValue(319);
    if (product > 0)
        mWaterTotal += static_cast<double>(product) / 60.0 / 10.0;
    // Each sample carries the total up to and including itself.
    last.mCur.mWaterTotal = mWaterTotal;
    last.mCur.mSpare520 = 0;
    std::fill(std::begin(last.mCur.mSpares), std::end(last.mCur.mSpares), 0);
}

// An edge is a flag that changed since the previous sample: flag 19 rising counts up, 20 rising
// counts down, 1 falling counts an open and 1 rising counts a close.
void TPIn_Data::countEdges(const TPIn_Unit& last, const TPIn_Unit* prev)
{
    // Without a previous sample the first one counts as an edge into the
    // chuck state it shows: open when flag 1 is 0, closed when it is 1.
    const int prevUp = prev ? prev->mSts.mFlags[19] : 0;
    const int prevDown = prev ? prev->mSts.mFlags[20] : 0;
    const int prevChuckForClose = prev ? prev->mSts.mFlags[1] : 0;
    const int prevChuckForOpen = prev ? prev->mSts.mFlags[1] : 1;
    const auto& f = last.mSts.mFlags;
    if (f[19] == 1 && prevUp == 0)
        ++mChuckUpCount;
    if (f[20] == 1 && prevDown == 0)
        ++mChuckDownCount;
    if (f[1] == 0 && prevChuckForOpen == 1)
        ++mChuckOpenCount;
    if (f[1] == 1 && prevChuckForClose == 0)
        ++mChuckCloseCount;
}

// Compares graph depth in cm, and the range is 0 to 0 after Reset, so it always includes 0: a
// first sample at 1234 mm only moves the maximum, to 123.
bool TPIn_Data::widenDepthRange(const TPIn_Unit& last)
{
    const std::int32_t d = last.GetDepth();
    bool changed = false;
    if (d < mMinDepth) {
        mMinDepth = d;
        changed = true;
    }
    if (d > mMaxDepth) {
        mMaxDepth = d;
        changed = true;
    }
    return changed;
}

// With split false only the edges and the depth range are updated. mLastTime and mLastDepth keep
// the values AddUnit gave them.
void TPIn_Data::ApplyLiveUnit(bool split)
{
    if (mUnits.empty())
        return;
    TPIn_Unit& last = *mUnits.back();
    const TPIn_Unit* prev = mUnits.size() > 1 ? mUnits[mUnits.size() - 2].get() : nullptr;
    if (split) {
        splitLiveValues(last);
        addWater(last, prev);
    }
    countEdges(last, prev);
    widenDepthRange(last);
}

// Water is always added here. The last time and depth are taken from the sample as it stands after
// its values were bound, not from AddUnit's arguments.
bool TPIn_Data::ApplyLoadedUnit()
{
    if (mUnits.empty())
        return false;
    TPIn_Unit& last = *mUnits.back();
    const TPIn_Unit* prev = mUnits.size() > 1 ? mUnits[mUnits.size() - 2].get() : nullptr;
    addWater(last, prev);
    countEdges(last, prev);
    const bool changed = widenDepthRange(last);
    mLastTime = last.mTime;
    mLastDepth = last.mDepth;
    return changed;
}

// Scans every sample instead of using mMaxDepth and starts at 0, so all-negative depths give just
// the start depth; a deepest sample of 500 cm with a 100 cm start gives 600.
std::int32_t TPIn_Data::GetMaxDepth() const
{
    std::int32_t deepest = 0;
    for (const auto& u : mUnits)
        deepest = std::max(deepest, u->GetDepth());
    // A start depth read from a file may be anything; saturate instead of wrapping.
    const std::int64_t total = static_cast<std::int64_t>(deepest) + mStartDepth;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

void TPIn_Data::ClearBalloons()
{
    for (auto& list : mBalloons)
        list.clear();
}

// A null sample pointer stays null; each sample is copied by TPIn_Unit's copy constructor, which
// realigns its block time and depth.
std::unique_ptr<TPIn_Data> talvero::clonePileRecord(const TPIn_Data& record)
{
    auto copy = std::make_unique<TPIn_Data>();
    copy->mUnits.reserve(record.mUnits.size());
    for (const auto& unit : record.mUnits)
        copy->mUnits.push_back(unit ? std::make_unique<TPIn_Unit>(*unit) : nullptr);
    copy->mBalloons = record.mBalloons;
    copy->mTimeLabels = record.mTimeLabels;
    copy->mWaterLabels = record.mWaterLabels;
    copy->mPileNum = record.mPileNum;
    copy->mLastTime = record.mLastTime;
    copy->mLastDepth = record.mLastDepth;
    copy->mResumeTime = record.mResumeTime;
    copy->mResumeDepth = record.mResumeDepth;
    copy->mWaterTotal = record.mWaterTotal;
    copy->mChuckUpCount = record.mChuckUpCount;
    copy->mChuckDownCount = record.mChuckDownCount;
    copy->mChuckOpenCount = record.mChuckOpenCount;
    copy->mChuckCloseCount = record.mChuckCloseCount;
    copy->mStartDepth = record.mStartDepth;
    copy->mMinDepth = record.mMinDepth;
    copy->mMaxDepth = record.mMaxDepth;
    copy->mLatitude = record.mLatitude;
    copy->mLongitude = record.mLongitude;
    copy->mTimeColumn = record.mTimeColumn;
    copy->mPilerName = record.mPilerName;
    copy->mPilerNumber = record.mPilerNumber;
    copy->mTimeLabelState = record.mTimeLabelState;
    copy->mWaterLabelState = record.mWaterLabelState;
    copy->mFilePath = record.mFilePath;
    copy->mStartDateTime = record.mStartDateTime;
    copy->mRunStartDateTime = record.mRunStartDateTime;
    copy->mHistogram = record.mHistogram;
    return copy;
}
