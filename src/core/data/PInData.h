// One pile's press-in record: its samples, the statistics kept while they
// arrive, the pile's identity, depth labels, print balloons and soil column.
#pragma once

#include "core/data/PInUnit.h"
#include "core/soil/PInHistogram.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One callout balloon of the press-in report; the report preview gives the
// values their meaning, the record only keeps them.
struct TBalloon {
    std::int32_t mUnused = -1;
    std::int32_t mState = -1; // -1 not placed, 0 no free spot, 1 placed
    std::int32_t mAnchorX = -1;
    std::int32_t mAnchorY = -1;
    std::int32_t mElbowX = -1;
    std::int32_t mElbowY = -1;
    std::int32_t mLabelX = -1;
    std::int32_t mLabelY = -1;
    std::int32_t mTextHeight = 12;
    std::int32_t mLineColor = 0;
    std::uint8_t mMoved = 0;
};

// One depth label beside the depth axis, or the running state of a label list.
struct TGraphString {
    std::int32_t mDepth = -1; // graph units; -1 for the provisional label
    std::int32_t mValue = 0;
    QString mText;
    std::int32_t mFlag = 1; // 0 fixed at a metre mark, 1 provisional
};

// Every field is copied by talvero::clonePileRecord: a field added here is
// added there too.
class TPIn_Data {
public:
    static constexpr int BalloonKinds = 4;

    std::vector<std::unique_ptr<TPIn_Unit>> mUnits;
    std::array<std::vector<TBalloon>, BalloonKinds> mBalloons;
    std::vector<TGraphString> mTimeLabels;
    std::vector<TGraphString> mWaterLabels;
    std::int32_t mPileNum = 1;
    std::int32_t mLastTime = 0;    // 0.1 s
    std::int32_t mLastDepth = 0;   // mm
    std::int32_t mResumeTime = 0;  // 0.1 s, added to later live samples
    std::int32_t mResumeDepth = 0; // mm, added to later live samples
    double mWaterTotal = 0.0;      // litres
    std::int32_t mChuckUpCount = 0;
    std::int32_t mChuckDownCount = 0;
    std::int32_t mChuckOpenCount = 0;
    std::int32_t mChuckCloseCount = 0;
    std::int32_t mStartDepth = 0; // graph units (cm), the pile's start depth
    std::int32_t mMinDepth = 0;   // graph units
    std::int32_t mMaxDepth = 0;   // graph units
    double mLatitude = 0.0;
    double mLongitude = 0.0;
    std::uint8_t mTimeColumn = 1; // rows carry an acquisition time
    QString mPilerName;
    QString mPilerNumber;
    TGraphString mTimeLabelState;
    TGraphString mWaterLabelState;
    QString mFilePath;
    double mStartDateTime = 0.0;    // days since 1899-12-30, local time
    double mRunStartDateTime = 0.0; // start of the latest acquisition run
    TPIn_Histogram mHistogram;

    TPIn_Data();
    ~TPIn_Data();
    TPIn_Data(const TPIn_Data&) = delete;
    TPIn_Data& operator=(const TPIn_Data&) = delete;

    // Back to an empty pile; labels, piler texts, date-times and the soil
    // column stay.
    void Reset();
    // Later live samples continue from the last sample's time and depth.
    void MarkResume();
    void AddUnit(std::int32_t time, std::int32_t depth);
    // Finishes the last sample after its raw values and flags were stored:
    // direction split and water total (with split), edge counts, depth range.
    void ApplyLiveUnit(bool split);
    // Statistics for a sample bound from a file; true when the depth range grew.
    [[nodiscard]] bool ApplyLoadedUnit();

    std::int32_t GetCount() const { return static_cast<std::int32_t>(mUnits.size()); }
    TPIn_Unit* GetLastUnit() const { return mUnits.empty() ? nullptr : mUnits.back().get(); }
    // The deepest sample (at least 0) plus the start-depth offset.
    std::int32_t GetMaxDepth() const;
    void ClearBalloons();

    // Depth labels beside the depth axis: mode 0 the time labels, 1 the water
    // labels; callers pass mTimeLabels with 0 and mWaterLabels with 1.
    // Rebuilds the list from all samples, ending with the provisional label.
    void BuildDepthLabels(std::vector<TGraphString>& list, int mode);
    // Extends the list for the newest sample; 1 when a label was fixed at a
    // metre mark (the caller then moves the depth window), else 0.
    std::int32_t UpdateDepthLabels(std::vector<TGraphString>& list, int mode);

    // The 91-column sample row of sample index, or "INDEX ERROR".
    QString GetCsvLine(std::int32_t index) const;

private:
    void addWater(TPIn_Unit& last, const TPIn_Unit* prev);
    void countEdges(const TPIn_Unit& last, const TPIn_Unit* prev);
    bool widenDepthRange(const TPIn_Unit& last);
};

namespace talvero {

// A deep copy of the record with samples, labels, balloons and soil column
// of its own: changing either leaves the other as it was.
std::unique_ptr<TPIn_Data> clonePileRecord(const TPIn_Data& record);

} // namespace talvero
