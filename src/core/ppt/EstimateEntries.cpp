#include "core/ppt/EstimateEntries.h"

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
    list.back().current = 1;
    entries.clear();
}
