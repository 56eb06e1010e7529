/*
 * Tests how AddPileType turns a name and a row of eight comma-separated numbers into a pile type
 * with derived section values, and how SetPipePile rebuilds the entry at kPipePileIndex from
 * tubular pile sizes. recordWithBuiltInTypes adds the built-in table's rows in order, giving
 * kPileTableRows entries with one at kPipePileIndex, which the SetPipePile tests rely on.
 * expectSameEntry compares every number of two entries except TotalArea, and does not compare
 * names.
 */
#include "core/settings/PileTypes.h"
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

TNVOXSetup recordWithBuiltInTypes()
{
    TNVOXSetup setup;
    for (const PileTableRow& row : builtInPileTable())
        EXPECT_TRUE(setup.AddPileType(QString::fromUtf8(row.name), QString::fromUtf8(row.numbers)));
    return setup;
}

void expectSameEntry(const Pile_Data& a, const Pile_Data& b)
{
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_DOUBLE_EQ(a.Height, b.Height);
    EXPECT_DOUBLE_EQ(a.Thickness, b.Thickness);
    EXPECT_DOUBLE_EQ(a.SteelArea, b.SteelArea);
    EXPECT_DOUBLE_EQ(a.InnerArea, b.InnerArea);
    EXPECT_DOUBLE_EQ(a.Perimeter, b.Perimeter);
    EXPECT_DOUBLE_EQ(a.MassPerMetre, b.MassPerMetre);
    EXPECT_DOUBLE_EQ(a.FillRatio, b.FillRatio);
    EXPECT_DOUBLE_EQ(a.BaseArea, b.BaseArea);
    EXPECT_DOUBLE_EQ(a.EqOuterDiameter, b.EqOuterDiameter);
    EXPECT_DOUBLE_EQ(a.EqInnerDiameter, b.EqInnerDiameter);
}

} // namespace

TEST(PileTypes, SheetPileRowGivesNumbersAndDerivedSection)
{
    TNVOXSetup setup;
    ASSERT_TRUE(setup.AddPileType("SP-IA", "400,85,8,4521,30800,1210,35.5,0.68"));
    ASSERT_EQ(setup.PileTypes.size(), 1);
    const Pile_Data& p = setup.PileTypes[0];
    EXPECT_EQ(p.Name, "SP-IA");
    EXPECT_EQ(p.Width, 400);
    EXPECT_DOUBLE_EQ(p.Height, 85);
    EXPECT_DOUBLE_EQ(p.Thickness, 8);
    EXPECT_DOUBLE_EQ(p.SteelArea, 4521);
    EXPECT_DOUBLE_EQ(p.InnerArea, 30800);
    EXPECT_DOUBLE_EQ(p.Perimeter, 1210);
    EXPECT_DOUBLE_EQ(p.MassPerMetre, 35.5);
    EXPECT_DOUBLE_EQ(p.FillRatio, 0.68);
    // TotalArea is SteelArea plus InnerArea: 4521 + 30800 = 35321.
    EXPECT_DOUBLE_EQ(p.TotalArea, 35321);
    // The equivalent diameters are those of circles with the total and inner areas: sqrt(4 x 35321
    // / pi) ≈ 212.066 and sqrt(4 x 30800 / pi) ≈ 198.030.
    EXPECT_NEAR(p.EqOuterDiameter, 212.066, 5e-4);
    EXPECT_NEAR(p.EqInnerDiameter, 198.030, 5e-4);
    // BaseArea adds the unfilled share of the inner area to the steel: 4521 + 30800 x (1 - 0.68) =
    // 14377.
    EXPECT_NEAR(p.BaseArea, 14377.0, 0.05);
    EXPECT_NEAR(p.BaseArea, 4521 + 30800 * 0.32, 1e-6);
}

TEST(PileTypes, RowTextVariantsGiveTheSameEntry)
{
    TNVOXSetup reference;
    ASSERT_TRUE(reference.AddPileType("SP-IA", "400,85,8,4521,30800,1210,35.5,0.68"));
    // Blanks around numbers, line feeds or carriage returns in place of commas, and a trailing
    // line break all read as the same row.
    const QString variants[] = {
        " 400 , 85 ,8,4521,30800,1210,35.5,0.68",
        "400\n85\n8\n4521\n30800\n1210\n35.5\n0.68\n",
        "400\r85\r8\r4521\r30800\r1210\r35.5\r0.68",
        "400,85,8,4521,30800,1210,35.5,0.68\r\n",
    };
    for (const QString& text : variants) {
        SCOPED_TRACE(text.toStdString());
        TNVOXSetup setup;
        ASSERT_TRUE(setup.AddPileType("SP-IA", text));
        ASSERT_EQ(setup.PileTypes.size(), 1);
        expectSameEntry(setup.PileTypes[0], reference.PileTypes[0]);
    }
}

TEST(PileTypes, WidthTruncatesAndZeroRowGivesZeros)
{
    TNVOXSetup setup;
    // Width keeps only the integer part, rounding toward zero: 12.9 gives 12 and -12.9 gives -12.
    ASSERT_TRUE(setup.AddPileType("a", "12.9,1,1,1,1,1,1,1"));
    ASSERT_TRUE(setup.AddPileType("b", "-12.9,1,1,1,1,1,1,1"));
    // An all-zero row is accepted and gives zero derived values.
    ASSERT_TRUE(setup.AddPileType("Steel Pipe Pile", "0,0,0,0,0,0,0,0"));
    ASSERT_EQ(setup.PileTypes.size(), 3);
    EXPECT_EQ(setup.PileTypes[0].Width, 12);
    EXPECT_EQ(setup.PileTypes[1].Width, -12);
    const Pile_Data& zero = setup.PileTypes[2];
    EXPECT_EQ(zero.Width, 0);
    EXPECT_EQ(zero.TotalArea, 0.0);
    EXPECT_EQ(zero.EqOuterDiameter, 0.0);
    EXPECT_EQ(zero.BaseArea, 0.0);
}

TEST(PileTypes, ShortOrBadTextsAddNothing)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // ok is the expected return value, and in every case nothing is added. An empty text or one
    // with only seven numbers returns true; an empty field, a word, or a number with trailing
    // letters returns false.
    const Case cases[] = {
        {"", true},
        {"400,85,8,4521,30800,1210,35.5", true}, // seven numbers
        {"400,,8,4521,30800,1210,35.5,0.68", false},
        {"400,85,8,abc,30800,1210,35.5,0.68", false},
        {"400,85,8,4521,30800,1210,35.5,0.68x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TNVOXSetup setup;
        EXPECT_EQ(setup.AddPileType("x", c.text), c.ok);
        EXPECT_TRUE(setup.PileTypes.isEmpty());
    }
}

TEST(PileTypes, ExtraNumbersAppendOnceAndKeepThePipePileAtIndex16)
{
    TNVOXSetup setup;
    const auto& table = builtInPileTable();
    for (int row = 0; row < kPipePileIndex; ++row) {
        QString text = QString::fromUtf8(table[row].numbers);
        // Extra fields appended to the row at index 3, some not numbers, leave it parsing to its
        // own values.
        if (row == 3)
            text += ",1,2,3,junk,,"; // further numbers are never looked at
        ASSERT_TRUE(setup.AddPileType(QString::fromUtf8(table[row].name), text));
    }
    ASSERT_TRUE(setup.AddPileType("Steel Pipe Pile", "0,0,0,0,0,0,0,0"));
    ASSERT_EQ(setup.PileTypes.size(), kPileTableRows);
    EXPECT_EQ(setup.PileTypes[3].Name, "SP-IV");
    EXPECT_DOUBLE_EQ(setup.PileTypes[3].FillRatio, 0.57);
    EXPECT_EQ(setup.PileTypes[kPipePileIndex].Name, "Steel Pipe Pile");

    const QString sheetName = setup.PileTypes[15].Name;
    // SetPipePile renames and rebuilds only the entry at kPipePileIndex; the sheet pile at index
    // 15 keeps its name.
    ASSERT_TRUE(setup.SetPipePile(1000, 800, 12, 600, "Tubular Pile"));
    EXPECT_EQ(setup.PileTypes[15].Name, sheetName);
    EXPECT_EQ(setup.PileTypes[kPipePileIndex].Name, "Tubular Pile");
}

TEST(PileTypes, BuiltInTableParsesToSeventeenEntries)
{
    const TNVOXSetup setup = recordWithBuiltInTypes();
    ASSERT_EQ(setup.PileTypes.size(), kPileTableRows);
    EXPECT_EQ(setup.PileTypes[0].Name, "SP-IA");
    EXPECT_EQ(setup.PileTypes[15].Name, "SP-50H");
    EXPECT_EQ(setup.PileTypes[15].Width, 900);
    EXPECT_DOUBLE_EQ(setup.PileTypes[15].FillRatio, 0.77);
    // The all-zero last row gives a zero BaseArea.
    EXPECT_EQ(setup.PileTypes[16].BaseArea, 0.0);
}

TEST(PileTypes, SetPipePileWorkedExample)
{
    TNVOXSetup setup = recordWithBuiltInTypes();
    // 800 comes back as EqOuterDiameter and 12 as the thickness, so the inner diameter is 776.
    // SteelArea is pi/4 x (800² - 776²) ≈ 29706.9, InnerArea is pi/4 x 776² ≈ 472947.9 and
    // Perimeter is pi x 800 ≈ 2513.27. FillRatio is 600 / 1000 = 0.6, and BaseArea = 29706.9 +
    // 472947.9 x 0.4 ≈ 218886.1.
    ASSERT_TRUE(setup.SetPipePile(1000, 800, 12, 600, "Steel Pipe Pile"));
    const Pile_Data& p = setup.PileTypes[kPipePileIndex];
    EXPECT_EQ(p.Width, 0);
    EXPECT_EQ(p.Height, 0.0);
    EXPECT_EQ(p.Thickness, 12.0);
    EXPECT_NEAR(p.SteelArea, 29706.9, 0.05);
    EXPECT_NEAR(p.InnerArea, 472947.9, 0.05);
    EXPECT_NEAR(p.Perimeter, 2513.27, 0.005);
    EXPECT_DOUBLE_EQ(p.FillRatio, 0.6);
    EXPECT_NEAR(p.BaseArea, 218886.1, 0.05);
    // Width, Height, TotalArea, MassPerMetre and the inner equivalent diameter are zero.
    EXPECT_EQ(p.EqOuterDiameter, 800.0);
    EXPECT_EQ(p.EqInnerDiameter, 0.0);
    EXPECT_EQ(p.TotalArea, 0.0);
    EXPECT_EQ(p.MassPerMetre, 0.0);
}

TEST(PileTypes, SetPipePileFillRatioEnds)
{
    TNVOXSetup setup = recordWithBuiltInTypes();
    // A fourth argument of 0 gives ratio 0, so BaseArea is the steel plus all of the inner area;
    // 1000 / 1000 gives 1, so BaseArea is the steel alone.
    ASSERT_TRUE(setup.SetPipePile(1000, 800, 12, 0, "p"));
    Pile_Data p = setup.PileTypes[kPipePileIndex];
    EXPECT_EQ(p.FillRatio, 0.0);
    EXPECT_NEAR(p.BaseArea, p.SteelArea + p.InnerArea, 1e-6);

    ASSERT_TRUE(setup.SetPipePile(1000, 800, 12, 1000, "p"));
    p = setup.PileTypes[kPipePileIndex];
    EXPECT_EQ(p.FillRatio, 1.0);
    EXPECT_NEAR(p.BaseArea, p.SteelArea, 1e-6);

    // A first argument of 0 gives ratio 0 rather than a division by zero.
    ASSERT_TRUE(setup.SetPipePile(0, 800, 12, 500, "p"));
    EXPECT_EQ(setup.PileTypes[kPipePileIndex].FillRatio, 0.0);
}

TEST(PileTypes, SetPipePileWithoutTheEntryChangesNothing)
{
    TNVOXSetup setup;
    for (int row = 0; row < kPipePileIndex; ++row)
        ASSERT_TRUE(setup.AddPileType(QString::number(row), "1,1,1,1,1,1,1,0.5"));
    // With only 16 entries there is no entry at kPipePileIndex, so the call returns false and
    // leaves every entry as it was.
    EXPECT_FALSE(setup.SetPipePile(1000, 800, 12, 600, "Tubular Pile"));
    ASSERT_EQ(setup.PileTypes.size(), kPipePileIndex);
    EXPECT_EQ(setup.PileTypes.last().Name, "15");
    EXPECT_DOUBLE_EQ(setup.PileTypes.last().Thickness, 1.0);
}
