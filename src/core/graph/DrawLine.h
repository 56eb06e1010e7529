// A graph line: one quantity of a pile record as a depth profile, one point
// per centimetre of depth, built from all samples or extended sample by sample.
// The line's source and style are a definition shared with the settings
// record; its points belong to the line alone.
#pragma once

#include "core/data/LinePoint.h"
#include "core/settings/LineDefinition.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TPIn_Data;
class TPIn_Unit;

namespace talvero {
// From this many samples on, a record's lines are built on several threads:
// below it they are built faster than threads start.
inline constexpr std::int32_t kSideBySideSamples = 5000;
} // namespace talvero

class TDraw_Line {
public:
    // A line of a definition with the defaults: no item, no style.
    TDraw_Line();
    explicit TDraw_Line(std::shared_ptr<const talvero::LineDefinition> definition);

    const talvero::LineDefinition& Def() const { return *mDef; }
    const std::shared_ptr<const talvero::LineDefinition>& SharedDef() const { return mDef; }
    int ItemId() const { return mDef->mItemId; }
    // Draws the line in this colour from now on. A line that shares its
    // definition with others gets a copy of its own with the new colour.
    void SetPenColour(std::int32_t colour);

    // Rebuilds every point from the record's samples (not for lines 703 to 705).
    void Build(const TPIn_Data& record);
    // Rebuilds an accumulated-time line (703 to 705) from the record's samples.
    void BuildElapsed(const TPIn_Data& record);
    // Builds several lines as Build and BuildElapsed would, each group of
    // lines in one walk over the samples, the groups side by side on up to
    // `threads` threads. A line must not appear twice.
    static void BuildTogether(std::span<TDraw_Line* const> lines, std::span<TDraw_Line* const> elapsedLines,
                              const TPIn_Data& record, unsigned threads = 1);
    // Adds the newest live sample; true when a point changed or a depth was new.
    bool Append(const TPIn_Unit& sample, const TPIn_Unit* before);
    // Empties the points and the live walk state before a new pile.
    void ClearPoints();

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

    // Running total of an accumulated-time line, 0.1 s.
    std::int32_t mAccumulatedTime = 0;
    // Direction test of the newest sample given to Append.
    std::uint8_t mLastDirectionOk = 0;

private:
    std::shared_ptr<const talvero::LineDefinition> mDef;
};
