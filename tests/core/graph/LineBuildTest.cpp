#include "LineFixture.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

TDraw_Line built(TDraw_Line line, int itemId, const std::vector<SampleSpec>& specs)
{
    line.Build(*makeRecord(itemId, specs));
    return line;
}

std::string range(int from, int to, int value)
{
    std::string text;
    for (int d = from; d <= to; ++d) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(d) + '=' + std::to_string(value);
    }
    return text;
}

} // namespace

TEST(LineBuild, FirstSampleFillsEveryCentimetreFromZero)
{
    const TDraw_Line deep = built(makeLine(319, 0, 1, -1, 1), 319, {{250, 42}});
    ASSERT_EQ(deep.mPoints.size(), 251u);
    EXPECT_EQ(describe(deep), range(0, 250, 42));
    EXPECT_EQ(deep.mLowerExtent, -1);
    EXPECT_EQ(deep.mUpperExtent, 251);

    // Above the zero level the points still ascend; the step up fails a
    // downward direction filter.
    EXPECT_EQ(describe(built(makeLine(319, 0, 1, -1, 0), 319, {{-3, 7}})), "-3=7 -2=7 -1=7 0=7");
    EXPECT_EQ(describe(built(makeLine(319, 0, 1, -1, 1), 319, {{-3, 7}})), "-3~7 -2~7 -1~7 0~7");
    const TDraw_Line shallow = built(makeLine(319, 0, 1, -1, 0), 319, {{-30, 7}});
    EXPECT_EQ(shallow.mPoints.front().mDepth, -30);
    EXPECT_EQ(shallow.mPoints.back().mDepth, 0);
    EXPECT_EQ(shallow.mLowerExtent, -31);
    EXPECT_EQ(shallow.mUpperExtent, 1);
}

TEST(LineBuild, EmptyRecordGivesEmptyLine)
{
    TDraw_Line line = makeLine(500, 0, 1, -1, 1);
    line.mPoints = {{1, 0, 3}};
    line.Build(TPIn_Data());
    EXPECT_TRUE(line.mPoints.empty());
    EXPECT_EQ(line.mLowerExtent, -1);
    EXPECT_EQ(line.mUpperExtent, 0);
}

TEST(LineBuild, EachCentimetreTakesTheSampleThatFirstReachedIt)
{
    EXPECT_EQ(describe(built(makeLine(319, 0, 1, -1, 0), 319, {{2, 10}, {5, 20}, {3, 30}, {7, 40}})),
              "0=10 1=10 2=10 3=20 4=20 5=20 6=40 7=40");
}

TEST(LineBuild, SecondSampleAtTheSameDepthOnlyUpdates)
{
    struct Case {
        const char* name;
        int itemId, specialIsData, directionFilter;
        std::vector<SampleSpec> samples;
        const char* expected;
    };
    const std::vector<Case> cases = {
        // Not a force line: a step of 0 passes the direction test and fills the gap.
        {"water", 319, 0, 1, {{2, 0}, {2, 8}}, "0~0 1~0 2=8"},
        // A force line standing still fails it: the gap takes the value but stays a gap.
        {"force", 500, 0, 1, {{2, 0, {20}}, {2, 8, {20}}}, "0~0 1~0 2~8"},
        // A valid point of a line that is not a force line is never overwritten.
        {"valid", 319, 1, 1, {{2, 5}, {2, 8}}, "0=5 1=5 2=5"},
        // A valid force point takes a larger force only.
        {"larger force", 500, 1, 0, {{2, 5, {20}}, {2, 8, {20}}, {2, 6, {20}}}, "0=5 1=5 2=8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(built(makeLine(c.itemId, 0, c.specialIsData, -1, c.directionFilter), c.itemId,
                                 c.samples)),
                  c.expected)
            << c.name;
}

TEST(LineBuild, SpecialValueIsDataOrAGap)
{
    const std::vector<SampleSpec> samples = {{2, 0}, {4, 6}, {1, 0}, {3, 9}};
    EXPECT_EQ(describe(built(makeLine(319, 0, 1, -1, 0), 319, samples)), "0=0 1=0 2=0 3=6 4=6");
    // As a gap, zero readings are filled by the next sample that passes over them.
    EXPECT_EQ(describe(built(makeLine(319, 0, 0, -1, 0), 319, samples)), "0~0 1=9 2=6 3=6 4=6");
    // Another special value.
    // Another special value: the gaps it leaves take the next readings passing over them.
    const TDraw_Line six = built(makeLine(319, 6, 0, -1, 0), 319, {{2, 0}, {4, 6}});
    EXPECT_EQ(describe(six), "0=0 1=0 2=0 3~6 4~6");
    EXPECT_EQ(describe(built(makeLine(319, 6, 0, -1, 0), 319, samples)), "0=0 1=0 2=0 3=0 4=0");
}

TEST(LineBuild, ForceLineReDrivenKeepsLargestForceAndChuckStartCountsZero)
{
    const TDraw_Line line = built(makeLine(500, 0, 1, -1, 1), 500,
                                  {
                                      {0, 0, {20}},
                                      {100, 50, {20}},
                                      {110, 70, {20}},
                                      {120, 60, {20}},
                                      {90, 500, {19}}, // pulled up: filtered out
                                      {122, 55, {20}}, // chuck down again: this sample reads 0
                                      {90, 0, {19, 20}},
                                      {120, 65, {20}}, // re-driven: keeps the larger of old and new
                                  });
    ASSERT_EQ(line.mPoints.size(), 123u);
    struct Case {
        int depth, force;
    };
    for (const Case& c : std::vector<Case>{{0, 50},
                                           {50, 50},
                                           {89, 50},
                                           {90, 65},
                                           {99, 65},
                                           {100, 70},
                                           {101, 70},
                                           {110, 70},
                                           {111, 65},
                                           {120, 65},
                                           {121, 0},
                                           {122, 0}})
        EXPECT_EQ(line.ValueAt(c.depth, 0, -1), c.force) << "depth " << c.depth;
}

TEST(LineBuild, StatusFilterOpensUpdatesAgainstTheDirection)
{
    const std::vector<SampleSpec> samples = {{5, 50, {19, 20}}, {10, 60, {19, 20}}, {7, 90, {16, 19, 20}}};
    EXPECT_EQ(describe(built(makeLine(500, 0, 1, -1, 1), 500, samples)),
              "0=50 1=50 2=50 3=50 4=50 5=60 6=60 7=60 8=60 9=60 10=60");
    EXPECT_EQ(describe(built(makeLine(500, 0, 1, 16, 1), 500, samples)),
              "0=50 1=50 2=50 3=50 4=50 5=60 6=60 7=90 8=90 9=90 10=90");
}

TEST(LineBuild, DisplayFactorAppliesToStrokeSettings)
{
    EXPECT_EQ(describe(built(makeLine(402, 0, 1, -1, 0), 402, {{1, 15}, {2, 29}, {3, -15}})),
              "0=1 1=1 2=2 3=-1");
}

// The live path must give the pile the same line as rebuilding it from the
// record afterwards.
TEST(LineBuild, LiveAppendGivesTheSameLineAsAFullBuild)
{
    struct Case {
        const char* name;
        int itemId, specialValue, specialIsData, statusFilter, directionFilter;
        std::vector<SampleSpec> samples;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"press-in force",
         500,
         0,
         0,
         -1,
         1,
         {{0, 0},
          {4, 50, {20}}, // chuck starts down: reads 0
          {8, 80, {20}},
          {6, 30, {19}},   // pulled up
          {10, 120, {20}}, // starts down again: reads 0
          {12, 100, {20}},
          {-3, 20, {19, 20}},
          {2, 60, {20}}},
         "-3=60 -2=60 -1=60 0=60 1=60 2=60 3=0 4=80 5=80 6=80 7=80 8=80 9=0 10=100 11=100 "
         "12=100"},
        {"pulled above zero at once",
         319,
         0,
         1,
         -1,
         0,
         {{2, 1}, {-2, 2}, {1, 3}, {3, 4}},
         "-2=2 -1=2 0=1 1=1 2=1 3=4"},
        {"stroke with gaps",
         402,
         0,
         0,
         16,
         1,
         {{3, 25}, {6, 0}, {4, 40, {16}}, {9, 75}, {9, 95}, {12, 0}, {11, 50, {16}}},
         "0=2 1=2 2=2 3=2 4=7 5=7 6=7 7=7 8=7 9=7 10~0 11~5 12~5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = makeRecord(c.itemId, c.samples);
        TDraw_Line full =
            makeLine(c.itemId, c.specialValue, c.specialIsData, c.statusFilter, c.directionFilter);
        full.Build(*record);
        TDraw_Line live =
            makeClearedLine(c.itemId, c.specialValue, c.specialIsData, c.statusFilter, c.directionFilter);
        appendAll(live, record->mUnits);
        EXPECT_EQ(describe(full), c.expected);
        EXPECT_EQ(describe(live), c.expected);
        EXPECT_EQ(live.mLowerExtent, full.mLowerExtent);
        EXPECT_EQ(live.mUpperExtent, full.mUpperExtent);
    }
}

TEST(LineBuild, LiveAppendAfterAFullBuildContinuesTheLine)
{
    auto record = makeRecord(319, {{3, 1}, {6, 2}, {4, 3}});
    TDraw_Line line = makeLine(319, 0, 1, -1, 0);
    line.Build(*record);
    auto more = makeSamples(319, {{9, 4}});
    EXPECT_TRUE(line.Append(*more[0], record->GetLastUnit()));
    EXPECT_EQ(describe(line), "0=1 1=1 2=1 3=1 4=2 5=2 6=2 7=4 8=4 9=4");
}

TEST(LineBuildElapsed, PressInTimeSkipsDepthsDrivenWithoutTheCondition)
{
    TDraw_Line line = makeLine(703, 0, 1, -1, 0);
    line.BuildElapsed(*makeRecord(703, {
                                           {0, 0, {0, 1, 20}, 0},
                                           {10, 0, {0, 1, 20}, 50},
                                           {15, 0, {0, 1}, 80},      // chuck stopped: 11 to 15 get no points
                                           {20, 0, {0, 1, 20}, 120}, // the interval before it is not counted
                                           {25, 0, {0, 1, 19}, 130},
                                       }));
    // Each walk after the gap starts again at its first depth, so 15 and 20
    // appear once more at the start of their walks.
    EXPECT_EQ(describe(line),
              range(0, 0, 0) + " " + range(1, 10, 50) + " " + range(15, 20, 80) + " " + range(20, 25, 90));
    EXPECT_EQ(line.mAccumulatedTime, 90);
}

TEST(LineBuildElapsed, RotationTimeNeedsTheRotationFlagAndTheDirectionOfTheSampleBefore)
{
    const std::vector<SampleSpec> auger = {
        {5, 0, {21}, 0},    {10, 0, {21}, 40}, {8, 0, {21}, 60}, // pulled up: the direction test fails
        {12, 0, {21}, 100},                                      // so this sample does not count
        {14, 0, {21}, 130},
    };
    TDraw_Line line = makeLine(704, 0, 1, -1, 1);
    line.BuildElapsed(*makeRecord(704, auger));
    EXPECT_EQ(describe(line), range(0, 5, 0) + " " + range(6, 10, 40) + " " + range(12, 14, 100));
    EXPECT_EQ(line.mAccumulatedTime, 100);

    // The chuck line counts the chuck rotation flag only; a rebuild leaves no
    // total of an earlier pile behind.
    TDraw_Line chuck = makeLine(705, 0, 1, -1, 1);
    chuck.mAccumulatedTime = 77;
    chuck.BuildElapsed(*makeRecord(705, auger));
    EXPECT_TRUE(chuck.mPoints.empty());
    EXPECT_EQ(chuck.mAccumulatedTime, 0);

    std::vector<SampleSpec> chuckTurning = auger;
    for (SampleSpec& s : chuckTurning)
        s.flags = {23};
    chuck.BuildElapsed(*makeRecord(705, chuckTurning));
    EXPECT_EQ(describe(chuck), describe(line));
    EXPECT_EQ(chuck.mAccumulatedTime, 100);
}

// Lines built together, in groups on several threads, are the lines built one
// by one: full and accumulated-time lines, a pile that goes above its start
// and back, a gap in the samples, and lines that still hold an earlier pile.
TEST(LineBuildTogether, GroupsOnThreadsGiveTheLinesBuiltOneByOne)
{
    auto record = std::make_unique<TPIn_Data>();
    for (int i = 0; i < 900; ++i) {
        const int depthMm = i < 100 ? -3 * i : (i % 120 < 90 ? 4 * i - 700 : 4 * i - 1100);
        record->AddUnit(i * 3, depthMm);
        TPIn_Unit* unit = record->GetLastUnit();
        ASSERT_TRUE(unit->SetItemValue(500, (i * 37) % 400));
        ASSERT_TRUE(unit->SetItemValue(502, i % 29 == 0 ? -1 : i % 70));
        ASSERT_TRUE(unit->SetItemValue(403, i % 123));
        for (int flag : {0, 1, i % 120 < 90 ? 20 : 19, 21, i % 3 == 0 ? 23 : 22})
            ASSERT_TRUE(unit->SetFlag(flag, 1));
        if (i == 450)
            record->mUnits.push_back(nullptr);
    }

    struct Source {
        int itemId, specialValue, specialIsData, statusFilter, directionFilter;
    };
    const std::vector<Source> full = {
        {500, -1, 0, -1, 1}, {502, -1, 0, -1, 0}, {502, -1, 1, 20, -1}, {403, 0, 0, -1, 1},
        {600, 0, 0, -1, 1},  {701, -1, 0, 21, 0}, {300, -1, 0, -1, 0},
    };
    const std::vector<Source> elapsed = {{703, 0, 1, -1, 0}, {704, 0, 1, -1, 1}, {705, 0, 1, -1, 1}};
    for (const unsigned threads : {1U, 3U, 16U}) {
        std::vector<TDraw_Line> together;
        std::vector<TDraw_Line> alone;
        for (const std::vector<Source>* sources : {&full, &elapsed}) {
            for (const Source& s : *sources) {
                together.push_back(
                    makeLine(s.itemId, s.specialValue, s.specialIsData, s.statusFilter, s.directionFilter));
                together.back().mPoints.assign(5, TLineData{1, 70, 9});
                together.back().mAccumulatedTime = 55;
                alone.push_back(together.back());
            }
        }
        std::vector<TDraw_Line*> fullLines;
        std::vector<TDraw_Line*> elapsedLines;
        for (std::size_t k = 0; k < together.size(); ++k)
            (k < full.size() ? fullLines : elapsedLines).push_back(&together[k]);
        TDraw_Line::BuildTogether(fullLines, elapsedLines, *record, threads);

        for (std::size_t k = 0; k < alone.size(); ++k) {
            if (k < full.size())
                alone[k].Build(*record);
            else
                alone[k].BuildElapsed(*record);
            SCOPED_TRACE(testing::Message() << "threads " << threads << ", line " << alone[k].ItemId());
            EXPECT_EQ(together[k].mPoints, alone[k].mPoints);
            EXPECT_EQ(together[k].mLowerExtent, alone[k].mLowerExtent);
            EXPECT_EQ(together[k].mUpperExtent, alone[k].mUpperExtent);
            EXPECT_EQ(together[k].mAccumulatedTime, alone[k].mAccumulatedTime);
        }
        // Every centimetre from the shallowest to the deepest sample has its
        // point, in order, and nothing of the earlier pile is left.
        const std::vector<TLineData>& force = together[0].mPoints;
        ASSERT_FALSE(force.empty());
        EXPECT_EQ(force.front().mDepth, -70);
        for (std::size_t k = 1; k < force.size(); ++k)
            ASSERT_EQ(force[k].mDepth, force[k - 1].mDepth + 1) << k;
        EXPECT_EQ(together[0].mLowerExtent, -71);
        EXPECT_EQ(together[0].mUpperExtent, force.back().mDepth + 1);
    }
}
