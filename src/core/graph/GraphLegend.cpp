/*
 * Reads the comparison lists (SelC, ChkC, LinesC) or the item lists (SelI, ChkI, LinesI) of the
 * setup to build line buttons, and reorders selected ids in place.
 */
#include "core/graph/GraphLegend.h"

#include "core/graph/GraphTexts.h"
#include "core/settings/NVOXSetup.h"

namespace talvero {

std::vector<LegendEntry> legendEntries(const TNVOXSetup& setup, int graphMode)
{
    const bool comparison = graphMode == kComparisonGraphMode;
    const QList<int>& selected = comparison ? setup.SelC : setup.SelI;
    const QList<int>& shown = comparison ? setup.ChkC : setup.ChkI;
    const LineList& lines = comparison ? setup.LinesC : setup.LinesI;
    std::vector<LegendEntry> entries;
    for (int id : selected) {
        // The cap is checked before each push, so ids past the twelfth are dropped.
        if (static_cast<int>(entries.size()) == kLegendEntries)
            break;
        entries.push_back(
            {id, shown.contains(id), TNVOXSetup::ItemCaptionId(id), TNVOXSetup::FindLineColour(lines, id)});
    }
    return entries;
}

QList<int>& selectedIds(TNVOXSetup& setup, int graphMode)
{
    return graphMode == kComparisonGraphMode ? setup.SelC : setup.SelI;
}

int clampSelectedLine(int index, int count)
{
    // Only the top end is clamped: count 0 turns any index into -1, and a negative index passes
    // through unchanged.
    return index >= count ? count - 1 : index;
}

bool moveSelectedId(QList<int>& ids, int& index, int direction)
{
    // Any direction that is not negative, 0 included, moves the entry one place later.
    const int other = index + (direction < 0 ? -1 : 1);
    if (index < 0 || index >= ids.size() || other < 0 || other >= ids.size())
        return false;
    ids.swapItemsAt(index, other);
    index = other;
    return true;
}

} // namespace talvero
