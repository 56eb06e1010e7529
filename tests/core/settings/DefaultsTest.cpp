/*
 * Checks TNVOXSetup::SetDefault group by group. Each test builds a fresh record, sometimes seeds
 * members first, calls SetDefault with a group number and compares the result against fixed lists
 * and values. Group 0 is expected to rebuild the item, compare and PPT line lists and the pile
 * types while members outside every group keep their seeded values. Groups 1 to 15 are checked one
 * at a time, and numbers outside that range must leave the record as it was. Two helpers flatten
 * line lists and unit lists into ids and labels, so a whole list compares in one expectation.
 */
#include "core/settings/NVOXSetup.h"

#include "core/data/PInData.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Reduces a line list to its item ids in list order, so both order and content compare with one
// QList equality. Every entry is dereferenced, so every entry must be non-null.
QList<int> lineIds(const LineList& lines)
{
    QList<int> ids;
    for (const auto& line : lines)
        ids.append(line->mItemId);
    return ids;
}

// Collects each unit's GetLabel text in order. The auto parameter makes this a template, so it
// takes both the Units and the Units_PA arrays.
QStringList unitLabels(const auto& units)
{
    QStringList labels;
    for (const TScaleUnit& unit : units)
        labels.append(unit.GetLabel());
    return labels;
}

// Members that no group touches, set to values no default has.
void setUngroupedMembers(TNVOXSetup& s)
{
    s.BaseA = {true, true};
    s.BaseAL[1] = {5, 6};
    s.BaseLineValid[1][6] = true;
    // Puts one segment into the last cache slot, [4][3], so the check can count exactly one entry
    // afterwards.
    s.CompLineCache[4][3].push_back(TLineData{1, 10, 20});
    s.PrjNameHistory = QStringList{"p"};
    s.MeasurerHistory = QStringList{"m"};
    s.MachineIndex = 7;
    s.PptMode = 2;
    s.PptDisplaySwitch = 1;
    s.ShowTimeAxis = true;
    s.ShowWaterAxis = true;
    s.LanguageBase = 10000;
    s.GPS = true;
    s.TCP = true;
    s.COM = "COM3";
    s.UpdateChannel = "0";
}

// Mirrors setUngroupedMembers member by member. A member seeded there but not checked here would
// go unverified, so the two must change together.
void expectUngroupedMembersKept(const TNVOXSetup& s)
{
    EXPECT_TRUE(s.BaseA[0] && s.BaseA[1]);
    // Only the second field is checked. The brace initialisation {5, 6} puts 6 into AL2.
    EXPECT_EQ(s.BaseAL[1].AL2, 6);
    EXPECT_TRUE(s.BaseLineValid[1][6]);
    EXPECT_EQ(s.CompLineCache[4][3].size(), 1u);
    EXPECT_EQ(s.PrjNameHistory, QStringList{"p"});
    EXPECT_EQ(s.MeasurerHistory, QStringList{"m"});
    EXPECT_EQ(s.MachineIndex, 7);
    EXPECT_EQ(s.PptMode, 2);
    EXPECT_EQ(s.PptDisplaySwitch, 1);
    EXPECT_TRUE(s.ShowTimeAxis && s.ShowWaterAxis);
    EXPECT_EQ(s.LanguageBase, 10000);
    EXPECT_TRUE(s.GPS && s.TCP);
    EXPECT_EQ(s.COM, "COM3");
    EXPECT_EQ(s.UpdateChannel, "0");
}

} // namespace

// Group 0 must keep every ungrouped member and rebuild 50 item lines, 41 compare lines, 15 PPT
// lines with ids 700 to 714, and 17 pile types.
TEST(SetupDefaults, GroupZeroOnAnEmptyRecord)
{
    TNVOXSetup s;
    setUngroupedMembers(s);
    s.SetDefault(0);
    expectUngroupedMembersKept(s);

    EXPECT_EQ(s.LinesI.size(), 50);
    EXPECT_EQ(s.LinesC.size(), 41);
    EXPECT_EQ(lineIds(s.LinesPPT).first(), 700);
    EXPECT_EQ(lineIds(s.LinesPPT).last(), 714);
    EXPECT_EQ(s.LinesPPT.size(), 15);
    EXPECT_EQ(s.PileTypes.size(), 17);
    EXPECT_TRUE(s.BaseData.isEmpty());
    EXPECT_TRUE(s.CompData.isEmpty());

    // The item list's order is checked in full because the rest list takes its order from it.
    EXPECT_EQ(lineIds(s.LinesI),
              (QList<int>{500, 501, 504, 505, 508, 509, 502, 503, 506, 507, 319, 326, 327, 328, 329, 320, 318,
                          309, 310, 311, 312, 313, 401, 402, 403, 510, 511, 512, 513, 406, 407, 408, 409, 411,
                          410, 413, 412, 415, 414, 418, 419, 300, 420, 421, 422, 427, 527, 528, 13,  9}));
    EXPECT_EQ(s.SelI, (QList<int>{500, 501, 502, 503, 504, 505, 406, 407}));
    // The checked list starts equal to the selection.
    EXPECT_EQ(s.ChkI, s.SelI);
    // RestI holds the LinesI ids missing from SelI, in LinesI order. 50 lines less 8 selected
    // gives 42. Removing the selected 500 to 505 from the head 500, 501, 504, 505, 508, 509, 502,
    // 503, 506, 507, 319 leaves 508, 509, 506, 507, 319.
    EXPECT_EQ(s.RestI.size(), 42);
    EXPECT_EQ(s.RestI.mid(0, 5), (QList<int>{508, 509, 506, 507, 319}));

    EXPECT_EQ(lineIds(s.LinesC).mid(0, 8), (QList<int>{500, 501, 502, 503, 506, 507, 300, 600}));
    EXPECT_EQ(lineIds(s.LinesC).last(), 633);
    EXPECT_EQ(s.SelC, (QList<int>{501, 600, 601, 604, 605, 606, 607, 608}));
    EXPECT_EQ(s.ChkC, s.SelC);
    // 41 compare lines less 8 selected gives 33. Only 501 and 600 of the first eight compare ids
    // are selected, so RestC opens with 500, 502, 503, 506, 507, 300.
    EXPECT_EQ(s.RestC.size(), 33);
    EXPECT_EQ(s.RestC.mid(0, 9), (QList<int>{500, 502, 503, 506, 507, 300, 602, 603, 609}));
}

// Group 1 sets the graph axes (Y 0 to 2000 step 100, item X step 10, both compare X axes step 20),
// turns AutoScr and AutoRng off and Average on, and fills all nine Units.
TEST(SetupDefaults, GraphDisplayAndUnitTexts)
{
    TNVOXSetup s;
    s.SetDefault(1);
    EXPECT_EQ((QList<int>{s.YSt, s.YEn, s.YSc}), (QList<int>{0, 2000, 100}));
    EXPECT_EQ((QList<int>{s.XSt_It, s.XEn_It, s.XSc_It}), (QList<int>{0, 100, 10}));
    EXPECT_EQ((QList<int>{s.XSt_CA, s.XEn_CA, s.XSc_CA}), (QList<int>{0, 100, 20}));
    EXPECT_EQ((QList<int>{s.XSt_CB, s.XEn_CB, s.XSc_CB}), (QList<int>{0, 100, 20}));
    EXPECT_FALSE(s.AutoScr);
    EXPECT_FALSE(s.AutoRng);
    EXPECT_TRUE(s.Average);
    EXPECT_EQ(s.SampNum, 100);
    EXPECT_EQ(s.LineWidth, 2);
    EXPECT_EQ(unitLabels(s.Units), (QStringList{"[x10 kN]", "[kN·m]", "[x10 L/min]", "[1/10 Mode]", "[cm]",
                                                "[min⁻¹]", "[x10 kW]", "[MPa]", "[min]"}));
    // The raw unit texts are built from explicit code points: superscript minus, superscript one
    // and middle dot. Look-alike characters in the source file's encoding therefore can't pass.
    // mUnit holds the text without brackets or scale.
    EXPECT_EQ(s.Units[5].mUnit, QString::fromUtf8("min\u207B\u00B9"));
    EXPECT_EQ(s.Units[1].mUnit, QString::fromUtf8("kN\u00B7m"));
}

// Group 2 must rebuild only the item lines, and group 3 only the compare lines.
TEST(SetupDefaults, LineGroupsReplaceTheirLines)
{
    TNVOXSetup s;
    s.SetDefault(0);
    // A weak_ptr owns nothing, so it expires once the record drops its old item line. The
    // shared_ptr keeps the old compare line alive, so its identity can be compared later.
    const std::weak_ptr<LineDefinition> oldItemLine = s.LinesI[0];
    const std::shared_ptr<LineDefinition> oldCompareLine = s.LinesC[0];
    s.SelI = {500};
    s.SelC = {500};
    s.SetDefault(2);
    // Applying group 2 twice checks that a repeat still gives 50 lines, not 100.
    s.SetDefault(2);
    EXPECT_EQ(s.LinesI.size(), 50);
    EXPECT_TRUE(oldItemLine.expired());
    // SelI goes back to its eight defaults. SelC is outside group 2, so it keeps the {500} set
    // above.
    EXPECT_EQ(s.SelI.size(), 8);
    EXPECT_EQ(s.SelC, (QList<int>{500}));
    EXPECT_EQ(s.LinesC[0], oldCompareLine);

    s.SetDefault(3);
    EXPECT_EQ(s.LinesC.size(), 41);
    // Group 3 replaces the compare lines with new objects, so the first entry no longer matches
    // the held pointer.
    EXPECT_NE(s.LinesC[0], oldCompareLine);
    EXPECT_EQ(s.SelC.size(), 8);
}

// Group 4 empties only BaseData and group 5 only CompData. Each seeded list has a different
// length, so a swapped reset would be caught.
TEST(SetupDefaults, PileRecordGroups)
{
    TNVOXSetup s;
    s.BaseData = {std::make_shared<TPIn_Data>(), std::make_shared<TPIn_Data>()};
    s.CompData = {std::make_shared<TPIn_Data>()};
    s.SetDefault(4);
    EXPECT_TRUE(s.BaseData.isEmpty());
    EXPECT_EQ(s.CompData.size(), 1);
    s.SetDefault(5);
    EXPECT_TRUE(s.CompData.isEmpty());
}

// Group 6 clears the project texts and zeroes its numbers but leaves the history lists.
TEST(SetupDefaults, ProjectGroupKeepsHistories)
{
    TNVOXSetup s;
    // Chained assignment gives all four texts "x". The next two lines do the same for the other
    // fields, so each has a non-default value to clear.
    s.PrjName = s.OpeName = s.McnName = s.Weather = "x";
    s.AugHead = s.Title = s.Proc = s.PileType = s.Remarks = "y";
    s.PileLength = s.PInLength = s.StartDepth = s.PileWeight = s.ChuckWeight = 9;
    s.PrjNameHistory = QStringList{"a", "b"};
    s.PileTypeHistory = QStringList{"c"};
    s.SetDefault(6);
    for (const QString* text : {&s.PrjName, &s.OpeName, &s.McnName, &s.Weather, &s.AugHead, &s.Title, &s.Proc,
                                &s.PileType, &s.Remarks})
        EXPECT_TRUE(text->isEmpty());
    for (int value : {s.PileLength, s.PInLength, s.StartDepth, s.PileWeight, s.ChuckWeight})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(s.PrjNameHistory, (QStringList{"a", "b"}));
    EXPECT_EQ(s.PileTypeHistory, QStringList{"c"});
}

// Groups 7 to 14 each reset one status selection. Odd groups 7, 9, 11 and 13 reset a Now list
// against the 28-entry NowItems. Even groups 8 to 14 reset a Set list against the 24-entry
// SetItems.
TEST(SetupDefaults, StatusGroupsResetOneModeEach)
{
    // selection and rest are member pointers, so one table names the lists each group must touch.
    // masterSize also chooses the master list: 28 means NowItems, 24 means SetItems.
    struct Case {
        int group;
        QList<int> TNVOXSetup::*selection;
        QList<int> TNVOXSetup::*rest;
        QList<int> ids;
        int masterSize;
    };
    const Case cases[] = {
        {7, &TNVOXSetup::NS_Now, &TNVOXSetup::NS_NowRest, {500, 501, 309, 515, 516}, 28},
        {9, &TNVOXSetup::NS_J_Now, &TNVOXSetup::NS_J_NowRest, {500, 501, 309, 515, 516}, 28},
        {11,
         &TNVOXSetup::NS_A_Now,
         &TNVOXSetup::NS_A_NowRest,
         {500, 501, 309, 515, 516, 502, 503, 312, 310},
         28},
        {13,
         &TNVOXSetup::NS_V_Now,
         &TNVOXSetup::NS_V_NowRest,
         {500, 501, 309, 515, 516, 506, 507, 311, 313, 319, 320},
         28},
        {8, &TNVOXSetup::NS_Set, &TNVOXSetup::NS_SetRest, {401, 402, 403, 416, 417, 410, 411}, 24},
        {10, &TNVOXSetup::NS_J_Set, &TNVOXSetup::NS_J_SetRest, {401, 402, 403, 416, 417, 410, 411}, 24},
        {12,
         &TNVOXSetup::NS_A_Set,
         &TNVOXSetup::NS_A_SetRest,
         {401, 402, 403, 410, 411, 510, 511, 406, 407},
         24},
        {14,
         &TNVOXSetup::NS_V_Set,
         &TNVOXSetup::NS_V_SetRest,
         {401, 402, 403, 410, 411, 512, 513, 408, 409},
         24},
    };
    QList<int> TNVOXSetup::*const allSelections[] = {
        &TNVOXSetup::NS_Now, &TNVOXSetup::NS_J_Now, &TNVOXSetup::NS_A_Now, &TNVOXSetup::NS_V_Now,
        &TNVOXSetup::NS_Set, &TNVOXSetup::NS_J_Set, &TNVOXSetup::NS_A_Set, &TNVOXSetup::NS_V_Set,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        TNVOXSetup s;
        // Every selection starts as {1}, which no default list holds. A group that reset a
        // selection other than its own would show in the last loop.
        for (auto member : allSelections)
            s.*member = {1};
        s.SetDefault(c.group);
        EXPECT_EQ(s.*c.selection, c.ids);
        const QList<int>& master = c.masterSize == 28 ? s.NowItems : s.SetItems;
        EXPECT_EQ(master.size(), c.masterSize);
        // The rest list is the master less the selection. For group 7 that is 28 − 5 = 23 entries.
        EXPECT_EQ((s.*c.rest).size(), c.masterSize - c.ids.size());
        // Each master id must be in exactly one of selection and rest. The two contains results
        // are unequal only then.
        for (int id : master)
            EXPECT_NE(c.ids.contains(id), (s.*c.rest).contains(id)) << id;
        for (auto member : allSelections) {
            if (member != c.selection) {
                EXPECT_EQ(s.*member, QList<int>{1});
            }
        }
    }
    // After group 7 alone, SetItems is still empty, so each master list is filled only by its own
    // groups.
    TNVOXSetup s;
    s.SetDefault(7);
    EXPECT_EQ(s.NowItems, (QList<int>{500, 501, 502, 503, 505, 504, 509, 508, 506, 507, 318, 319, 320, 316,
                                      317, 515, 516, 517, 518, 309, 310, 311, 312, 313, 326, 327, 328, 329}));
    // NS_NowRest keeps NowItems order. Dropping 500 and 501 from its head leaves 502, 503, 505,
    // 504.
    EXPECT_EQ(s.NS_NowRest.mid(0, 4), (QList<int>{502, 503, 505, 504}));
    EXPECT_TRUE(s.SetItems.isEmpty());
    s.SetDefault(8);
    EXPECT_EQ(s.SetItems, (QList<int>{401, 402, 403, 510, 511, 406, 407, 512, 513, 408, 409, 410,
                                      411, 412, 413, 414, 415, 416, 417, 418, 419, 427, 527, 528}));
}

// Group 15 resets the PPT axes, pile table, constants and unit texts, clears the soil data and
// survey fields, and rebuilds LinesPPT. LinesI stays empty on a fresh record, so no item lines are
// made.
TEST(SetupDefaults, PptGroup)
{
    TNVOXSetup s;
    // One soil entry is seeded so its removal by group 15 can be seen.
    s.GSoil_Data.append(Soil_Data{0, 100, {}, 2, 45});
    s.SetDefault(15);
    EXPECT_EQ((QList<int>{s.YSt_PA, s.YEn_PA, s.YSc_PA}), (QList<int>{0, 2000, 100}));
    EXPECT_EQ((QList<int>{s.XSt_Pr, s.XEn_Pr, s.XSc_Pr, s.XSt_Tr, s.XEn_Tr, s.XSc_Tr}),
              (QList<int>{0, 100, 20, 0, 100, 20}));
    EXPECT_EQ((QList<int>{s.XSt_PT, s.XEn_PT, s.XSc_PT, s.XSt_Sp, s.XEn_Sp, s.XSc_Sp}),
              (QList<int>{0, 60000, 12000, 0, 50, 10}));
    EXPECT_FALSE(s.AutoScr_PA || s.AutoRng_PA);
    EXPECT_EQ(s.PileTable[0][0], "SP-IA");
    EXPECT_EQ(s.PileTable[16][0], "Steel Pipe Pile");
    EXPECT_EQ(s.PileTable[16][1], "0,0,0,0,0,0,0,0");
    ASSERT_EQ(s.PileTypes.size(), 17);
    EXPECT_EQ(s.PileTypes[16].Name, "Steel Pipe Pile");
    EXPECT_EQ((QList<int>{s.UpperLimits, s.LowerLimits, s.Alpha, s.Beta, s.Gammat, s.Gammasat, s.Pa}),
              (QList<int>{10, 20, 90, 90, 17, 18, 100}));
    EXPECT_EQ((QList<double>{s.A, s.y, s.Cn, s.FFR_Alpha, s.DeltazPPT, s.tT, s.wT, s.SPTe}),
              (QList<double>{1.2, 0.45, 0.025, 0.1, 0.5, 0.04, 0.065, 0.8}));
    EXPECT_EQ(s.THESIS_NAME[0].size(), 207);
    EXPECT_EQ(s.THESIS_NAME[1], s.THESIS_NAME[0]);
    EXPECT_EQ(s.THESIS_NAME[2].size(), 159);
    EXPECT_EQ((QList<double>{s.SOIL_ITEM[0], s.SOIL_ITEM[1], s.SOIL_ITEM[2]}), (QList<double>{25, 35, 45}));
    EXPECT_EQ(unitLabels(s.Units_PA), (QStringList{"[x10 kN]", "[kN·m]", "[min]", "[MPa]", "[]"}));
    EXPECT_EQ(s.PileName, "SP-IA");
    EXPECT_TRUE(s.Survey.isEmpty() && s.Measurer.isEmpty());
    EXPECT_TRUE(s.GSoil_Data.isEmpty());
    EXPECT_EQ(lineIds(s.LinesPPT),
              (QList<int>{700, 701, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712, 713, 714}));
    // The fourth PPT line, id 703, must point at this record's own Units_PA[2]. An edit of that
    // entry then reaches the line.
    EXPECT_EQ(s.LinesPPT[3]->mUnit, &s.Units_PA[2]);
    EXPECT_TRUE(s.LinesI.isEmpty());
}

// Group numbers outside 0 to 15 must change nothing. The record is first given values that differ
// from the defaults, so any reset would show.
TEST(SetupDefaults, UnknownGroupsChangeNothing)
{
    for (int group : {-1, 16, 100}) {
        SCOPED_TRACE(group);
        TNVOXSetup s;
        s.SetDefault(0);
        s.YEn = 1234;
        // Exponent 2 must label as "[1/100 t]". The tests of this suite show 0 giving "[kN]" and
        // -2 giving "[x100 kN]".
        s.Units[0].Assign("t", 2);
        s.SelI = {9};
        s.PrjName = "site";
        s.NS_V_Set = {401};
        s.PileTypes.removeLast();
        s.XEn_PT = 5;
        s.GSoil_Data.append(Soil_Data{});
        // Copies share the line objects, and QList of shared_ptr compares pointers. Equality below
        // therefore means the very same lines, not rebuilt look-alikes.
        const TNVOXSetup before = s;
        s.SetDefault(group);
        EXPECT_EQ(s.YEn, 1234);
        EXPECT_EQ(s.Units[0].GetLabel(), "[1/100 t]");
        EXPECT_EQ(s.SelI, QList<int>{9});
        EXPECT_EQ(s.LinesI, before.LinesI);
        EXPECT_EQ(s.LinesC, before.LinesC);
        EXPECT_EQ(s.LinesPPT, before.LinesPPT);
        EXPECT_EQ(s.PrjName, "site");
        EXPECT_EQ(s.NS_V_Set, QList<int>{401});
        EXPECT_EQ(s.PileTypes.size(), 16);
        EXPECT_EQ(s.XEn_PT, 5);
        EXPECT_EQ(s.GSoil_Data.size(), 1);
    }
}
