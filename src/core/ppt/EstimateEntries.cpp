/*
 * Builds estimate entries for the soil column's blocks. estimateEntry takes the single entry that
 * one AddHGUnit call leaves in an empty list. assignEstimate rebuilds that entry in place from a
 * shared blank. appendEntries moves a batch onto a list and sets the flags as if each entry had
 * been added one at a time.
 */
#include "core/ppt/EstimateEntries.h"

#include "core/platform/Numbers.h"

#include <utility>

using namespace talvero;

TPIn_HGUnit talvero::estimateEntry(double depthCm, double value)
{
    HGUnitList one;
    TPIn_Histogram::AddHGUnit(one, depthCm, value, 0, 0, 0, QString(), false);
    TPIn_HGUnit entry = std::move(one.front());
    entry.current = 0;
    return entry;
}

void talvero::assignEstimate(TPIn_HGUnit& entry, double depthCm, double value)
{
    // Shared, so that assigning its texts allocates nothing.
    static const TPIn_HGUnit kBlank = estimateEntry(0.0, 0.0);
    entry.marked = 0;
    entry.current = 0;
    // The depth and value as AddHGUnit stores them unscaled.
    entry.depth = truncToInt((depthCm + 0.005) * 100.0);
    entry.value = truncToInt(value);
    entry.admixtureId = kBlank.admixtureId;
    entry.qualityId = kBlank.qualityId;
    entry.baseId = kBlank.baseId;
    // Assigning is skipped when the entry already shares the blank's data.
    if (!entry.descriptionLines.isSharedWith(kBlank.descriptionLines))
        entry.descriptionLines = kBlank.descriptionLines;
    if (!entry.commentLines.isEmpty())
        entry.commentLines.clear();
}

void talvero::appendEntries(HGUnitList& list, std::vector<TPIn_HGUnit>&& entries)
{
    if (entries.empty())
        return;
    for (TPIn_HGUnit& unit : list) {
        unit.marked = 0;
        unit.current = 0;
    }
    list.reserve(list.size() + entries.size());
    for (TPIn_HGUnit& entry : entries) {
        entry.marked = 0;
        entry.current = 0;
        list.push_back(std::move(entry));
    }
    // The list cannot be empty here, because entries was not.
    list.back().current = 1;
    entries.clear();
}
