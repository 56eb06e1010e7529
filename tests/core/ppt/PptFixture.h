// Small piles and surfaces for the ground estimation tests: samples given by
// time, depth and the few items an estimation reads; the two drawing surfaces
// made from the settings' line lists as the main window makes them.
#pragma once

#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/graph/DrawGraph.h"
#include "core/graph/DrawLine.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

// One sample: item values by id and the status flags that are set.
struct Sample {
    int time = 0;  // 0.1 s
    int depth = 0; // mm
    std::vector<std::pair<int, int>> items = {};
    std::vector<int> flags = {};
};

inline std::unique_ptr<TPIn_Unit> makeUnit(const Sample& s)
{
    auto unit = std::make_unique<TPIn_Unit>(s.time, s.depth);
    for (auto [id, value] : s.items) {
        EXPECT_TRUE(unit->SetItemValue(id, value)) << id;
    }
    for (int flag : s.flags) {
        EXPECT_TRUE(unit->SetFlag(flag, 1)) << flag;
    }
    return unit;
}

inline void fillRecord(TPIn_Data& record, std::initializer_list<Sample> samples)
{
    for (const Sample& s : samples)
        record.mUnits.push_back(makeUnit(s));
}

inline std::unique_ptr<TDraw_Graph> surfaceOf(const talvero::LineList& lines)
{
    auto surface = std::make_unique<TDraw_Graph>();
    for (const auto& def : lines)
        surface->mLines.push_back(std::make_shared<TDraw_Line>(def));
    return surface;
}

// Settings with their defaults, the main surface (item then comparison
// lines), the PPT surface and an empty soil column.
struct PptWorld {
    TNVOXSetup settings;
    std::unique_ptr<TDraw_Graph> main;
    std::unique_ptr<TDraw_Graph> ppt;
    TPIn_Histogram soil;
    std::vector<double> works; // the graph window's step-work list

    PptWorld()
    {
        settings.SetDefault(0);
        main = surfaceOf(settings.LinesI + settings.LinesC);
        ppt = surfaceOf(settings.LinesPPT);
    }

    TDraw_Line& pptLine(int itemId)
    {
        for (const auto& line : ppt->mLines) {
            if (line->ItemId() == itemId)
                return *line;
        }
        ADD_FAILURE() << "no PPT line " << itemId;
        return *ppt->mLines.front();
    }

    TDraw_Line& mainLine(int itemId)
    {
        for (const auto& line : main->mLines) {
            if (line->ItemId() == itemId)
                return *line;
        }
        ADD_FAILURE() << "no main line " << itemId;
        return *main->mLines.front();
    }
};

// (depth, value) of every entry of a soil-column list.
inline std::vector<std::pair<int, int>> entriesOf(const talvero::HGUnitList& list)
{
    std::vector<std::pair<int, int>> out;
    for (const TPIn_HGUnit& u : list)
        out.emplace_back(u.depth, u.value);
    return out;
}

inline void PrintTo(const TLineData& p, std::ostream* os)
{
    *os << "{" << int(p.mValid) << ", " << p.mDepth << ", " << p.mValue << "}";
}

inline TPIn_HGUnit entryAt(int depth, int value)
{
    TPIn_HGUnit u;
    u.depth = depth;
    u.value = value;
    return u;
}
