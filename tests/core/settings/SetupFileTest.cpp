/*
 * Tests the main settings file that SaveIni writes and LoadIni reads. It covers a full round trip
 * of a record in which every stored member was changed, the exact order of sections and keys, the
 * fallbacks for missing sections, and how selections, colours, reference piles, ground layers,
 * texts and numbers are read. The fixture supplies a temporary path. pileFile creates real files,
 * because loading keeps only piles whose file exists; loadText loads given bytes into a fresh
 * record. The failure tests check that a bad load leaves the record's values and a failed save
 * leaves the old file.
 */
#include "support/SetupFileTestSupport.h"

#include "core/data/PInData.h"
#include "core/platform/CodePage.h"
#include "core/settings/NVOXSetup.h"
#include "core/settings/SetupFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

using namespace talvero;

using namespace setupfiletest;

namespace {

// The field runs the main file holds, compared as a whole through fieldValues.
constexpr std::initializer_list<FieldRun> kSettingsRuns = {FieldRun::Dr, FieldRun::Pj, FieldRun::PAGraph,
                                                           FieldRun::PASite};

// Builds a QString from a UTF-16 literal, for the non-Latin texts.
QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

struct SetupFileTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(kSetupFileName);

    // A pile file that exists, named by the reference and comparison keys.
    QString pileFile(const QString& name)
    {
        const QString file = dir.filePath(name);
        writeAll(file, "pile");
        return file;
    }

    // A pile record that carries only its path, which is all the file holds for a pile.
    static std::shared_ptr<TPIn_Data> pileAt(const QString& file)
    {
        auto pile = std::make_shared<TPIn_Data>();
        pile->mFilePath = file;
        return pile;
    }

    // loaded gets no SetDefault here, so every value it holds after LoadIni was set by the load
    // itself.
    TNVOXSetup loadText(const QByteArray& text, bool expectOk = true)
    {
        writeAll(path, text);
        TNVOXSetup loaded;
        EXPECT_EQ(loaded.LoadIni(path), expectOk);
        return loaded;
    }
};

// -2 marks an id with no line; no colour in these tests takes that value.
int colourOf(const LineList& lines, int id)
{
    for (const auto& line : lines) {
        if (line->mItemId == id)
            return line->mColour;
    }
    return -2;
}

QStringList paths(const PileRecordList& piles)
{
    QStringList out;
    for (const auto& pile : piles)
        out.append(pile->mFilePath);
    return out;
}

// Keeps the section header lines, in file order.
QStringList sectionNames(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        if (line.startsWith('['))
            out.append(line);
    }
    return out;
}

// A record in which every stored member differs from its default.
TNVOXSetup changedRecord(SetupFileTest& t)
{
    TNVOXSetup s;
    s.SetDefault(0);
    changeFields(s, kSettingsRuns);
    for (std::size_t k = 0; k < s.Units.size(); ++k)
        s.Units[k].Assign(u(u"\u5358\u4F4D") + QString::number(k), static_cast<int>(k) - 4);
    // 0x123456 is written in decimal as 1193046; colours 0 and 0xFFFFFF cover both ends.
    s.LinesI[0]->mColour = 0x123456;
    s.LinesI[49]->mColour = 0;
    s.LinesC[40]->mColour = 0xFFFFFF;
    s.SelI = {9, 500, 13};
    s.ChkI = {13};
    s.SelC = {633, 300};
    s.ChkC = {};
    // The reference and comparison piles point to files made in the temporary folder, because the
    // load drops paths that don't exist.
    s.BaseData = {t.pileAt(t.pileFile("ref 1.pilx")), t.pileAt(t.pileFile(u(u"\u57FA\u6E96.pilx")))};
    s.BaseA = {true, false};
    s.BaseAL = {AlertMargins{10, -20}, AlertMargins{30, 40}};
    s.CompData = {t.pileAt(t.pileFile("c1.pilx")), t.pileAt(t.pileFile("c2.pilx")),
                  t.pileAt(t.pileFile("c3.pilx"))};
    // The histories include empty entries, which must survive the round trip too.
    s.PrjNameHistory = {"one", "", u(u"\u4E8C")};
    s.OpeNameHistory = {"o"};
    s.McnNameHistory = {"m1", "m2"};
    s.WeatherHistory = {"w"};
    s.AugHeadHistory = {""};
    s.ProcHistory = {"p"};
    s.PileTypeHistory = {"t1", "t2", "t3"};
    s.NS_Now = {501, 999, 0};
    s.NS_Set = {};
    s.NS_J_Now = {318};
    // Duplicate ids such as 401 are kept.
    s.NS_J_Set = {401, 401};
    s.NS_A_Now = {};
    s.NS_A_Set = {527};
    s.NS_V_Now = {320, 319};
    s.NS_V_Set = {528};
    // The last PPT unit is left alone; the written file holds no unit after index 3.
    for (std::size_t k = 0; k + 1 < s.Units_PA.size(); ++k)
        s.Units_PA[k].Assign("pu" + QString::number(k), static_cast<int>(k) + 1);
    // The file writes the tubular pile keys from the pile's own values, so these must equal them
    // for the round trip to match.
    s.PipePileSoilLength = s.SoilLength;
    s.PipePileODiameter = s.PileODiameter;
    s.PipePileThickness = s.PileThickness;
    s.SurveyHistory = {"s"};
    s.TestNoHistory = {"1", "2"};
    s.PlaceHistory = {};
    s.PileNameHistory = {"SP-IA"};
    s.TrialistsNameHistory = {"x"};
    s.MeasurerHistory = {"y", ""};
    // Layer names stay empty because the layer text has no name field.
    s.GSoil_Data = {Soil_Data{0, 150, "", 2, 12.5}, Soil_Data{150, 900, "", 0, 25.125}};
    // The unselected lists are rebuilt from the selections just set, so RestI and RestC match what
    // the load computes.
    s.BuildUnselectedLists(s.SelI);
    s.BuildUnselectedLists(s.SelC);
    return s;
}

} // namespace

TEST_F(SetupFileTest, SaveAndLoadReproduceEveryStoredMember)
{
    const TNVOXSetup s = changedRecord(*this);
    ASSERT_TRUE(s.SaveIni(path));
    const QByteArray first = readAll(path);

    TNVOXSetup b;
    // A history entry held before the load; the load appends to it rather than replacing it.
    b.PrjNameHistory = {"kept"};
    ASSERT_TRUE(b.LoadIni(path));

    EXPECT_EQ(fieldValues(b, kSettingsRuns), fieldValues(s, kSettingsRuns));
    for (std::size_t k = 0; k < s.Units.size(); ++k) {
        EXPECT_EQ(b.Units[k].mUnit, s.Units[k].mUnit);
        EXPECT_EQ(b.Units[k].mExponent, s.Units[k].mExponent);
    }
    for (const auto& line : s.LinesI)
        EXPECT_EQ(colourOf(b.LinesI, line->mItemId), line->mColour) << line->mItemId;
    for (const auto& line : s.LinesC)
        EXPECT_EQ(colourOf(b.LinesC, line->mItemId), line->mColour) << line->mItemId;
    EXPECT_EQ(b.SelI, s.SelI);
    EXPECT_EQ(b.ChkI, s.ChkI);
    EXPECT_EQ(b.RestI, s.RestI);
    EXPECT_EQ(b.SelC, s.SelC);
    EXPECT_EQ(b.ChkC, s.ChkC);
    EXPECT_EQ(b.RestC, s.RestC);
    EXPECT_EQ(paths(b.BaseData), paths(s.BaseData));
    // Only the path comes back: the loaded pile holds no data.
    EXPECT_EQ(b.BaseData[0]->GetCount(), 0);
    EXPECT_EQ(b.BaseA, s.BaseA);
    for (std::size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(b.BaseAL[n].AL1, s.BaseAL[n].AL1);
        EXPECT_EQ(b.BaseAL[n].AL2, s.BaseAL[n].AL2);
    }
    EXPECT_EQ(paths(b.CompData), paths(s.CompData));
    // Histories are appended to what the record held.
    EXPECT_EQ(b.PrjNameHistory, QStringList{"kept"} + s.PrjNameHistory);
    EXPECT_EQ(std::tie(b.OpeNameHistory, b.McnNameHistory, b.WeatherHistory, b.AugHeadHistory, b.ProcHistory,
                       b.PileTypeHistory),
              std::tie(s.OpeNameHistory, s.McnNameHistory, s.WeatherHistory, s.AugHeadHistory, s.ProcHistory,
                       s.PileTypeHistory));
    EXPECT_EQ(
        std::tie(b.NS_Now, b.NS_Set, b.NS_J_Now, b.NS_J_Set, b.NS_A_Now, b.NS_A_Set, b.NS_V_Now, b.NS_V_Set),
        std::tie(s.NS_Now, s.NS_Set, s.NS_J_Now, s.NS_J_Set, s.NS_A_Now, s.NS_A_Set, s.NS_V_Now, s.NS_V_Set));
    for (std::size_t k = 0; k < s.Units_PA.size(); ++k) {
        EXPECT_EQ(b.Units_PA[k].mUnit, s.Units_PA[k].mUnit) << k;
        EXPECT_EQ(b.Units_PA[k].mExponent, s.Units_PA[k].mExponent) << k;
    }
    // The last PPT unit is not stored and loads as empty.
    EXPECT_EQ(b.Units_PA[4].mUnit, "");
    EXPECT_EQ(std::tie(b.PipePileSoilLength, b.PipePileODiameter, b.PipePileThickness),
              std::tie(s.PipePileSoilLength, s.PipePileODiameter, s.PipePileThickness));
    EXPECT_EQ(std::tie(b.SurveyHistory, b.TestNoHistory, b.PlaceHistory, b.PileNameHistory,
                       b.TrialistsNameHistory, b.MeasurerHistory),
              std::tie(s.SurveyHistory, s.TestNoHistory, s.PlaceHistory, s.PileNameHistory,
                       s.TrialistsNameHistory, s.MeasurerHistory));
    ASSERT_EQ(b.GSoil_Data.size(), s.GSoil_Data.size());
    for (qsizetype i = 0; i < s.GSoil_Data.size(); ++i) {
        EXPECT_EQ(b.GSoil_Data[i].Top, s.GSoil_Data[i].Top);
        EXPECT_EQ(b.GSoil_Data[i].Bottom, s.GSoil_Data[i].Bottom);
        EXPECT_EQ(b.GSoil_Data[i].Kind, s.GSoil_Data[i].Kind);
        EXPECT_EQ(b.GSoil_Data[i].Value, s.GSoil_Data[i].Value);
    }

    // Written again, the loaded record gives the same file, byte for byte
    // (bar the history entry the loaded record held before).
    b.PrjNameHistory.removeFirst();
    ASSERT_TRUE(b.SaveIni(path));
    EXPECT_EQ(readAll(path), first);
}

TEST_F(SetupFileTest, WritesSectionsAndKeysInTheirOrder)
{
    TNVOXSetup s = changedRecord(*this);
    // A single reference pile, which changes what [BC] holds.
    s.BaseData.removeLast();
    ASSERT_TRUE(s.SaveIni(path));
    const QStringList lines = fileLines(path);
    EXPECT_EQ(sectionNames(lines), QStringList({"[Dr]", "[Sh]", "[BC]", "[Pj]", "[NS]", "[NS_J]", "[NS_A]",
                                                "[NS_V]", "[PA]", "[GP]"}));
    const auto kv = [](const char* key, auto value) {
        return QLatin1String(key) + QLatin1Char('=') + QVariant(value).toString();
    };
    // Index 0 is the [Dr] header, and the next 19 lines are its keys in order, ending with unit 0
    // and the exponent -4 set by changedRecord.
    EXPECT_EQ(lines.mid(1, 19),
              QStringList({kv("YSt", s.YSt), kv("YEn", s.YEn), kv("YSc", s.YSc), kv("XSt_It", s.XSt_It),
                           kv("XEn_It", s.XEn_It), kv("XSc_It", s.XSc_It), kv("XSt_CA", s.XSt_CA),
                           kv("XEn_CA", s.XEn_CA), kv("XSc_CA", s.XSc_CA), kv("XSt_CB", s.XSt_CB),
                           kv("XEn_CB", s.XEn_CB), kv("XSc_CB", s.XSc_CB), kv("AutoScr", 1), kv("AutoRng", 1),
                           kv("Average", 0), kv("SampNum", s.SampNum), kv("LineWidth", s.LineWidth),
                           u(u"Unit0N=\u5358\u4F4D0"), "Unit0P=-4"}));
    const qsizetype sh = lines.indexOf("[Sh]");
    // LinesI[0], id 500, holds colour 0x123456 = 1193046; LinesI[49], id 9, closes the 50 ColI
    // lines.
    EXPECT_EQ(lines.at(sh + 1), "ColI500=1193046");
    EXPECT_EQ(lines.at(sh + 50), "ColI9=0");
    EXPECT_EQ(lines.mid(sh + 51, 4), QStringList({"SelI0=9", "SelI1=500", "SelI2=13", "ChkI0=13"}));
    // The comparison graph follows: every colour, then its selection.
    const qsizetype selC = lines.indexOf("SelC0=633");
    // selC lies past the four selection lines and one ColC line for each comparison line.
    EXPECT_EQ(selC, sh + 55 + s.LinesC.size());
    for (qsizetype i = sh + 55; i < selC; ++i)
        EXPECT_TRUE(lines.at(i).startsWith("ColC")) << lines.at(i).toStdString();
    // An empty ChkC writes no key, and a blank line closes the section.
    EXPECT_EQ(lines.mid(selC, 3), QStringList({"SelC0=633", "SelC1=300", ""}));
    // One reference pile: alert line 2 is not written.
    const qsizetype bc = lines.indexOf("[BC]");
    // Slot 0's path, on flag and two margins, followed by the three comparison paths.
    EXPECT_EQ(lines.mid(bc + 1, 8),
              QStringList({"Base0N=" + s.BaseData[0]->mFilePath, "Base0A=1", "Base0AL1=10", "Base0AL2=-20",
                           "Comp0N=" + s.CompData[0]->mFilePath, "Comp1N=" + s.CompData[1]->mFilePath,
                           "Comp2N=" + s.CompData[2]->mFilePath, ""}));
    const qsizetype pj = lines.indexOf("[Pj]");
    EXPECT_EQ(lines.mid(pj + 1, 14),
              QStringList({kv("PrjName", s.PrjName), kv("OpeName", s.OpeName), kv("McnName", s.McnName),
                           kv("Weather", s.Weather), kv("AugHead", s.AugHead), kv("Title", s.Title),
                           kv("Proc", s.Proc), kv("PileType", s.PileType), kv("PileLength", s.PileLength),
                           kv("PInLength", s.PInLength), kv("StartDepth", s.StartDepth),
                           kv("PileWeight", s.PileWeight), kv("ChuckWeight", s.ChuckWeight),
                           kv("Remarks", s.Remarks)}));
    // The histories follow the 14 project keys, PrjName entries first and empty ones included.
    EXPECT_EQ(lines.mid(pj + 15, 4),
              QStringList({"PrjName0=one", "PrjName1=", u(u"PrjName2=\u4E8C"), "OpeName0=o"}));
    const qsizetype ns = lines.indexOf("[NS]");
    // Empty lists write no keys, so [NS] has no Set entries, while the duplicate Set ids in [NS_J]
    // are both written.
    EXPECT_EQ(lines.mid(ns, 5), QStringList({"[NS]", "Now0=501", "Now1=999", "Now2=0", ""}));
    EXPECT_EQ(lines.mid(lines.indexOf("[NS_J]"), 5),
              QStringList({"[NS_J]", "Now0=318", "Set0=401", "Set1=401", ""}));
    const qsizetype pa = lines.indexOf("[PA]");
    EXPECT_EQ(lines.mid(pa + 1, 3),
              QStringList({kv("YSt", s.YSt_PA), kv("YEn", s.YEn_PA), kv("YSc", s.YSc_PA)}));
    // The PPT units start at pa + 18 with two lines each, so Unit3P, holding the exponent 3 + 1,
    // is at pa + 25.
    EXPECT_EQ(lines.mid(pa + 16, 3), QStringList({"AutoScr=1", "AutoRng=1", "Unit0N=pu0"}));
    EXPECT_EQ(lines.at(pa + 25), "Unit3P=4");
    EXPECT_EQ(lines.mid(pa + 26, 6),
              QStringList({kv("Survey", s.Survey), kv("TestNo", s.TestNo), kv("Place", s.Place),
                           kv("PileName", s.PileName), kv("TrialistsName", s.TrialistsName),
                           kv("Measurer", s.Measurer)}));
    // The tubular pile keys repeat the pile's own values.
    EXPECT_EQ(
        lines.mid(pa + 32, 11),
        QStringList({kv("HoleOpeAlt", s.HoleOpeAlt), kv("WatLv", s.WatLv), kv("SoilLength", s.SoilLength),
                     kv("PileODiameter", s.PileODiameter), kv("PileThickness", s.PileThickness),
                     kv("NumBit", s.NumBit), kv("PipePileSoilLength", s.SoilLength),
                     kv("PipePileODiameter", s.PileODiameter), kv("PipePileThickness", s.PileThickness),
                     kv("MachineIndex", s.MachineIndex), "Survey0=s"}));
    // Each layer is written as top, bottom, kind and a value with six decimals; the file's lines
    // end in two empty items.
    EXPECT_EQ(lines.mid(lines.indexOf("[GP]")), QStringList({"[GP]", "GSoil_Data0=0,150,2,12.500000",
                                                             "GSoil_Data1=150,900,0,25.125000", "", ""}));
}

TEST_F(SetupFileTest, MissingSectionsTakeTheFileFallbacks)
{
    TNVOXSetup defaults;
    defaults.SetDefault(0);
    // Only [Pj] is present; every other section takes the load's fallbacks.
    TNVOXSetup s = loadText("[Pj]\r\nPrjName=X\r\n");
    // Dr: the file's own fallbacks where they differ from the defaults.
    EXPECT_EQ(s.SampNum, 50);
    EXPECT_EQ(defaults.SampNum, 100);
    for (std::size_t k = 0; k < s.Units.size(); ++k) {
        EXPECT_EQ(s.Units[k].mUnit, defaults.Units[k].mUnit) << k;
        // The exponents of units 3 and 6 fall back to 0; the other units match the defaults.
        EXPECT_EQ(s.Units[k].mExponent, k == 3 || k == 6 ? 0 : defaults.Units[k].mExponent) << k;
    }
    EXPECT_EQ(std::tie(s.YEn, s.XEn_CA, s.Average, s.LineWidth),
              std::tie(defaults.YEn, defaults.XEn_CA, defaults.Average, defaults.LineWidth));
    // Sh: the selections are emptied, not kept at their defaults.
    EXPECT_TRUE(s.SelI.isEmpty());
    EXPECT_TRUE(s.ChkC.isEmpty());
    EXPECT_EQ(s.RestI.size(), s.LinesI.size());
    // Colours without keys keep their defaults.
    EXPECT_EQ(colourOf(s.LinesI, 402), colourOf(defaults.LinesI, 402));
    // NS: empty lists, complements complete.
    EXPECT_TRUE(s.NS_Now.isEmpty());
    // With the NS lists empty, their complements hold all items.
    EXPECT_EQ(s.NS_NowRest, s.NowItems);
    EXPECT_EQ(s.NS_V_SetRest, s.SetItems);
    // PA: no pile name, machine index -1, PPT units as the defaults.
    EXPECT_EQ(s.PileName, "");
    EXPECT_EQ(defaults.PileName, "SP-IA");
    EXPECT_EQ(s.MachineIndex, -1);
    EXPECT_EQ(s.Units_PA[3].mUnit, "MPa");
    EXPECT_EQ(s.PrjName, "X");
    // All 17 pile types are present although the file holds none.
    EXPECT_EQ(s.PileTypes.size(), 17);
}

TEST_F(SetupFileTest, SelectionsSkipGapsAndIdsWithoutALine)
{
    // A present value that is no usable id (-1, a word, an empty text, or an id without a line) is
    // skipped, but a missing key ends the list: with SelI1 absent, SelI2 is never read. "0x1F4"
    // reads as 500, and key names ignore case.
    const struct {
        const char* keys;
        QList<int> expected;
    } cases[] = {
        {"SelI0=500\nSelI1=-1\nSelI2=502\n", {500, 502}},
        {"SelI0=500\nSelI2=502\n", {500}},
        {"SelI0=abc\nSelI1=501\nSelI2=\n", {501}},
        {"SelI0=999\nSelI1=0x1F4\n", {500}},
        {"seli0=9\nSELI1=13\n", {9, 13}},
        {"SelI1=500\n", {}},
    };
    for (const auto& c : cases) {
        const TNVOXSetup s = loadText(QByteArray("[Sh]\n") + c.keys);
        EXPECT_EQ(s.SelI, c.expected) << c.keys;
        EXPECT_EQ(s.RestI.size(), s.LinesI.size() - c.expected.size()) << c.keys;
    }
    // The comparison graph only knows its own lines.
    const TNVOXSetup s = loadText("[Sh]\nSelC0=600\nSelC1=401\nChkC0=633\n");
    EXPECT_EQ(s.SelC, (QList<int>{600}));
    EXPECT_EQ(s.ChkC, (QList<int>{633}));
}

TEST_F(SetupFileTest, LineColoursInDecimalHexadecimalOrUnreadable)
{
    TNVOXSetup defaults;
    defaults.SetDefault(0);
    // 255 reads as decimal and "0x00FF00" as hexadecimal, and the 0X prefix works too. "blue", -1
    // and 0xFFFFFFFF keep the defaults, 0 is taken, and ColI999 adds no line for an unknown id.
    const TNVOXSetup s = loadText("[Sh]\nColI500=255\nColI501=0x00FF00\nColI502=blue\nColI402=-1\n"
                                  "ColI999=255\nColC600=0XFF\nColC601=0xFFFFFFFF\nColC602=0\n");
    EXPECT_EQ(colourOf(s.LinesI, 500), 255);
    EXPECT_EQ(colourOf(s.LinesI, 501), 0x00FF00);
    EXPECT_EQ(colourOf(s.LinesI, 502), colourOf(defaults.LinesI, 502));
    EXPECT_EQ(colourOf(s.LinesI, 402), colourOf(defaults.LinesI, 402));
    EXPECT_EQ(colourOf(s.LinesI, 999), -2);
    EXPECT_EQ(colourOf(s.LinesC, 600), 255);
    EXPECT_EQ(colourOf(s.LinesC, 601), colourOf(defaults.LinesC, 601));
    EXPECT_EQ(colourOf(s.LinesC, 602), 0);
    // The item graph's line 500 is not the comparison graph's.
    EXPECT_EQ(colourOf(s.LinesC, 500), colourOf(defaults.LinesC, 500));
}

TEST_F(SetupFileTest, ReferencePilesOnlyForFilesThatExist)
{
    const QString existing = pileFile("second.pilx");
    // A folder carrying a pile file's name doesn't count as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pilx"));
    // Slot 0's file is gone and slot 1's exists. Comp0N is empty, Comp1N names a folder and Comp3N
    // is missing, yet Comp4N is still read.
    const QString text = "[BC]\nBase0N=" + dir.filePath("gone.pilx")
                         + "\nBase0A=1\nBase0AL1=5\nBase0AL2=6\n"
                           "Base1N="
                         + existing
                         + "\nBase1A=0\nBase1AL1=7\nBase1AL2=8\n"
                           "Comp0N=\nComp1N="
                         + dir.filePath("folder.pilx") + "\nComp2N=" + existing
                         + "\n"
                           "Comp4N="
                         + existing + "\n";
    TNVOXSetup s = loadText(text.toUtf8());
    EXPECT_EQ(paths(s.BaseData), QStringList{existing});
    EXPECT_EQ(paths(s.CompData), QStringList({existing, existing}));
    // The alert flags and margins stay in their slots, even though only the second pile survives.
    EXPECT_EQ(s.BaseA, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(s.BaseAL[1].AL1, 7);

    // The surviving pile moves to slot 0 together with alert line 1.
    ASSERT_TRUE(s.SaveIni(path));
    const QStringList lines = fileLines(path);
    const qsizetype bc = lines.indexOf("[BC]");
    EXPECT_EQ(lines.mid(bc + 1, 4),
              QStringList({"Base0N=" + existing, "Base0A=1", "Base0AL1=5", "Base0AL2=6"}));
    EXPECT_FALSE(lines.join('\n').contains("Base1"));
}

TEST_F(SetupFileTest, GroundLayerTexts)
{
    const struct {
        const char* text;
        bool ok;
        int top, bottom, kind;
        double value;
    } cases[] = {
        {"0,150,2,12.5", true, 0, 150, 2, 12.5},
        {"0,150,2,12.500000", true, 0, 150, 2, 12.5},
        {" 10 , 20 ,1, 3.25", true, 10, 20, 1, 3.25},
        {"150.0,2E2,1,2", true, 150, 200, 1, 2.0},
        {"1\n2\r3,4", true, 1, 2, 3, 4.0},
        {"0,150,2,12,99", true, 0, 150, 2, 12.0},
        {"1,2", true, 1, 2, 0, 0.0},
        {"", true, 0, 0, 0, 0.0},
        {"0,150,2.5,12", false, 0, 0, 0, 0},
        {"0,150,2,12,", false, 0, 0, 0, 0},
        {"0,,2,12", false, 0, 0, 0, 0},
        {"a,1,1,1", false, 0, 0, 0, 0},
        {"0,150,2,12,x", false, 0, 0, 0, 0},
        {"1E20,1,1,1", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto layer = parseGroundLayer(QString::fromLatin1(c.text));
        ASSERT_EQ(layer.has_value(), c.ok) << c.text;
        if (!layer)
            continue;
        EXPECT_EQ(std::tie(layer->Top, layer->Bottom, layer->Kind), std::tie(c.top, c.bottom, c.kind))
            << c.text;
        EXPECT_EQ(layer->Value, c.value) << c.text;
    }
    // The name is not written, and the value gets six decimals: 0.1234567 rounds to 0.123457.
    EXPECT_EQ(formatGroundLayer(Soil_Data{0, 150, "name", 2, 12.5}), "0,150,2,12.500000");
    EXPECT_EQ(formatGroundLayer(Soil_Data{-5, 7, "", 1, 0.1234567}), "-5,7,1,0.123457");
}

TEST_F(SetupFileTest, DamagedGroundLayerIsDroppedAndTheRestKept)
{
    // GSoil_Data1 has a fractional kind, which the parse refuses.
    writeAll(path, "[Pj]\nPrjName0=early\n[PA]\nMachineIndex=3\n[GP]\nGSoil_Data0=0,100,1,30\n"
                   "GSoil_Data1=0,150,2.5,12\nGSoil_Data2=150,300,0,25\n");
    TNVOXSetup s;
    QString error;
    // The load still succeeds and keeps the other sections along with layers 0 and 2.
    EXPECT_TRUE(s.LoadIni(path, &error)) << error.toStdString();
    EXPECT_EQ(s.PrjNameHistory, QStringList{"early"});
    EXPECT_EQ(s.MachineIndex, 3);
    ASSERT_EQ(s.GSoil_Data.size(), 2);
    EXPECT_EQ(s.GSoil_Data[0].Bottom, 100);
    EXPECT_EQ(s.GSoil_Data[1].Top, 150);
}

TEST_F(SetupFileTest, TextsAndNumbersOfTheFile)
{
    // Section and key names in lower case; the blanks around the value are dropped.
    TNVOXSetup s = loadText(QString::fromUtf16(u"[pj]\r\nprjname=  \u73FE\u5834\u00B7\u2460  \r\n"
                                               u"PileLength=0x10\r\nPInLength=abc\r\nStartDepth=12.5\r\n"
                                               u"[Dr]\r\nYEn=abc\r\nAverage=0\r\nAutoScr=x\r\nAutoRng=-1\r\n")
                                .toUtf8());
    EXPECT_EQ(s.PrjName, QString::fromUtf16(u"\u73FE\u5834\u00B7\u2460"));
    // In [Pj], hexadecimal "0x10" gives 16, while "abc" and the fraction "12.5" both give 0.
    EXPECT_EQ(s.PileLength, 16);
    EXPECT_EQ(s.PInLength, 0);
    EXPECT_EQ(s.StartDepth, 0);
    // In [Dr], an unreadable YEn keeps its default 2000; "0" and "x" read as false, and "-1" as
    // true.
    EXPECT_EQ(s.YEn, 2000);
    EXPECT_FALSE(s.Average);
    EXPECT_FALSE(s.AutoScr);
    EXPECT_TRUE(s.AutoRng);
}

TEST_F(SetupFileTest, ReadsAFileWithoutBomInCodePage932)
{
    const QString name = QString::fromUtf16(u"\u6771\u4EAC\u73FE\u5834\u2460");
    // Code page 932 bytes with no byte order mark are still decoded.
    auto bytes = encodeCp932("[Pj]\r\nPrjName=" + name + "\r\n[Dr]\r\nUnit1N=kN-m\r\n");
    ASSERT_TRUE(bytes.has_value());
    const TNVOXSetup s = loadText(*bytes);
    EXPECT_EQ(s.PrjName, name);
    EXPECT_EQ(s.Units[1].mUnit, "kN-m");
}

TEST_F(SetupFileTest, UnreadableFileLeavesTheRecordAndFailedSaveTheFile)
{
    TNVOXSetup s;
    s.SetDefault(0);
    s.YSt = 5;
    // 16 bytes ending on a byte that fails the load; the YSt=1 before it must not reach the
    // record.
    writeAll(path, QByteArray("[Dr]\r\nYSt=1\r\nX=\x82", 16));
    QString error;
    EXPECT_FALSE(s.LoadIni(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(s.YSt, 5);
    // A file that doesn't exist fails as well.
    EXPECT_FALSE(s.LoadIni(dir.filePath("missing"), &error));

    ASSERT_TRUE(s.SaveIni(path));
    const QByteArray old = readAll(path);
    s.Remarks = QString(65536, QLatin1Char('r'));
    {
        // The limit lives only within the braces.
        FileSizeLimit limit(4096);
        error.clear();
        EXPECT_FALSE(s.SaveIni(path, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), old);
    // A folder that doesn't exist makes the save fail.
    EXPECT_FALSE(s.SaveIni(dir.filePath("no/folder/" + QString(kSetupFileName))));
}
