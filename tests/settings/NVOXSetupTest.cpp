/*
 * Checks that a new TNVOXSetup starts zeroed and empty, and that copying one carries scalars, unit
 * labels, lists, nested arrays, soil rows and pile types across. The copy is then edited, and the
 * source must keep every value it had.
 */
#include "settings/NVOXSetup.h"

#include <gtest/gtest.h>

TEST(NVOXSetup, NewRecordIsEmpty)
{
    const TNVOXSetup setup;
    EXPECT_EQ(setup.YEn, 0);
    EXPECT_FALSE(setup.Average);
    // The unit tables are already filled on a new record, with nine and five entries, each with
    // exponent zero and no unit text.
    EXPECT_EQ(setup.Units.size(), 9u);
    EXPECT_EQ(setup.Units_PA.size(), 5u);
    for (const TScaleUnit& unit : setup.Units) {
        EXPECT_EQ(unit.mExponent, 0);
        EXPECT_TRUE(unit.mUnit.isEmpty());
    }
    EXPECT_TRUE(setup.LinesI.isEmpty());
    EXPECT_TRUE(setup.BaseData.isEmpty());
    // These indices reach into the nested tables, so PileTable needs at least 17 rows and
    // BaseLineValid at least 2 by 7.
    EXPECT_FALSE(setup.BaseA[1]);
    EXPECT_EQ(setup.BaseAL[1].AL2, 0);
    EXPECT_FALSE(setup.BaseLineValid[1][6]);
    EXPECT_FALSE(setup.CompLineValid[4][3]);
    EXPECT_TRUE(setup.PileTable[16][1].isEmpty());
    EXPECT_EQ(setup.PptMode, 0);
    EXPECT_EQ(setup.SOIL_ITEM[2], 0.0);
    EXPECT_TRUE(setup.UpdateChannel.isEmpty());
    EXPECT_TRUE(setup.PileTypes.isEmpty());
}

TEST(NVOXSetup, CopyTakesValuesAndListsIndependently)
{
    TNVOXSetup source;
    source.YEn = 2000;
    source.Units[1].Assign("kN·m", 0);
    source.SelI = {500, 501};
    source.PrjName = "Site";
    source.PrjNameHistory = QStringList{"Old site"};
    source.BaseAL[0] = {12, 34};
    source.GSoil_Data.append(Soil_Data{0, 100, "n", 1, 35.0});
    source.PileTable[3] = {"SP-IV", "400,170,15.5,9699,55537,1610,76.1,0.57"};
    // ASSERT stops the test if the type is refused, since the copy below must hold exactly one.
    ASSERT_TRUE(source.AddPileType("SP-IA", "400,85,8,4521,30800,1210,35.5,0.68"));

    TNVOXSetup copy = source;
    EXPECT_EQ(copy.YEn, 2000);
    // A unit assigned with exponent zero shows its text in brackets as its label.
    EXPECT_EQ(copy.Units[1].GetLabel(), "[kN·m]");
    EXPECT_EQ(copy.SelI, source.SelI);
    EXPECT_EQ(copy.PrjNameHistory, source.PrjNameHistory);
    EXPECT_EQ(copy.BaseAL[0].AL2, 34);
    ASSERT_EQ(copy.GSoil_Data.size(), 1);
    EXPECT_EQ(copy.GSoil_Data[0].Kind, 1);
    EXPECT_EQ(copy.PileTable[3][0], "SP-IV");
    ASSERT_EQ(copy.PileTypes.size(), 1);

    // A working copy is edited and cancelled without touching the source.
    copy.SelI.append(406);
    // Reassigning the copy's unit must leave the source's label as it was.
    copy.Units[1].Assign("kNm", -1);
    copy.PileTypes[0].Name = "changed";
    copy.PrjName.clear();
    EXPECT_EQ(source.SelI, (QList<int>{500, 501}));
    EXPECT_EQ(source.Units[1].GetLabel(), "[kN·m]");
    EXPECT_EQ(source.PileTypes[0].Name, "SP-IA");
    EXPECT_EQ(source.PrjName, "Site");
}
