/*
 * Checks the helpers used when a press-in record is opened: classifying the file format, building
 * the elapsed-time and machine-name texts, and rebuilding graph lines and estimates.
 * rebuildRecordLines fills a graph's lines from a record. refreshReadRecord fills the record's
 * time and water labels, rebuilds the main graph's lines and runs the PPT pass, which fills the
 * PPT graph, the soil histogram and a value list. Two tests hold the combined refresh to the
 * results of its steps run one after another, and side-by-side line building to lines built one at
 * a time.
 */
#include "core/app/PileLoad.h"

#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(PileLoad, FileKinds)
{
    struct Case {
        int mode;
        int version;
        PileFileKind kind;
    };
    // A -1 in either field gives NotPressIn. Version 0 is OldText for mode 0, but modes 10 and 11
    // read version 0 as Sectioned.
    const Case cases[] = {
        {-1, -1, PileFileKind::NotPressIn}, {11, -1, PileFileKind::NotPressIn},
        {-1, 0, PileFileKind::NotPressIn},  {0, 0, PileFileKind::OldText},
        {0, 1, PileFileKind::Sectioned},    {1, 3, PileFileKind::Sectioned},
        {2, 6, PileFileKind::Sectioned},    {10, 0, PileFileKind::Sectioned},
        {11, 0, PileFileKind::Sectioned},
    };
    for (const Case& c : cases) {
        PressInFormat format;
        format.dataMode = c.mode;
        format.formatVersion = c.version;
        EXPECT_EQ(pileFileKind(format), c.kind) << c.mode << "/" << c.version;
    }
}

TEST(PileLoad, ElapsedTimeLabel)
{
    // A null record and an empty one both show zero time.
    EXPECT_EQ(elapsedTimeText(nullptr), QStringLiteral("00:00:00"));
    TPIn_Data record;
    EXPECT_EQ(elapsedTimeText(&record), QStringLiteral("00:00:00"));
    // mLastTime counts tenths of a second: 7549 is 754.9 s, shown as 00:12:34 with the tenth
    // dropped. 350.7 litres show as 350, after two spaces.
    record.mLastTime = (12 * 60 + 34) * 10 + 9;
    record.mWaterTotal = 350.7;
    EXPECT_EQ(elapsedTimeText(&record), QStringLiteral("00:12:34  350L"));
    // Hours do not wrap at a day; less than a litre shows no water.
    record.mLastTime = 30 * 36000 + 5 * 600 + 70;
    record.mWaterTotal = 0.9;
    EXPECT_EQ(elapsedTimeText(&record), QStringLiteral("30:05:07"));
}

TEST(PileLoad, MachineNamesOfTheBindingQuestion)
{
    const QString unregistered = catalogueText(kLangEnglish, 6504);
    ASSERT_EQ(unregistered, QStringLiteral("<Unregistered>"));
    // An empty name and "0" both show the catalogue's unregistered text; "00" is kept as written.
    EXPECT_EQ(pilerNameText(QString(), kLangEnglish), unregistered);
    EXPECT_EQ(pilerNameText(QStringLiteral("0"), kLangEnglish), unregistered);
    EXPECT_EQ(pilerNameText(QStringLiteral("00"), kLangEnglish), QStringLiteral("00"));
    EXPECT_EQ(pilerNameText(QStringLiteral("SA75"), kLangEnglish), QStringLiteral("SA75"));

    // The question appends the current file's pair and then the selected file's, each name passed
    // through the same unregistered rule.
    const BindNames names{QStringLiteral("SA75"), QStringLiteral("0"), QString(), QStringLiteral("881")};
    EXPECT_EQ(bindQuestionText(kLangEnglish, names),
              catalogueText(kLangEnglish, 6503)
                  + QStringLiteral("\nCurrent file(SA75/<Unregistered>) Selected file(<Unregistered>/881)"));
}

TEST(PileLoad, RecordLinesAreBuiltOrTakenFromDescriptionRows)
{
    TNVOXSetup settings;
    settings.SetDefault(0);
    TDraw_Graph graph;
    for (int id : {300, 500, 601})
        graph.mLines.push_back(std::make_shared<TDraw_Line>(settings.NewLine(id)));
    // A preset point on item 601's line shows which lines the rebuild leaves alone.
    graph.mLines[2]->mPoints = {{1, 0, 77}};

    // Rows of a description file: one per centimetre, -1 where no value was drawn.
    TPIn_Data record;
    const int forces[] = {5, -1, 9, 4};
    for (int i = 0; i < 4; ++i) {
        record.AddUnit(i * 10, i * 10);
        ASSERT_TRUE(record.GetLastUnit()->SetItemValue(500, forces[i]));
    }
    // With true, each row's item value becomes one point indexed by row. The -1 row gets a leading
    // 0 instead of 1 and keeps -1 as its value.
    rebuildRecordLines(graph, record, true);
    const std::vector<TLineData> expected = {{1, 0, 5}, {0, 1, -1}, {1, 2, 9}, {1, 3, 4}};
    EXPECT_EQ(graph.mLines[1]->mPoints, expected);
    EXPECT_EQ(graph.mLines[1]->mLowerExtent, -1);
    EXPECT_EQ(graph.mLines[1]->mUpperExtent, 4);
    EXPECT_EQ(graph.mLines[0]->mPoints.size(), 4u);
    EXPECT_EQ(graph.mLines[2]->mPoints.size(), 1u) << "comparison lines keep their points";

    // Any other file's lines are built as the graph builds them.
    TDraw_Line built(settings.NewLine(500));
    built.Build(record);
    rebuildRecordLines(graph, record, false);
    EXPECT_EQ(graph.mLines[1]->mPoints, built.mPoints);
    EXPECT_EQ(graph.mLines[1]->mUpperExtent, built.mUpperExtent);
}

// A long record's lines are built side by side: each must be the line the
// graph builds alone, a line listed twice included.
TEST(PileLoad, LinesOfALongRecordAreTheLinesBuiltOneByOne)
{
    TNVOXSetup settings;
    settings.SetDefault(0);
    TDraw_Graph graph;
    for (const auto& definition : settings.LinesI)
        graph.mLines.push_back(std::make_shared<TDraw_Line>(definition));
    // The same line object is listed twice; building side by side must still give it the
    // lone-built points.
    graph.mLines.push_back(graph.mLines.front());
    ASSERT_GE(graph.mLines.size(), 5u);

    TPIn_Data record;
    // Depth steps back by 250 every 300 units, every 97th value of item 502 is -1, and flag 20 is
    // set on the first 200 of each 300, so the lines meet retreats, gaps and flag changes.
    for (int i = 0; i < 20000; ++i) {
        record.AddUnit(i * 2, i % 300 < 200 ? i : i - 250);
        TPIn_Unit& u = *record.GetLastUnit();
        ASSERT_TRUE(u.SetItemValue(500, (i * 7) % 300));
        ASSERT_TRUE(u.SetItemValue(502, i % 97 == 0 ? -1 : i % 50));
        ASSERT_TRUE(u.SetFlag(20, i % 300 < 200 ? 1 : 0));
    }
    rebuildRecordLines(graph, record, false);
    for (const auto& line : graph.mLines) {
        // A fresh line on the same shared definition, built alone, is the reference.
        TDraw_Line alone(line->SharedDef());
        alone.Build(record);
        EXPECT_EQ(line->mPoints, alone.mPoints) << line->ItemId();
        EXPECT_EQ(line->mLowerExtent, alone.mLowerExtent) << line->ItemId();
        EXPECT_EQ(line->mUpperExtent, alone.mUpperExtent) << line->ItemId();
        EXPECT_FALSE(line->mPoints.empty()) << line->ItemId();
    }
}

TEST(PileLoad, RefreshRebuildsLabelsLinesAndEstimates)
{
    TNVOXSetup settings;
    settings.SetDefault(0);
    TDraw_Graph main;
    TDraw_Graph ppt;
    main.mLines.push_back(std::make_shared<TDraw_Line>(settings.NewLine(500)));
    for (const auto& definition : settings.LinesPPT)
        ppt.mLines.push_back(std::make_shared<TDraw_Line>(definition));
    TPIn_Histogram soil;
    std::vector<double> pptValues;

    TPIn_Data record;
    // Thirty-one units with depth 0 to 3000 in steps of 100 and time 0 to 600 in steps of 20.
    for (int i = 0; i <= 30; ++i) {
        record.AddUnit(i * 20, i * 100);
        ASSERT_TRUE(record.GetLastUnit()->SetItemValue(500, 50 + i));
    }
    refreshReadRecord(record, false, 11, PptPassCause::FileOpened, settings, soil, main, ppt, pptValues);
    // Labels fall at depths 1000, 2000 and 3000. The unit at 1000 has time 200 tenths, shown as
    // 20.0 seconds.
    EXPECT_EQ(record.mTimeLabels.size(), 3u); // at 1, 2 and 3 m
    EXPECT_EQ(record.mTimeLabels[0].mText, QStringLiteral("00:00:20.0"));
    EXPECT_FALSE(record.mWaterLabels.empty());
    EXPECT_EQ(main.mLines[0]->mPoints.size(), 301u);
    ASSERT_FALSE(ppt.mLines.empty());
    EXPECT_FALSE(ppt.mLines[0]->mPoints.empty()) << "the PPT pass rebuilt its measured lines";
}

// A long record's refresh builds the lines while the estimations that do not
// read them run: it must give what the steps give one after another.
TEST(PileLoad, ALongRecordsRefreshGivesWhatItsStepsGiveInTurn)
{
    TNVOXSetup settings;
    settings.SetDefault(0);
    // Each call builds a fresh pair of graphs from the default definitions, so both runs start
    // from identical, empty lines.
    const auto graphs = [&settings] {
        std::pair<TDraw_Graph, TDraw_Graph> g;
        for (const auto& definition : settings.LinesI)
            g.first.mLines.push_back(std::make_shared<TDraw_Line>(definition));
        for (const auto& definition : settings.LinesPPT)
            g.second.mLines.push_back(std::make_shared<TDraw_Line>(definition));
        return g;
    };
    TPIn_Data record;
    // Depth retreats by 800 every 400 units, item 502 drops to 0 in bursts, and flag 20 or 19
    // alternates. This exercises the estimations as well as the lines.
    for (int i = 0; i < 8000; ++i) {
        record.AddUnit(i * 5, i % 400 < 300 ? i * 3 : i * 3 - 800);
        TPIn_Unit& u = *record.GetLastUnit();
        ASSERT_TRUE(u.SetItemValue(500, 100 + (i * 13) % 900));
        ASSERT_TRUE(u.SetItemValue(502, i % 50 < 5 ? 0 : 20 + i % 70));
        ASSERT_TRUE(u.SetItemValue(312, 150 + i % 60));
        for (int flag : {0, 1, i % 400 < 300 ? 20 : 19, 21})
            ASSERT_TRUE(u.SetFlag(flag, 1));
    }

    auto [main, ppt] = graphs();
    TPIn_Histogram soil;
    std::vector<double> values;
    refreshReadRecord(record, false, 11, PptPassCause::FileOpened, settings, soil, main, ppt, values);

    auto [mainInTurn, pptInTurn] = graphs();
    TPIn_Histogram soilInTurn;
    std::vector<double> valuesInTurn;
    // The reference runs the steps in turn: main lines first, then the full PPT pass that reads
    // them.
    rebuildRecordLines(mainInTurn, record, false);
    runFullPptPass(PptPassCause::FileOpened, record, settings, soilInTurn, mainInTurn, pptInTurn,
                   valuesInTurn);

    for (const auto& [one, other] : {std::pair{&main, &mainInTurn}, std::pair{&ppt, &pptInTurn}}) {
        ASSERT_EQ(one->mLines.size(), other->mLines.size());
        for (std::size_t k = 0; k < one->mLines.size(); ++k) {
            EXPECT_EQ(one->mLines[k]->mPoints, other->mLines[k]->mPoints) << one->mLines[k]->ItemId();
            EXPECT_EQ(one->mLines[k]->mAccumulatedTime, other->mLines[k]->mAccumulatedTime);
        }
    }
    EXPECT_FALSE(ppt.mLines[0]->mPoints.empty());
    std::size_t estimates = 0;
    // Estimates are compared by depth, value and current only.
    for (std::size_t b = 0; b < soil.blocks.size(); ++b) {
        const auto same = [](const HGUnitList& a, const HGUnitList& c) {
            return std::ranges::equal(a, c, [](const TPIn_HGUnit& x, const TPIn_HGUnit& y) {
                return x.depth == y.depth && x.value == y.value && x.current == y.current;
            });
        };
        EXPECT_TRUE(same(soil.blocks[b].first, soilInTurn.blocks[b].first)) << b;
        EXPECT_TRUE(same(soil.blocks[b].second, soilInTurn.blocks[b].second)) << b;
        EXPECT_TRUE(same(soil.blocks[b].third, soilInTurn.blocks[b].third)) << b;
        estimates += soil.blocks[b].second.size();
    }
    // Guards against a match in which both runs wrote no estimates at all.
    EXPECT_GT(estimates, 0u) << "the estimations wrote results";
    EXPECT_EQ(values, valuesInTurn);
}
