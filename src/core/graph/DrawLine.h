// A graph line: one quantity of a pile record as a depth profile, one point
// per centimetre of depth, built from all samples or extended sample by sample.
#pragma once

#include <cstdint>
#include <vector>

class TPIn_Data;
class TPIn_Unit;
class TScaleUnit;

// One line point, a plain record copied by value.
struct TLineData {
    std::uint8_t mValid = 0;  // 1: drawn and read; 0: no data here, the drawn line breaks
    std::int32_t mDepth = 0;  // centimetres
    std::int32_t mValue = 0;  // item value in stored units times the display factor, truncated

    bool operator==(const TLineData&) const = default;
};

class TDraw_Line {
public:
    TDraw_Line() = default;

    void SetSource(int itemId, int specialValue, std::uint8_t specialIsData, int statusFilter,
                   int directionFilter);
    void SetStyle(int captionId, int spareStyle, TScaleUnit* unit, std::int32_t colour,
                  int rangeMultiplier);

    // Rebuilds every point from the record's samples (not for lines 703 to 705).
    void Build(const TPIn_Data& record);
    // Rebuilds an accumulated-time line (703 to 705) from the record's samples.
    void BuildElapsed(const TPIn_Data& record);
    // Adds the newest live sample; true when a point changed or a depth was new.
    bool Append(const TPIn_Unit& sample, const TPIn_Unit* before);

    // Forward moving average over the next `window` valid points.
    void Smooth(int window);
    int ValueAt(int depth, int offset, int defaultValue) const;

    static double DisplayFactor(int itemId);
    static bool IsForceLine(int itemId);
    static bool IsElapsedLine(int itemId);

    // Ascending by depth, one per centimetre (an elapsed-time line built over
    // stretches without its condition may repeat depths, see BuildElapsed).
    std::vector<TLineData> mPoints;
    // Live walk state: a depth <= mLowerExtent or >= mUpperExtent is new.
    std::int32_t mLowerExtent = 0;
    std::int32_t mUpperExtent = -1;

    // Source: which samples make points.
    std::int32_t mItemId = -1;
    std::int32_t mSpecialValue = 0;
    std::uint8_t mSpecialIsData = 1;  // 0: a sample equal to mSpecialValue gives an invalid point
    std::int32_t mStatusFilter = -1;  // status flag index that lets a sample update points; -1 none
    std::int32_t mDirectionFilter = 1;  // >0 only while going down, <0 only going up, 0 either

    // Style.
    std::int32_t mCaptionId = 0;
    std::int32_t mSpareStyle = -1;
    TScaleUnit* mUnit = nullptr;  // not owned: an entry of the settings record's unit list
    std::int32_t mColour = 0;     // 0x00BBGGRR
    std::int32_t mRangeMultiplier = 1;

    // Running total of an accumulated-time line, 0.1 s.
    std::int32_t mAccumulatedTime = 0;
    // Direction test of the newest sample given to Append.
    std::uint8_t mLastDirectionOk = 0;
};
