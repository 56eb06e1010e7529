#include "core/settings/NVOXSetup.h"

#include "core/data/PInData.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(NVOXSetup, NewRecordIsEmpty)
{
    const TNVOXSetup setup;
    EXPECT_EQ(setup.YEn, 0);
    EXPECT_FALSE(setup.Average);
    EXPECT_EQ(setup.Units.size(), 9u);
    EXPECT_EQ(setup.Units_PA.size(), 5u);
    for (const TScaleUnit& unit : setup.Units) {
        EXPECT_EQ(unit.mExponent, 0);
        EXPECT_TRUE(unit.mUnit.isEmpty());
    }
    EXPECT_TRUE(setup.LinesI.isEmpty());
    EXPECT_TRUE(setup.BaseData.isEmpty());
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
    ASSERT_TRUE(source.AddPileType("SP-IA", "400,85,8,4521,30800,1210,35.5,0.68"));

    TNVOXSetup copy = source;
    EXPECT_EQ(copy.YEn, 2000);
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
    copy.Units[1].Assign("kNm", -1);
    copy.PileTypes[0].Name = "changed";
    copy.PrjName.clear();
    EXPECT_EQ(source.SelI, (QList<int>{500, 501}));
    EXPECT_EQ(source.Units[1].GetLabel(), "[kN·m]");
    EXPECT_EQ(source.PileTypes[0].Name, "SP-IA");
    EXPECT_EQ(source.PrjName, "Site");
}

// The settings window resets its working copy and the graph window its own
// copy while the shared record, other copies and print snapshots still use
// the line definitions and pile records: no copy may free what another uses
// (the tests run under AddressSanitizer).
TEST(NVOXSetup, ResettingACopyLeavesTheSharedObjectsAlive)
{
    TNVOXSetup shared;
    shared.SetDefault(0);
    shared.BaseData.append(std::make_shared<TPIn_Data>());
    shared.BaseData[0]->mFilePath = "/data/ref.pilx";
    shared.CompData.append(std::make_shared<TPIn_Data>());
    shared.CompData[0]->mFilePath = "/data/comp.pilx";

    TNVOXSetup graphCopy = shared;
    auto snapshot = std::make_unique<TNVOXSetup>(graphCopy);
    EXPECT_EQ(graphCopy.LinesI[0].get(), shared.LinesI[0].get());
    EXPECT_EQ(snapshot->BaseData[0].get(), shared.BaseData[0].get());

    {
        TNVOXSetup working = shared;
        working.SetDefault(0); // "Back to default" on every group
        working.SetDefault(4);
        working.SetDefault(5);
        EXPECT_NE(working.LinesI[0].get(), shared.LinesI[0].get());
    }
    graphCopy.SetDefault(0);

    EXPECT_EQ(shared.ItemAxisUnitText(), "[x10 kN][kN·m][min⁻¹]");
    EXPECT_EQ(snapshot->FindLineColour(snapshot->LinesC, 600), 0xCC6000);
    EXPECT_EQ(snapshot->BaseData[0]->mFilePath, "/data/ref.pilx");
    EXPECT_EQ(shared.CompData[0]->mFilePath, "/data/comp.pilx");
    ASSERT_EQ(shared.LinesPPT.size(), 15);
    EXPECT_EQ(shared.LinesPPT[14]->mItemId, 714);
}

TEST(NVOXSetup, CopiesShareLineColoursAndPiles)
{
    TNVOXSetup shared;
    shared.SetDefault(0);
    shared.BaseData.append(std::make_shared<TPIn_Data>());
    TNVOXSetup copy = shared;
    EXPECT_EQ(TNVOXSetup::FindLineColour(copy.LinesI, 500), 0x0000FF);

    copy.LinesI[TNVOXSetup::IndexOfLine(copy.LinesI, 500)]->mColour = 0x123456;
    EXPECT_EQ(TNVOXSetup::FindLineColour(shared.LinesI, 500), 0x123456);
    copy.BaseData[0]->mFilePath = "/data/new.pilx";
    EXPECT_EQ(shared.BaseData[0]->mFilePath, "/data/new.pilx");
    EXPECT_EQ(TNVOXSetup::ListContains(copy.BaseData, shared.BaseData[0].get()), 1);
    EXPECT_EQ(TNVOXSetup::ListContains(copy.LinesC, shared.LinesI[0].get()), 0);
}

// A working copy's "Back to default" makes lines that point at the working
// copy's units; registering hands them to the shared record, and the working
// copy may go away before they do.
TEST(NVOXSetup, LinesOutliveTheRecordThatMadeThem)
{
    TNVOXSetup shared;
    shared.SetDefault(0);
    {
        auto working = std::make_unique<TNVOXSetup>(shared);
        working->SetDefault(2);
        working->Units[0].Assign("kN", -2);
        shared.LinesI = working->LinesI;
        shared.Units = working->Units;
    }
    EXPECT_EQ(shared.ItemAxisUnitText(), "[x100 kN][kN·m][min⁻¹]");
}

// Registering copies the working copy's units into the shared record's own
// entries, so the shared record's lines show the new scale at once.
TEST(NVOXSetup, AssignedUnitsReachTheLinesOfTheTarget)
{
    TNVOXSetup shared;
    shared.SetDefault(0);
    TNVOXSetup working = shared;
    working.Units[0].Assign("kN", 0);
    EXPECT_EQ(shared.LinesI[0]->mUnit->GetLabel(), "[x10 kN]");
    shared.Units = working.Units;
    EXPECT_EQ(shared.LinesI[0]->mUnit->GetLabel(), "[kN]");
}
