/*
 * Checks how TNVOXSetup builds line definitions and which unit each line points at. A table of
 * expected fields is compared against NewLine for every item id. The three speed ids are checked
 * for a unit of their own. Further tests follow the TScaleUnit a line points at through in-place
 * unit edits, record copies and AdoptLineUnits. The last two tests cover the axis unit texts built
 * from the selected and checked ids, and the lookup helpers on ids that have no line.
 */
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Names which array a row's unit index refers to: U for Units, PA for Units_PA.
enum List {
    U,
    PA
};

// One expected line as NewLine should build it. The unit is given as array plus index because
// lines are compared by unit address.
struct Row {
    int item;
    int caption;
    List list;
    int unit;
    int colour; // 0xBBGGRR
    // Expected mSpecialIsData. mSpecialValue is checked as 0 for every row, so it has no field
    // here.
    int zeroIsData;
    // Expected mStatusFilter, -1 in most rows.
    int status;
    int direction;
    int multiplier;
};

// Packs red into the low byte to match the 0xBBGGRR layout. rgb(255, 0, 0) gives 0x0000FF and
// rgb(0, 96, 204) gives 0xCC6000, the colour NVOXSetup tests expect for id 600.
constexpr int rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

} // namespace

TEST(LineDefinitions, FactoryRows)
{
    const Row rows[] = {
        // Every row of the line-definition table (309 to 311 have a test of their own).
        {9, 793, U, 3, 0, 1, -1, 0, 1},
        {13, 793, U, 3, 0, 1, -1, 0, 1},
        {300, 2744, U, 8, rgb(102, 102, 102), 1, -1, 0, 600},
        {312, 3129, U, 5, 0, 1, -1, 0, 10},
        {313, 3130, U, 5, 0, 1, -1, 0, 10},
        {318, 2721, U, 6, rgb(119, 181, 15), 1, -1, 0, 1},
        {319, 2704, U, 2, rgb(255, 128, 128), 1, -1, 0, 1},
        {320, 2705, U, 7, rgb(48, 138, 192), 0, -1, 0, 10},
        {326, 2755, U, 2, rgb(100, 72, 0), 1, -1, 0, 1},
        {327, 2756, U, 2, rgb(80, 58, 0), 1, -1, 0, 1},
        {328, 2757, U, 2, rgb(125, 90, 0), 1, -1, 0, 1},
        {329, 2758, U, 2, rgb(113, 77, 0), 1, -1, 0, 1},
        {401, 2731, U, 0, rgb(128, 64, 0), 1, -1, 0, 1},
        {402, 2733, U, 4, rgb(255, 128, 192), 1, -1, 0, 1},
        {403, 2732, U, 4, rgb(0, 128, 192), 1, -1, 0, 1},
        {406, 2736, U, 5, rgb(0, 100, 0), 1, -1, 0, 10},
        {407, 2737, U, 5, rgb(254, 1, 0), 1, -1, 0, 10},
        {408, 2738, U, 5, rgb(0, 238, 238), 1, -1, 0, 10},
        {409, 2739, U, 5, rgb(7, 91, 154), 1, -1, 0, 10},
        {410, 2735, U, 3, rgb(20, 108, 141), 1, -1, 0, 1},
        {411, 2734, U, 3, rgb(158, 171, 5), 1, -1, 0, 1},
        {412, 2729, U, 3, rgb(255, 128, 0), 1, -1, 0, 1},
        {413, 2730, U, 3, rgb(128, 128, 255), 1, -1, 0, 1},
        {414, 2740, U, 3, rgb(52, 83, 11), 1, -1, 0, 1},
        {415, 2741, U, 3, rgb(158, 73, 92), 1, -1, 0, 1},
        {418, 2742, U, 3, rgb(68, 68, 164), 1, -1, 0, 1},
        {419, 2743, U, 3, rgb(158, 129, 73), 1, -1, 0, 1},
        {420, 2722, U, 3, rgb(255, 170, 255), 1, -1, 0, 1},
        {421, 2723, U, 3, rgb(221, 136, 255), 0, 16, 0, 1},
        {422, 2724, U, 3, rgb(255, 0, 255), 0, 17, 0, 1},
        {427, 2752, U, 0, rgb(128, 128, 64), 1, -1, 0, 1},
        {500, 2700, U, 0, rgb(255, 0, 0), 1, 20, 1, 1},
        {501, 2701, U, 0, rgb(0, 255, 0), 0, 19, -1, 1},
        {502, 2709, U, 1, rgb(0, 0, 255), 0, 21, 0, 1},
        {503, 2710, U, 1, rgb(0, 255, 255), 0, 22, 0, 1},
        {504, 2712, U, 0, rgb(128, 128, 0), 0, 28, 1, 1},
        {505, 2711, U, 0, rgb(141, 41, 54), 0, 27, -1, 1},
        {506, 2719, U, 1, rgb(69, 0, 138), 0, 23, 0, 1},
        {507, 2720, U, 1, rgb(159, 126, 209), 0, 24, 0, 1},
        {508, 2714, U, 0, rgb(39, 200, 21), 0, 26, 1, 1},
        {509, 2713, U, 0, rgb(157, 133, 49), 0, 25, -1, 1},
        {510, 2725, U, 1, rgb(255, 128, 64), 1, -1, 0, 1},
        {511, 2726, U, 1, rgb(34, 162, 162), 1, -1, 0, 1},
        {512, 2727, U, 1, rgb(0, 96, 96), 1, -1, 0, 1},
        {513, 2728, U, 1, rgb(145, 0, 145), 1, -1, 0, 1},
        {527, 2753, U, 1, rgb(204, 142, 0), 1, -1, 0, 1},
        {528, 2754, U, 1, rgb(0, 128, 128), 1, -1, 0, 1},
        {600, 2934, U, 0, rgb(0, 96, 204), 1, 20, 1, 1},
        {601, 2935, U, 0, rgb(0, 204, 0), 1, 20, 1, 1},
        {602, 2936, U, 0, rgb(0, 128, 255), 1, 20, 1, 1},
        {603, 2937, U, 0, rgb(136, 255, 136), 1, 20, 1, 1},
        {604, 2938, U, 0, rgb(161, 80, 0), 1, 20, 1, 1},
        {605, 2939, U, 0, rgb(210, 105, 0), 1, 20, 1, 1},
        {606, 2940, U, 0, rgb(255, 129, 3), 1, 20, 1, 1},
        {607, 2941, U, 0, rgb(255, 153, 51), 1, 20, 1, 1},
        {608, 2942, U, 0, rgb(255, 128, 96), 1, 20, 1, 1},
        {609, 2934, U, 1, rgb(0, 96, 204), 0, 21, 0, 1},
        {610, 2935, U, 1, rgb(0, 238, 0), 0, 21, 0, 1},
        {611, 2936, U, 1, rgb(0, 128, 255), 0, 21, 0, 1},
        {612, 2937, U, 1, rgb(136, 255, 136), 0, 21, 0, 1},
        {613, 2938, U, 1, rgb(161, 80, 0), 0, 21, 0, 1},
        {614, 2939, U, 1, rgb(210, 105, 0), 0, 21, 0, 1},
        {615, 2940, U, 1, rgb(255, 129, 3), 0, 21, 0, 1},
        {616, 2941, U, 1, rgb(255, 153, 51), 0, 21, 0, 1},
        {617, 2942, U, 1, rgb(255, 128, 96), 0, 21, 0, 1},
        {618, 2934, U, 1, rgb(0, 96, 204), 0, 21, 0, 1},
        {619, 2935, U, 1, rgb(0, 238, 0), 0, 21, 0, 1},
        {620, 2936, U, 1, rgb(0, 128, 255), 0, 21, 0, 1},
        {621, 2937, U, 1, rgb(136, 255, 136), 0, 21, 0, 1},
        {622, 2938, U, 1, rgb(161, 80, 0), 0, 21, 0, 1},
        {623, 2939, U, 1, rgb(210, 105, 0), 0, 21, 0, 1},
        {624, 2940, U, 1, rgb(255, 129, 3), 0, 21, 0, 1},
        {625, 2941, U, 1, rgb(255, 153, 51), 0, 21, 0, 1},
        {626, 2942, U, 1, rgb(255, 128, 96), 0, 21, 0, 1},
        {627, 2745, U, 8, rgb(170, 170, 170), 1, -1, 0, 600},
        {628, 2746, U, 8, rgb(169, 169, 169), 1, -1, 0, 600},
        {629, 2747, U, 8, rgb(168, 168, 168), 1, -1, 0, 600},
        {630, 2748, U, 8, rgb(167, 167, 167), 1, -1, 0, 600},
        {631, 2749, U, 8, rgb(166, 166, 166), 1, -1, 0, 600},
        {632, 2750, U, 8, rgb(165, 165, 165), 1, -1, 0, 600},
        {633, 2751, U, 8, rgb(164, 164, 164), 1, -1, 0, 600},
        {700, 2700, PA, 0, rgb(255, 0, 0), 1, 20, 1, 1},
        {701, 2709, PA, 1, rgb(0, 0, 255), 0, 21, 0, 1},
        {702, 2719, PA, 1, rgb(69, 0, 138), 0, 23, 0, 1},
        {703, 2344, PA, 2, rgb(102, 102, 102), 1, -1, 0, 1},
        {704, 2344, PA, 2, rgb(102, 102, 102), 1, -1, 0, 1},
        {705, 2344, PA, 2, rgb(102, 102, 102), 1, -1, 0, 1},
        {706, 793, PA, 4, 0, 1, -1, 0, 1},
        {707, 793, PA, 4, 0, 1, -1, 0, 1},
        {708, 793, PA, 4, rgb(255, 0, 0), 0, -1, 0, 1},
        {709, 793, PA, 4, rgb(0, 0, 255), 1, -1, 0, 1},
        {710, 793, PA, 4, 0, 1, -1, 0, 1},
        {711, 2700, PA, 0, 0, 0, 20, 1, 1},
        {712, 2709, PA, 1, 0, 0, 21, 0, 1},
        {713, 2719, PA, 1, 0, 0, 23, 0, 1},
        {714, 793, PA, 3, 0, 1, -1, 0, 1},
        // Ids outside the table: unnamed black mode lines, tenths for the
        // inclinations.
        {314, 793, U, 3, 0, 1, -1, 0, 10},
        {417, 793, U, 3, 0, 1, -1, 0, 10},
        {999, 793, U, 3, 0, 1, -1, 0, 1},
        {-1, 793, U, 3, 0, 1, -1, 0, 1},
    };
    // Groups 1 and 15 fill Units and Units_PA, so the expected unit addresses point at entries
    // this record owns.
    TNVOXSetup setup;
    setup.SetDefault(1);
    setup.SetDefault(15);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        // Every id must yield a line, including those outside the table such as 999 and -1. They
        // fall back to caption 793, unit 3 and colour 0.
        const auto line = setup.NewLine(row.item);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->mItemId, row.item);
        EXPECT_EQ(line->mCaptionId, row.caption);
        // The unit is compared by address, not label, so each line must point into this record's
        // own array entry.
        const TScaleUnit* expected = row.list == U ? &setup.Units[row.unit] : &setup.Units_PA[row.unit];
        EXPECT_EQ(line->mUnit, expected);
        EXPECT_EQ(line->mColour, row.colour);
        EXPECT_EQ(line->mSpecialValue, 0);
        EXPECT_EQ(line->mSpecialIsData, row.zeroIsData);
        EXPECT_EQ(line->mStatusFilter, row.status);
        EXPECT_EQ(line->mDirectionFilter, row.direction);
        EXPECT_EQ(line->mRangeMultiplier, row.multiplier);
        // mSpareStyle is -1 for every row, so the table has no column for it.
        EXPECT_EQ(line->mSpareStyle, -1);
    }
}

// Ids 309 to 311 get a unit object that is not one of the record's Units. It is labelled
// "[m/min]", and the lines have range multiplier 10 and captions 3126 to 3128.
TEST(LineDefinitions, UpDownSpeedsHaveAUnitOfTheirOwn)
{
    TNVOXSetup setup;
    setup.SetDefault(0);
    for (int item : {309, 310, 311}) {
        SCOPED_TRACE(item);
        const auto line = setup.NewLine(item);
        ASSERT_TRUE(line->mUnit);
        EXPECT_EQ(line->mUnit->GetLabel(), "[m/min]");
        EXPECT_EQ(line->mRangeMultiplier, 10);
        // 3126 + item − 309: 309 gives 3126 and 311 gives 3128.
        EXPECT_EQ(line->mCaptionId, 3126 + item - 309);
        for (const TScaleUnit& unit : setup.Units)
            EXPECT_NE(line->mUnit, &unit);
    }
    // The speed lines carry their own label in the item graph's unit text.
    setup.SelI = {500, 309};
    // The expected text follows SelI's order, force then speed, although ChkI lists 309 first.
    setup.ChkI = {309, 500};
    EXPECT_EQ(setup.ItemAxisUnitText(), "[x10 kN][m/min]");
}

// Lines hold a pointer to their unit entry. Editing Units[0] in place changes the label every line
// using it shows, and group 1 puts the default label back.
TEST(LineDefinitions, LinesFollowTheirUnitEntry)
{
    TNVOXSetup setup;
    setup.SetDefault(0);
    setup.Units[0].Assign("kN", 0);
    for (int item : {401, 427, 500, 501, 504, 505, 508, 509}) {
        // IndexOfLine returns the list size for an absent id, so the ASSERT_LT ends the test
        // before indexing past the end.
        const int index = TNVOXSetup::IndexOfLine(setup.LinesI, item);
        ASSERT_LT(index, setup.LinesI.size());
        EXPECT_EQ(setup.LinesI[index]->mUnit->GetLabel(), "[kN]") << item;
    }
    setup.SetDefault(1);
    // LinesI[0] is item 500 after group 0, so it shows the restored default.
    EXPECT_EQ(setup.LinesI[0]->mUnit->GetLabel(), "[x10 kN]");
}

// Copying a record copies line pointers together with the unit addresses they hold. AdoptLineUnits
// points the adopting record's lines at its own Units and Units_PA entries instead of the other
// record's.
TEST(LineDefinitions, LinesTakenFromACopyFollowTheRecordThatAdoptsThem)
{
    TNVOXSetup shared;
    shared.SetDefault(0);
    TNVOXSetup working = shared;
    // Lines made afresh in the working copy point at its own units.
    working.SetDefault(1);
    working.SetDefault(15);
    // The assignment copies working's line pointers, including the PPT lines group 15 made there.
    // The checks below verify by address, and by the label staying "[x10 kN]", that adoption moved
    // them onto shared's entries.
    shared = working;
    shared.AdoptLineUnits(working);

    // Editing the working copy (as the next showing of the window does
    // before a Cancel) no longer reaches the record's lines.
    working.Units[0].Assign("kN", 0);
    working.Units_PA[0].Assign("kN", 0);
    const auto& force = shared.LinesI[TNVOXSetup::IndexOfLine(shared.LinesI, 500)];
    const auto& pptForce = shared.LinesPPT[TNVOXSetup::IndexOfLine(shared.LinesPPT, 700)];
    EXPECT_EQ(force->mUnit, &shared.Units[0]);
    EXPECT_EQ(force->mUnit->GetLabel(), "[x10 kN]");
    EXPECT_EQ(pptForce->mUnit, &shared.Units_PA[0]);
    EXPECT_EQ(pptForce->mUnit->GetLabel(), "[x10 kN]");

    // Units the record changes itself reach them.
    shared.Units[0].Assign("kN", 0);
    EXPECT_EQ(force->mUnit->GetLabel(), "[kN]");

    // Lines of their own unit (the speeds) are left alone.
    const auto speed = working.NewLine(309);
    const TScaleUnit* own = speed->mUnit;
    shared.LinesI.append(speed);
    shared.AdoptLineUnits(working);
    EXPECT_EQ(speed->mUnit, own);
}

// Both texts list each unit once, in the order the ids are met.
TEST(AxisUnitTexts, Defaults)
{
    TNVOXSetup setup;
    setup.SetDefault(0);
    // After group 0 the selected ids 500 to 505, 406 and 407 use Units 0, 1 and 5. Each unit shows
    // once, in the order it is first met: x10 kN, kN·m, min⁻¹.
    EXPECT_EQ(setup.ItemAxisUnitText(), "[x10 kN][kN·m][min⁻¹]");
    EXPECT_EQ(setup.CompareAxisUnitText(0), "[x10 kN]");
    EXPECT_EQ(setup.CompareAxisUnitText(1), "");
    EXPECT_EQ(setup.CompareAxisUnitText(2), "");
    EXPECT_EQ(setup.CompareAxisUnitText(-1), "");

    setup.ChkC = {609, 502, 600, 501, 627};
    EXPECT_EQ(setup.CompareAxisUnitText(0), "[x10 kN][min]");
    EXPECT_EQ(setup.CompareAxisUnitText(1), "[kN·m]");

    // Clearing SelI empties the item text although ChkI is unchanged. Likewise clearing SelC
    // empties axis 0 although ChkC still lists force lines.
    setup.SelI.clear();
    EXPECT_EQ(setup.ItemAxisUnitText(), "");
    setup.SelC.clear();
    EXPECT_EQ(setup.CompareAxisUnitText(0), "");
}

TEST(AxisUnitTexts, IdsWithoutALineAreSkipped)
{
    TNVOXSetup setup;
    setup.SetDefault(0);
    // 999 has no item line and 13's line is removed next, so only 500 contributes a unit.
    setup.SelI = {999, 500, 13};
    setup.ChkI = {13, 500, 999};
    setup.LinesI.removeAt(TNVOXSetup::IndexOfLine(setup.LinesI, 13));
    EXPECT_EQ(setup.ItemAxisUnitText(), "[x10 kN]");

    // 998 has no compare line, so only 502's kN·m unit appears, on axis 1, and axis 0 is left
    // empty.
    setup.ChkC = {998, 502};
    EXPECT_EQ(setup.CompareAxisUnitText(1), "[kN·m]");
    EXPECT_EQ(setup.CompareAxisUnitText(0), "");

    setup.LinesI.clear();
    EXPECT_EQ(setup.ItemAxisUnitText(), "");
    // On an empty list IndexOfLine returns 0, the list size, and FindLineColour falls back to 0.
    // The same holds for an id absent from a full list.
    EXPECT_EQ(TNVOXSetup::IndexOfLine(setup.LinesI, 500), 0);
    EXPECT_EQ(TNVOXSetup::FindLineColour(setup.LinesI, 500), 0);
    EXPECT_EQ(TNVOXSetup::IndexOfLine(setup.LinesC, 12345), setup.LinesC.size());
    EXPECT_EQ(TNVOXSetup::FindLineColour(setup.LinesC, 12345), 0);
}
