/*
 * Tests the estimation parameter file. SavePPTIni writes sections of numbers, soil items, pile
 * rows and thesis names, and LoadPPTIni reads them back into a record that already holds its
 * defaults. The fixture gives each test a temporary path and a defaulted record. loadText writes a
 * text to that path and loads it into a fresh defaulted record, so any key the text lacks or can't
 * use keeps its default. The tests cover the exact layout, the rounding of hundredths, the
 * fallbacks, how pile rows are rebuilt, and failure handling.
 */
#include "support/SetupFileTestSupport.h"

#include "core/platform/IniFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/settings/PPTParamFile.h"
#include "core/settings/SetupFields.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

using namespace setupfiletest;

namespace {

struct PPTParamFileTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(kPPTParamFileName);
    TNVOXSetup setup;

    // The defaulted record is what the first save writes and what loaded records are compared
    // against.
    PPTParamFileTest() { setup.SetDefault(0); }

    // Loads a file made of the given lines into a record holding the defaults.
    TNVOXSetup loadText(const QString& text)
    {
        writeAll(path, text.toUtf8());
        TNVOXSetup loaded;
        loaded.SetDefault(0);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(loaded.LoadPPTIni(path));
        return loaded;
    }
};

// Collects the pile type names in order, so whole lists can be compared.
QStringList pileNames(const TNVOXSetup& s)
{
    QStringList names;
    for (const Pile_Data& p : s.PileTypes)
        names.append(p.Name);
    return names;
}

} // namespace

TEST_F(PPTParamFileTest, FirstFileHoldsTheDefaultsInSectionOrder)
{
    ASSERT_TRUE(setup.SavePPTIni(path));
    const QStringList lines = fileLines(path);
    // UpperLimits is stored in hundredths, so its default 10 is written as 0.1. The first 21 items
    // end with SOIL_ITEM3, and [PILE_DATA] follows at index 22.
    const QStringList head = lines.mid(0, 21);
    EXPECT_EQ(
        head,
        QStringList(
            {"[PPT_DATA]",    "UpperLimits=0.1", "LowerLimits=0.2", "Alpha=0.9", "Beta=0.9", "Gammat=17",
             "Gammasat=18",   "Pa=100",          "A=1.2",           "y=0.45",    "Cn=0.025", "FFR_Alpha=0.1",
             "DeltazPPT=0.5", "tT=0.04",         "wT=0.065",        "SPTe=0.8",  "",         "[SOIL_DATA]",
             "SOIL_ITEM1=25", "SOIL_ITEM2=35",   "SOIL_ITEM3=45"}));
    // Sixteen PILE_NAME lines (indices 23 to 38) come before sixteen PILE_ITEM lines (39 to 54):
    // of the 17 pile types only the first 16 are written, and the final check confirms the Steel
    // Pipe Pile name never appears.
    ASSERT_EQ(lines.at(22), "[PILE_DATA]");
    EXPECT_EQ(lines.at(23), "PILE_NAME1=SP-IA");
    EXPECT_EQ(lines.at(38), "PILE_NAME16=SP-50H");
    EXPECT_EQ(lines.at(39), "PILE_ITEM1=400,85,8,4521,30800,1210,35.5,0.68");
    EXPECT_EQ(lines.at(54), "PILE_ITEM16=900,370,17,21270,166837,2832,186,0.77");
    EXPECT_EQ(lines.at(55), "");
    EXPECT_EQ(lines.at(56), "[THESIS_DATA]");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines.at(57 + i), "THESIS_NAME" + QString::number(i + 1) + "=" + setup.THESIS_NAME[i]);
        EXPECT_FALSE(setup.THESIS_NAME[i].isEmpty());
    }
    EXPECT_EQ(lines.mid(60), QStringList({"", ""}));
    EXPECT_FALSE(lines.join('\n').contains("Steel Pipe Pile"));
}

TEST_F(PPTParamFileTest, HundredthsAreReadRounded)
{
    // Values are rounded to the nearest hundredth: "0.57" gives 57, "1E-1" gives 10 and "-0.07"
    // gives -7. A text that is no number, or an empty one, keeps the default 10.
    const std::pair<const char*, int> cases[] = {
        {"0.3", 30},  {"0.31", 31}, {"0.32", 32}, {"0.5", 50},   {"0.7", 70}, {"0.03", 3},
        {"0.29", 29}, {"0.57", 57}, {"1E-1", 10}, {"-0.07", -7}, {"abc", 10}, {"", 10},
    };
    for (const auto& [text, expected] : cases) {
        const TNVOXSetup s =
            loadText(QStringLiteral("[PPT_DATA]\nUpperLimits=%1\n").arg(QLatin1String(text)));
        EXPECT_EQ(s.UpperLimits, expected) << text;
    }
}

TEST_F(PPTParamFileTest, HundredthsSurviveTheirTextForm)
{
    // Every hundredth from -20 to 20 through the text the file holds, in
    // memory: 0.29 x 100 is 28.999... and must come back as 29.
    for (int v = -2000; v <= 2000; ++v) {
        // Four members with different signs and sizes; Beta reaches ±14000, which is ±140.00 in
        // the text.
        setup.UpperLimits = v;
        setup.LowerLimits = v + 1;
        setup.Alpha = -v;
        setup.Beta = v * 7;
        IniFile written;
        // Only the PPTData fields go through an IniFile and its text lines, with no file on disk.
        // They are read back into a record that never had its defaults set.
        writeFields(written, setup, FieldRun::PPTData);
        IniFile read;
        read.parse(written.lines().join(QLatin1Char('\n')));
        TNVOXSetup back;
        readFields(read, back, FieldRun::PPTData);
        // ASSERT ends the loop at the first failing value, and the streamed v names that value.
        ASSERT_EQ(std::tie(back.UpperLimits, back.LowerLimits, back.Alpha, back.Beta),
                  std::tie(setup.UpperLimits, setup.LowerLimits, setup.Alpha, setup.Beta))
            << v;
    }
}

TEST_F(PPTParamFileTest, EveryValueSurvivesASaveAndLoad)
{
    // changeFields moves every PPTData field off its default. The lines after it add extremes: the
    // largest int, tiny and negative fractions, 1e20, and thesis names holding a comma, nothing,
    // or an equals sign.
    changeFields(setup, {FieldRun::PPTData});
    setup.Gammasat = 2147483647;
    setup.Cn = 1e-7;
    setup.y = -0.000125;
    setup.SOIL_ITEM = {0.25, 35.125, 1e20};
    setup.THESIS_NAME = {QString::fromUtf16(u"\u8AD6\u6587 1, p.3"), "", "x=y"};
    ASSERT_TRUE(setup.SavePPTIni(path));
    TNVOXSetup back;
    back.SetDefault(0);
    ASSERT_TRUE(back.LoadPPTIni(path));
    // fieldValues covers the plain PPTData fields; the arrays, the pile names and the pile table
    // are compared separately.
    EXPECT_EQ(fieldValues(back, {FieldRun::PPTData}), fieldValues(setup, {FieldRun::PPTData}));
    EXPECT_EQ(back.SOIL_ITEM, setup.SOIL_ITEM);
    EXPECT_EQ(back.THESIS_NAME, setup.THESIS_NAME);
    EXPECT_EQ(pileNames(back), pileNames(setup));
    EXPECT_EQ(back.PileTable, setup.PileTable);
}

TEST_F(PPTParamFileTest, IntegersAndFloatsFallBackWhenNotNumbers)
{
    // Section and key names match regardless of case. "0x14" reads as 20, so hexadecimal is
    // accepted for integers. An empty Pa and "1,5" for A keep the defaults 100 and 1.2, while
    // "2E-2" reads as 0.02.
    const TNVOXSetup s = loadText("[ppt_data]\ngammat=17.5\nGammasat=0x14\nPa=\nA=1,5\ny=2E-2\n");
    EXPECT_EQ(s.Gammat, 17);
    EXPECT_EQ(s.Gammasat, 20);
    EXPECT_EQ(s.Pa, 100);
    EXPECT_EQ(s.A, 1.2);
    EXPECT_EQ(s.y, 0.02);
    // No literature section: empty texts, not the defaults.
    EXPECT_EQ(s.THESIS_NAME, (std::array<QString, 3>{}));
}

TEST_F(PPTParamFileTest, PileRowsAreRebuiltWithTheSteelPipePileLast)
{
    // Without the section the list is the defaults'.
    TNVOXSetup s = loadText("[PPT_DATA]\nPa=90\n");
    // 17 entries: the 16 rows the file can hold plus the Steel Pipe Pile.
    ASSERT_EQ(s.PileTypes.size(), 17);
    EXPECT_EQ(pileNames(s), pileNames(setup));
    EXPECT_DOUBLE_EQ(s.PileTypes[0].BaseArea, setup.PileTypes[0].BaseArea);

    // A renamed row renames the pile type, not the table's name column; its
    // numbers replace the table's text.
    s = loadText("[PILE_DATA]\nPILE_NAME3=My III\nPILE_ITEM3=400,125,13,7000,42854,1440,60,0.6\n");
    ASSERT_EQ(s.PileTypes.size(), 17);
    EXPECT_EQ(s.PileTypes[2].Name, "My III");
    EXPECT_EQ(s.PileTable[2][0], "SP-III");
    EXPECT_EQ(s.PileTable[2][1], "400,125,13,7000,42854,1440,60,0.6");
    // SteelArea is the fourth number of the row, 7000.
    EXPECT_EQ(s.PileTypes[2].SteelArea, 7000);
    // The entry past the file's 16 rows keeps its name.
    EXPECT_EQ(s.PileTypes[16].Name, "Steel Pipe Pile");

    // Written again (after the file was deleted): names from the pile types,
    // numbers from the table.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(s.SavePPTIni(path));
    const QStringList lines = fileLines(path);
    EXPECT_TRUE(lines.contains("PILE_NAME3=My III"));
    EXPECT_TRUE(lines.contains("PILE_ITEM3=400,125,13,7000,42854,1440,60,0.6"));
}

TEST_F(PPTParamFileTest, MalformedPileRowsFallBackToTheirDefaultRow)
{
    // None of these texts gives a usable row of eight numbers. The loader then keeps row 1's
    // default name and numbers, even over the PILE_NAME1 given, while row 2's name is applied on
    // its own.
    const char* malformed[] = {
        "400,abc,8,4521,30800,1210,35.5,0.68", // not a number
        "400,85,8,4521,30800,1210,35.5",       // seven numbers
        "",
        "400,,8,4521,30800,1210,35.5,0.68",
    };
    for (const char* text : malformed) {
        TNVOXSetup s = loadText(QStringLiteral("[PILE_DATA]\nPILE_NAME1=Broken\nPILE_ITEM1=%1\n"
                                               "PILE_NAME2=Fine\n")
                                    .arg(QLatin1String(text)));
        ASSERT_EQ(s.PileTypes.size(), 17) << text;
        EXPECT_EQ(s.PileTypes[0].Name, "SP-IA") << text;
        EXPECT_EQ(s.PileTypes[0].Width, 400) << text;
        EXPECT_DOUBLE_EQ(s.PileTypes[0].BaseArea, setup.PileTypes[0].BaseArea) << text;
        EXPECT_EQ(s.PileTable[0][1], setup.PileTable[0][1]) << text;
        EXPECT_EQ(s.PileTypes[1].Name, "Fine");
        EXPECT_EQ(s.PileTypes[16].Name, "Steel Pipe Pile");
        // The tubular pile entry exists for the estimation to fill.
        EXPECT_TRUE(s.SetPipePile(1000, 800, 12, 600, "Tubular Pile"));
        EXPECT_EQ(s.PileTypes.size(), 17);
    }
}

TEST_F(PPTParamFileTest, UnreadableFileChangesNothingAndFailedSaveKeepsTheOldFile)
{
    // 23 bytes ending on a byte that makes the whole load fail.
    writeAll(path, QByteArray("[PPT_DATA]\r\nPa=90\r\nA=\x82", 23));
    QString error;
    EXPECT_FALSE(setup.LoadPPTIni(path, &error));
    EXPECT_FALSE(error.isEmpty());
    // Nothing read before the bad byte, such as Pa=90, reaches the record.
    EXPECT_EQ(setup.Pa, 100);
    EXPECT_EQ(setup.PileTypes.size(), 17);

    ASSERT_TRUE(setup.SavePPTIni(path));
    const QByteArray old = readAll(path);
    // A 65536-character name pushes the file far past the 4096-byte limit set below.
    setup.THESIS_NAME[0] = QString(65536, QLatin1Char('x'));
    {
        // The limit object lives only within these braces, so the read that follows runs without
        // it.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(setup.SavePPTIni(path, &error));
    }
    // The failed save left the earlier file unchanged, byte for byte.
    EXPECT_EQ(readAll(path), old);
}
