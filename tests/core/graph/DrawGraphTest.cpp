/*
 * Checks how TDraw_Graph holds its lines. ClearDataLines empties the points, extents and
 * accumulated time of lines whose item id lies below 600 or from 700 to 713, and leaves every
 * other line as it was. Lines are held by shared_ptr, so surfaces that copy the list act on the
 * same line objects. Lines made from one settings record share its LineDefinition objects while
 * each keeps its own points.
 */
#include "core/graph/DrawGraph.h"

#include "core/data/PInData.h"
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(DrawGraph, ClearDataLinesEmptiesCurrentPileLinesOnly)
{
    // The ids sit on both sides of each boundary of the cleared ranges: 599 and 600, 699 and 700,
    // 713 and 714.
    const std::vector<int> ids = {-1, 300, 500, 599, 600, 602, 633, 699, 700, 705, 713, 714};
    TDraw_Graph surface;
    for (int id : ids) {
        auto definition = std::make_shared<LineDefinition>();
        definition->SetSource(id, 0, 1, -1, 1);
        auto line = std::make_shared<TDraw_Line>(definition);
        // Each point is given as valid flag, depth and value.
        line->mPoints = {{1, 0, 10}, {1, 1, 20}};
        line->mLowerExtent = -1;
        line->mUpperExtent = 2;
        line->mAccumulatedTime = 55;
        surface.mLines.push_back(line);
    }
    // A null entry at the end, which ClearDataLines has to pass over; the checks below read only
    // the entries before it.
    surface.mLines.push_back(nullptr);

    surface.ClearDataLines();

    for (std::size_t i = 0; i < ids.size(); ++i) {
        const TDraw_Line& line = *surface.mLines[i];
        const bool data = ids[i] < 600 || (ids[i] >= 700 && ids[i] <= 713);
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(line.mPoints.size(), data ? 0u : 2u);
        EXPECT_EQ(line.mLowerExtent, data ? 0 : -1);
        EXPECT_EQ(line.mUpperExtent, data ? 0 : 2);
        EXPECT_EQ(line.mAccumulatedTime, data ? 0 : 55);
    }
}

TEST(DrawGraph, SurfacesSharingLineObjectsSeeTheSameClear)
{
    // A print preview's surface holds the graph window's line objects; either
    // surface may be destroyed first.
    auto owner = std::make_unique<TDraw_Graph>();
    auto definition = std::make_shared<LineDefinition>();
    definition->SetSource(700, 0, 1, -1, 1);
    auto line = std::make_shared<TDraw_Line>(definition);
    line->mPoints = {{1, 0, 10}};
    owner->mLines.push_back(line);
    // Dropping the test's own reference leaves the surfaces as the only owners.
    line.reset();

    TDraw_Graph preview;
    // Copying the vector copies the pointers, so both surfaces hold the same line object.
    preview.mLines = owner->mLines;
    owner->ClearDataLines();
    EXPECT_TRUE(preview.mLines.front()->mPoints.empty());

    // The preview's pointer keeps the line alive after its first owner is destroyed.
    owner.reset();
    preview.mLines.front()->mPoints.push_back({1, 3, 4});
    EXPECT_EQ(preview.mLines.front()->ValueAt(3, 0, 0), 4);
}

TEST(DrawGraph, SurfacesMadeFromOneSettingsRecordKeepTheirOwnPoints)
{
    // The graph window and a print preview draw the record's definitions,
    // each with its own pile: rebuilding one never changes the other, while a
    // colour edit in the settings reaches both.
    TNVOXSetup settings;
    settings.SetDefault(0);
    TDraw_Graph live;
    TDraw_Graph preview;
    for (const auto& definition : settings.LinesI) {
        live.mLines.push_back(std::make_shared<TDraw_Line>(definition));
        preview.mLines.push_back(std::make_shared<TDraw_Line>(definition));
    }
    // The assert treats an index at or past the end as meaning item 500 is not among the default
    // lines.
    const int force = TNVOXSetup::IndexOfLine(settings.LinesI, 500);
    ASSERT_LT(force, settings.LinesI.size());

    TPIn_Data pile;
    for (int depthMm : {0, 10, 20}) {
        pile.AddUnit(depthMm, depthMm);
        EXPECT_TRUE(pile.GetLastUnit()->SetItemValue(500, 40));
    }
    live.mLines[force]->Build(pile);
    const std::vector<TLineData> livePoints = live.mLines[force]->mPoints;
    ASSERT_FALSE(livePoints.empty());

    TPIn_Data other;
    other.AddUnit(0, 500);
    EXPECT_TRUE(other.GetLastUnit()->SetItemValue(500, 99));
    // Building and then clearing the preview's line must leave the live line's points untouched.
    preview.mLines[force]->Build(other);
    preview.ClearDataLines();
    EXPECT_EQ(live.mLines[force]->mPoints, livePoints);

    // Both lines read the record's definition object through Def, so one edit there reaches each
    // of them.
    settings.LinesI[force]->mColour = 0x123456;
    EXPECT_EQ(live.mLines[force]->Def().mColour, 0x123456);
    EXPECT_EQ(preview.mLines[force]->Def().mColour, 0x123456);
}
