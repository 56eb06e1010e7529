/*
 * Plain setters for a line definition's source and style fields; the unit setters also replace the
 * owner reference that keeps the unit's table alive.
 */
#include "core/settings/LineDefinition.h"

#include <utility>

namespace talvero {

void LineDefinition::SetSource(int itemId, int specialValue, std::uint8_t specialIsData, int statusFilter,
                               int directionFilter)
{
    mItemId = itemId;
    mSpecialValue = specialValue;
    mSpecialIsData = specialIsData;
    mStatusFilter = statusFilter;
    mDirectionFilter = directionFilter;
}

void LineDefinition::SetStyle(int captionId, int spareStyle, const TScaleUnit* unit, std::int32_t colour,
                              int rangeMultiplier, std::shared_ptr<const void> unitOwner)
{
    mCaptionId = captionId;
    mSpareStyle = spareStyle;
    mUnit = unit;
    mColour = colour;
    mRangeMultiplier = rangeMultiplier;
    // Storing the new owner releases the old one, so the definition holds only the table its
    // current unit lives in.
    mUnitOwner = std::move(unitOwner);
}

void LineDefinition::SetUnit(const TScaleUnit* unit, std::shared_ptr<const void> unitOwner)
{
    mUnit = unit;
    mUnitOwner = std::move(unitOwner);
}

} // namespace talvero
