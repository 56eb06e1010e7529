// What a graph line is, apart from its points: which samples make points
// (source) and how the line looks (style). The settings record owns the
// definitions; every line drawn from one refers to it, so a colour edited in
// the settings acts on every surface at once, while each surface keeps the
// points of its own pile records.
#pragma once

#include "core/data/ScaleUnit.h"

#include <cstdint>
#include <memory>

namespace talvero {

class LineDefinition {
public:
    LineDefinition() = default;

    void SetSource(int itemId, int specialValue, std::uint8_t specialIsData, int statusFilter,
                   int directionFilter);
    // The unit is not owned; unitOwner keeps the table it lives in alive for
    // as long as this definition, so a definition that outlives its settings
    // record never points at freed memory.
    void SetStyle(int captionId, int spareStyle, const TScaleUnit* unit, std::int32_t colour,
                  int rangeMultiplier, std::shared_ptr<const void> unitOwner = {});
    // Points the definition at another unit, kept alive by unitOwner.
    void SetUnit(const TScaleUnit* unit, std::shared_ptr<const void> unitOwner);

    // Source: which samples make points.
    std::int32_t mItemId = -1;
    std::int32_t mSpecialValue = 0;
    std::uint8_t mSpecialIsData = 1;   // 0: a sample equal to mSpecialValue gives an invalid point
    std::int32_t mStatusFilter = -1;   // status flag index that lets a sample update points; -1 none
    std::int32_t mDirectionFilter = 1; // >0 only while going down, <0 only going up, 0 either

    // Style.
    std::int32_t mCaptionId = 0;
    std::int32_t mSpareStyle = -1;
    const TScaleUnit* mUnit = nullptr;
    std::int32_t mColour = 0; // 0x00BBGGRR
    std::int32_t mRangeMultiplier = 1;

private:
    std::shared_ptr<const void> mUnitOwner;
};

} // namespace talvero
