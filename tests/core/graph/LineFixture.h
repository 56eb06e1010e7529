// Small pile fixtures for the graph line tests: samples given by depth in
// centimetres, one value and the status flags that are set.
#pragma once

#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/graph/DrawGraph.h"
#include "core/graph/DrawLine.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct SampleSpec {
    int depthCm = 0;
    int value = 0;
    std::vector<int> flags = {};
    int time = 0; // 0.1 s
};

inline std::unique_ptr<TPIn_Unit> makeSample(int itemId, const SampleSpec& s)
{
    auto unit = std::make_unique<TPIn_Unit>(s.time, s.depthCm * 10);
    // Derived line ids (703 to 705) have no field of their own in a sample.
    if (itemId != 300 && itemId >= 0)
        static_cast<void>(unit->SetItemValue(itemId, s.value));
    for (int flag : s.flags) {
        EXPECT_TRUE(unit->SetFlag(flag, 1));
    }
    return unit;
}

inline std::vector<std::unique_ptr<TPIn_Unit>> makeSamples(int itemId, const std::vector<SampleSpec>& specs)
{
    std::vector<std::unique_ptr<TPIn_Unit>> units;
    for (const SampleSpec& s : specs)
        units.push_back(makeSample(itemId, s));
    return units;
}

// Feeds the samples one by one as the live decoder does; true when any call
// reported a change.
inline bool appendAll(TDraw_Line& line, const std::vector<std::unique_ptr<TPIn_Unit>>& units)
{
    bool changed = false;
    for (std::size_t i = 0; i < units.size(); ++i)
        changed |= line.Append(*units[i], i == 0 ? nullptr : units[i - 1].get());
    return changed;
}

// "depth=value" for a valid point, "depth~value" for an invalid one.
inline std::string describe(const TDraw_Line& line)
{
    std::string text;
    for (const TLineData& p : line.mPoints) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(p.mDepth) + (p.mValid == 1 ? "=" : "~") + std::to_string(p.mValue);
    }
    return text;
}

inline TDraw_Line makeLine(int itemId, int specialValue, int specialIsData, int statusFilter,
                           int directionFilter)
{
    auto definition = std::make_shared<talvero::LineDefinition>();
    definition->SetSource(itemId, specialValue, static_cast<std::uint8_t>(specialIsData), statusFilter,
                          directionFilter);
    return TDraw_Line(definition);
}

// A line as a surface holds it before a pile: emptied by ClearDataLines.
inline TDraw_Line makeClearedLine(int itemId, int specialValue, int specialIsData, int statusFilter,
                                  int directionFilter)
{
    TDraw_Graph surface;
    surface.mLines.push_back(std::make_shared<TDraw_Line>(
        makeLine(itemId, specialValue, specialIsData, statusFilter, directionFilter)));
    surface.ClearDataLines();
    return *surface.mLines.front();
}

// A pile record holding the samples in order.
inline std::unique_ptr<TPIn_Data> makeRecord(int itemId, const std::vector<SampleSpec>& specs)
{
    auto record = std::make_unique<TPIn_Data>();
    for (const SampleSpec& s : specs) {
        record->AddUnit(s.time, s.depthCm * 10);
        TPIn_Unit* unit = record->GetLastUnit();
        // Derived line ids (703 to 705) have no field of their own in a sample.
        if (itemId != 300 && itemId >= 0)
            static_cast<void>(unit->SetItemValue(itemId, s.value));
        for (int flag : s.flags) {
            EXPECT_TRUE(unit->SetFlag(flag, 1));
        }
    }
    return record;
}
