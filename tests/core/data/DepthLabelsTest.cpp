#include "core/data/DepthLabels.h"
#include "core/data/PInData.h"

#include <gtest/gtest.h>
#include <vector>

using namespace talvero;

namespace {

// A sample at a depth in millimetres with a time in tenths and a water total.
void add(TPIn_Data& d, int time, int depthMm, double water = 0.0)
{
    d.AddUnit(time, depthMm);
    d.GetLastUnit()->mCur.mWaterTotal = water;
    d.mWaterTotal = water;
}

struct Label {
    int depth;
    int value;
    const char* text;
    int flag;
};

void expectLabels(const std::vector<TGraphString>& list, std::initializer_list<Label> expected)
{
    ASSERT_EQ(list.size(), expected.size());
    std::size_t i = 0;
    for (const Label& e : expected) {
        EXPECT_EQ(list[i].mDepth, e.depth) << i;
        EXPECT_EQ(list[i].mValue, e.value) << i;
        EXPECT_EQ(list[i].mText, QString::fromUtf8(e.text)) << i;
        EXPECT_EQ(list[i].mFlag, e.flag) << i;
        ++i;
    }
}

} // namespace

TEST(DepthLabels, Texts)
{
    EXPECT_EQ(timeLabelText(754), QStringLiteral("00:01:15.4"));
    EXPECT_EQ(timeLabelText(0), QStringLiteral("00:00:00.0"));
    EXPECT_EQ(timeLabelText(600), QStringLiteral("00:01:00.0"));
    // Hours do not wrap; seconds keep their tenth.
    EXPECT_EQ(timeLabelText(36000 * 27 + 600 * 5 + 95), QStringLiteral("27:05:09.5"));
    EXPECT_EQ(waterLabelText(12), QStringLiteral("12 L"));
    EXPECT_EQ(waterLabelText(0), QStringLiteral("0 L"));
}

TEST(DepthLabels, RebuildLabelsEachMetreAndEndsWithTheProvisionalLabel)
{
    TPIn_Data d;
    add(d, 300, 500, 4.0);
    add(d, 600, 1000, 10.9);
    add(d, 1500, 2000, 25.5);
    d.mLastTime = 1500;
    d.BuildDepthLabels(d.mTimeLabels, 0);
    d.BuildDepthLabels(d.mWaterLabels, 1);
    // The last sample's time took the last mark: no provisional time label.
    expectLabels(d.mTimeLabels, {{100, 600, "00:01:00.0", 0}, {200, 900, "00:01:30.0", 0}});
    EXPECT_EQ(d.mTimeLabelState.mDepth, 300);
    EXPECT_EQ(d.mTimeLabelState.mValue, 1500);
    // Water: whole litres per metre, and what is left after the last mark.
    expectLabels(d.mWaterLabels, {{100, 10, "10 L", 0}, {200, 15, "15 L", 0}, {-1, 0, "0.5 L", 1}});
    EXPECT_EQ(d.mWaterLabelState.mValue, 25);

    // Time spent after the last mark shows as the provisional label.
    d.mLastTime = 1754;
    d.BuildDepthLabels(d.mTimeLabels, 0);
    expectLabels(d.mTimeLabels,
                 {{100, 600, "00:01:00.0", 0}, {200, 900, "00:01:30.0", 0}, {-1, 254, "00:00:25.4", 1}});
}

TEST(DepthLabels, RebuildCornerCases)
{
    // A jump from 0.9 m to 3.2 m gives one label and moves the mark one metre.
    TPIn_Data jump;
    add(jump, 100, 900);
    add(jump, 700, 3200);
    jump.mLastTime = 700;
    jump.BuildDepthLabels(jump.mTimeLabels, 0);
    expectLabels(jump.mTimeLabels, {{320, 700, "00:01:10.0", 0}});
    EXPECT_EQ(jump.mTimeLabelState.mDepth, 200);

    // Water that does not grow: 0 L at each metre; samples without a water
    // reading (-1) do not take a mark.
    TPIn_Data dry;
    add(dry, 10, 1000, 7.0);
    add(dry, 20, 2000, -1.0);
    add(dry, 30, 2100, 7.0);
    dry.mWaterTotal = 7.0;
    dry.mLastTime = 30;
    dry.BuildDepthLabels(dry.mWaterLabels, 1);
    // No time labels were built, so the time state still lies behind the
    // last time and the rebuild ends with a provisional water label too.
    expectLabels(dry.mWaterLabels, {{100, 7, "7 L", 0}, {210, 0, "0 L", 0}, {-1, 0, "0 L", 1}});

    // A start depth of -2.5 m puts the first mark at -1 m (graph depth).
    TPIn_Data offset;
    offset.mStartDepth = -250;
    add(offset, 50, 1400);
    add(offset, 80, 1600);
    add(offset, 120, 2500);
    offset.BuildDepthLabels(offset.mTimeLabels, 0);
    expectLabels(offset.mTimeLabels, {{-90, 80, "00:00:08.0", 0}, {0, 40, "00:00:04.0", 0}});

    // An empty record has no labels.
    TPIn_Data empty;
    empty.mTimeLabels.push_back(TGraphString());
    empty.BuildDepthLabels(empty.mTimeLabels, 0);
    EXPECT_TRUE(empty.mTimeLabels.empty());
    EXPECT_EQ(empty.UpdateDepthLabels(empty.mTimeLabels, 0), 0);
}

TEST(DepthLabels, LiveUpdatesKeepOneProvisionalLabelAndFixOneAtEachMetre)
{
    TPIn_Data d;
    std::vector<int> results;
    const struct {
        int time;
        int depthMm;
        double water;
    } samples[] = {{100, 300, 1.0}, {200, 700, 2.5}, {400, 1000, 4.0}, {450, 1400, 5.9}, {900, 2050, 9.0}};
    for (const auto& s : samples) {
        add(d, s.time, s.depthMm, s.water);
        results.push_back(d.UpdateDepthLabels(d.mTimeLabels, 0));
        results.push_back(d.UpdateDepthLabels(d.mWaterLabels, 1));
        int provisional = 0;
        for (const auto* list : {&d.mTimeLabels, &d.mWaterLabels}) {
            for (const TGraphString& l : *list)
                provisional += l.mFlag;
        }
        EXPECT_LE(provisional, 2) << "never two provisional labels in a list";
    }
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 1, 1, 0, 0, 1, 1}));
    expectLabels(d.mTimeLabels, {{100, 400, "00:00:40.0", 0}, {205, 500, "00:00:50.0", 0}});
    expectLabels(d.mWaterLabels, {{100, 4, "4 L", 0}, {205, 5, "5 L", 0}});

    // Below the next mark the provisional label is replaced, not added.
    add(d, 1000, 2100, 9.8);
    EXPECT_EQ(d.UpdateDepthLabels(d.mTimeLabels, 0), 0);
    EXPECT_EQ(d.UpdateDepthLabels(d.mWaterLabels, 1), 0);
    add(d, 1100, 2150, 10.5);
    EXPECT_EQ(d.UpdateDepthLabels(d.mTimeLabels, 0), 0);
    EXPECT_EQ(d.UpdateDepthLabels(d.mWaterLabels, 1), 0);
    expectLabels(d.mTimeLabels,
                 {{100, 400, "00:00:40.0", 0}, {205, 500, "00:00:50.0", 0}, {-1, 200, "00:00:20.0", 1}});
    expectLabels(d.mWaterLabels, {{100, 4, "4 L", 0}, {205, 5, "5 L", 0}, {-1, 1, "1 L", 1}});
}

TEST(DepthLabels, ALoadedRecordContinuesLiveFromTheRebuild)
{
    TPIn_Data d;
    add(d, 600, 1000);
    add(d, 900, 1500);
    d.mLastTime = 900;
    d.BuildDepthLabels(d.mTimeLabels, 0);
    expectLabels(d.mTimeLabels, {{100, 600, "00:01:00.0", 0}, {-1, 300, "00:00:30.0", 1}});
    // The next live sample measures from the rebuilt mark and replaces the
    // provisional label of the rebuild.
    add(d, 1300, 2000);
    EXPECT_EQ(d.UpdateDepthLabels(d.mTimeLabels, 0), 1);
    expectLabels(d.mTimeLabels, {{100, 600, "00:01:00.0", 0}, {200, 700, "00:01:10.0", 0}});
}
