#include "core/graph/DrawGraph.h"

#include <gtest/gtest.h>

TEST(DrawGraph, ClearDataLinesEmptiesCurrentPileLinesOnly)
{
    const std::vector<int> ids = {-1, 300, 500, 599, 600, 602, 633, 699, 700, 705, 713, 714};
    TDraw_Graph surface;
    for (int id : ids) {
        auto line = std::make_shared<TDraw_Line>();
        line->SetSource(id, 0, 1, -1, 1);
        line->mPoints = {{1, 0, 10}, {1, 1, 20}};
        line->mLowerExtent = -1;
        line->mUpperExtent = 2;
        line->mAccumulatedTime = 55;
        surface.mLines.push_back(line);
    }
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
    auto line = std::make_shared<TDraw_Line>();
    line->SetSource(700, 0, 1, -1, 1);
    line->mPoints = {{1, 0, 10}};
    owner->mLines.push_back(line);
    line.reset();

    TDraw_Graph preview;
    preview.mLines = owner->mLines;
    owner->ClearDataLines();
    EXPECT_TRUE(preview.mLines.front()->mPoints.empty());

    owner.reset();
    preview.mLines.front()->mPoints.push_back({1, 3, 4});
    EXPECT_EQ(preview.mLines.front()->ValueAt(3, 0, 0), 4);
}
