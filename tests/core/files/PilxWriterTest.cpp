/*
 * Checks the .pilx layout that mfWritePilx produces: a UTF-8 byte-order mark, CR LF line ends, a
 * bracketed head, keys INI1 to INI65, then fixed sections for units, soil layers, the row header,
 * sample rows and a log block. The tests find lines by fixed index, so adding or dropping a head
 * line shifts every later check. Other tests cover the scroll flag code, a null record, the
 * time-column header, line breaks in user texts, a failed write that must keep the old file, and a
 * byte-for-byte golden comparison.
 */
#include "core/files/PilxWriter.h"

#include "core/data/PInData.h"
#include "core/files/SampleRows.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/FileSizeLimit.h"
#include "support/GoldenRecord.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The file's lines; checks the byte-order mark and that every line,
// the last one included, ends with CR LF.
QStringList fileLines(const QString& path)
{
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Skips the three-byte mark before decoding.
    QString text = QString::fromUtf8(bytes.mid(3));
    // Equal counts mean there is no LF without a CR and no CR without an LF.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(QLatin1Char('\r')), text.count(QStringLiteral("\r\n")));
    // Drops the final CR LF so that the split gives no empty last line.
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

QString iniValue(const QStringList& lines, int key)
{
    // The "=" in the prefix keeps key 1 from matching INI15= or any other key that starts with 1.
    const QString prefix = QStringLiteral("INI%1=").arg(key);
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    // An absent key is a nonfatal failure and compares as an empty value.
    ADD_FAILURE() << "no key " << key;
    return {};
}

void fillSettings(TNVOXSetup& s)
{
    // The exponents reappear as the comma list inside SET_UNIT.
    const int units[9] = {-1, 0, -1, 1, 0, 0, -1, 0, 0};
    for (int i = 0; i < 9; ++i)
        s.Units[i].mExponent = units[i];
    const int ppt[5] = {-1, 0, 0, 0, 7};
    for (int i = 0; i < 5; ++i)
        s.Units_PA[i].mExponent = ppt[i];
}

class PilxWriter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mDir.isValid()); }
    QString path(const char* name) const { return mDir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir mDir;
};

} // namespace

TEST_F(PilxWriter, WritesHeadSectionsRowsAndLogInOrder)
{
    TNVOXSetup s;
    fillSettings(s);
    s.SelI = {500};
    s.SelC = {501, 600, 604};
    s.ChkC = {600};
    s.Title = QStringLiteral("a,b=c");
    s.StartDepth = 150;
    s.PileLength = 1200;
    s.PInLength = 29;
    s.YEn = 2000;
    s.AutoScr = true;
    s.AutoRng = true;
    s.AutoRng_PA = true;
    s.Average = false;
    s.PileName = QStringLiteral("SP-IA");
    s.PipePileThickness = 9;
    s.GSoil_Data = {Soil_Data{100, 200, QStringLiteral("clay"), 1, 35.0}, Soil_Data{-5, 0, {}, 2, 0.125}};

    TPIn_Data r;
    r.mPileNum = 3;
    r.mPilerName = QStringLiteral("piler");
    r.mPilerNumber = QStringLiteral("007");
    r.mWaterTotal = 12.9;
    // Has more digits than INI21 keeps: 15 significant digits give 35.1234567890123.
    r.mLatitude = 35.123456789012345;
    r.mStartDateTime = 45000.5;
    r.mRunStartDateTime = 45000.75;
    r.mChuckCloseCount = 4;
    // The depth 1234 comes out as 123.4 at the start of this sample's row.
    r.AddUnit(1234, -56);
    r.AddUnit(1300, 80);

    TPIn_Histogram log;
    const QString file = path("pile.pilx");
    QString error;
    {
        // A user locale with a decimal comma changes no number of the file.
        const QLocale user;
        // The locale is restored before the assertion because a failing ASSERT returns at once and
        // would leave the German locale set for later tests.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const bool written = mfWritePilx(file, &r, s, &log, &error);
        QLocale::setDefault(user);
        ASSERT_TRUE(written) << error.toStdString();
    }
    const QStringList lines = fileLines(file);

    const QStringList head = {"[ATUNYU_DATA_MODE]11", "[FILE FORMAT VERSION]0",      "[SELECT GRAPH]500",
                              "[VISIBLE GRAPH]",      "[SELECT GRAPH C]501,600,604", "[VISIBLE GRAPH C]600",
                              "[PILE_NUM]3",          "[PILER NAME]piler",           "[PILER NUMBER]007",
                              "[INI_START]"};
    ASSERT_GE(lines.size(), 102);
    EXPECT_EQ(lines.mid(0, head.size()), head);
    for (int n = 1; n <= 65; ++n)
        EXPECT_TRUE(lines[9 + n].startsWith(QStringLiteral("INI%1=").arg(n))) << n;

    const QStringList middle = {"[INI_END]",           "[NUM_OBJ_START]",     "[NUM_OBJ_END]",
                                "[SET_INF_START]",     "[SET_INF_END]",       "[SET_RDEP_START]",
                                "[SET_RDEP_END]",      "[SET_UNIT_START]",    "-1,0,-1,1,0,0,-1,0,0",
                                "[SET_UNIT_END]",      "[SET_PPTUNIT_START]", "-1,0,0,0,",
                                "[SET_PPTUNIT_END]",   "[GSOIL_DATA_START]",  "100,200,1,35.000000",
                                "-5,0,2,0.125000",     "[GSOIL_DATA_END]",    "[ITEMLIST_START]",
                                sampleRowHeader(true), "[ITEMLIST_END]",      "[GRAPH_START]",
                                r.GetCsvLine(0),       r.GetCsvLine(1),       "[GRAPH_END]",
                                "[COLUMNAR START]"};
    // Soil layers keep their numbers, with six decimals for the last one, and drop the name. The
    // sample rows must equal the record's own CSV lines.
    EXPECT_EQ(lines.mid(75, middle.size()), middle);
    // Index 93 is the row header inside the middle block, written in the form with the time
    // column.
    EXPECT_TRUE(lines[93].endsWith(QString::fromUtf16(u"データ取得日時,予備1")));
    EXPECT_TRUE(lines[96].startsWith(QStringLiteral("123.4,-56,")));
    // A non-null log writes this marker between the columnar tags.
    EXPECT_EQ(lines[100], QStringLiteral("//DIMG FILE VER0.0"));
    EXPECT_EQ(lines.last(), QStringLiteral("[COLUMNAR END]"));

    struct Key {
        int key;
        const char* value;
    };
    // The title is written as is, with its comma and "=". 150, 1200 and 29 are each divided by
    // 100. The water total of 12.9 is cut to 12. INI23 and INI26 take 1300 and 80 from the second
    // sample.
    const Key keys[] = {
        {1, "a,b=c"},
        {2, "1.5"},
        {4, "12"},
        {5, "0.29"},
        {15, "2000"},
        {20, "4"},
        {21, "35.1234567890123"},
        {23, "1300"},
        {24, "45000.5"},
        {25, "45000.75"},
        {26, "80"},
        {27, "0"},
        {28, "12"},
        {29, "0"},
        {30, "0"},
        {35, "0"},
        {36, "0"},
        {52, "SP-IA"},
        {63, "9"},
        {64, "01"},
        {65, "0"},
    };
    for (const Key& k : keys)
        EXPECT_EQ(iniValue(lines, k.key), QString::fromLatin1(k.value)) << k.key;
}

TEST_F(PilxWriter, ScrollFlagsMapToOneCode)
{
    struct Case {
        bool scroll;
        bool range;
        const char* ini36;
        const char* ini64;
    };
    // Scroll alone gives 2 and range alone gives 1, while both on give the same code as both off.
    // INI64 repeats the code with a leading zero.
    const Case cases[] = {{false, false, "0", "00"},
                          {true, false, "2", "02"},
                          {false, true, "1", "01"},
                          {true, true, "0", "00"}};
    for (const Case& c : cases) {
        TNVOXSetup s;
        s.AutoScr = s.AutoScr_PA = c.scroll;
        s.AutoRng = s.AutoRng_PA = c.range;
        // Each case overwrites the same file, and both the record and the log may be null.
        ASSERT_TRUE(mfWritePilx(path("scroll.pilx"), nullptr, s, nullptr));
        const QStringList lines = fileLines(path("scroll.pilx"));
        EXPECT_EQ(iniValue(lines, 36), QString::fromLatin1(c.ini36));
        EXPECT_EQ(iniValue(lines, 64), QString::fromLatin1(c.ini64));
    }
}

TEST_F(PilxWriter, NullRecordWritesAFreshRecordWithoutRows)
{
    TNVOXSetup s;
    ASSERT_TRUE(mfWritePilx(path("empty.pilx"), nullptr, s, nullptr));
    const QStringList lines = fileLines(path("empty.pilx"));
    // A missing record is written as a fresh one: pile number 1, zero for INI23 and INI24, no
    // rows, and the header with the time column.
    EXPECT_EQ(lines[6], QStringLiteral("[PILE_NUM]1"));
    EXPECT_EQ(iniValue(lines, 23), QStringLiteral("0"));
    EXPECT_EQ(iniValue(lines, 24), QStringLiteral("0"));
    const qsizetype start = lines.indexOf(QStringLiteral("[GRAPH_START]"));
    ASSERT_GT(start, 0);
    EXPECT_EQ(lines[start + 1], QStringLiteral("[GRAPH_END]"));
    // Two lines above GRAPH_START: the header, then ITEMLIST_END.
    EXPECT_EQ(lines[start - 2], sampleRowHeader(true));
    // No soil column given: the block is empty.
    EXPECT_EQ(lines.mid(start + 2), QStringList({"[COLUMNAR START]", "[COLUMNAR END]"}));
}

TEST_F(PilxWriter, HeaderFollowsTheTimeColumnFlag)
{
    TNVOXSetup s;
    TPIn_Data r;
    // Clearing the flag selects the header that ends in two spare columns instead of the
    // acquisition time.
    r.mTimeColumn = 0;
    ASSERT_TRUE(mfWritePilx(path("old.pilx"), &r, s, nullptr));
    const QStringList lines = fileLines(path("old.pilx"));
    const qsizetype at = lines.indexOf(QStringLiteral("[ITEMLIST_START]"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines[at + 1], sampleRowHeader(false));
    EXPECT_TRUE(lines[at + 1].endsWith(QString::fromUtf16(u"予備1,予備2")));
}

TEST_F(PilxWriter, LineBreaksInUserTextsBecomeBlanks)
{
    TNVOXSetup s;
    s.Title = QStringLiteral("first\r\nsecond");
    s.Remarks = QStringLiteral("a\nb\rc");
    s.PrjName = QStringLiteral("site\n[GRAPH_START]");
    s.PileName = QStringLiteral("P\r\n");
    s.Measurer = QStringLiteral("\n");
    TPIn_Data r;
    r.mPilerName = QStringLiteral("name\r\n2");
    r.mPilerNumber = QStringLiteral("1\n2");
    ASSERT_TRUE(mfWritePilx(path("texts.pilx"), &r, s, nullptr));
    const QStringList lines = fileLines(path("texts.pilx"));
    // Each CR, LF or CR LF pair becomes one blank, so "first\r\nsecond" gains one blank and
    // "a\nb\rc" gains two.
    EXPECT_EQ(lines[7], QStringLiteral("[PILER NAME]name 2"));
    EXPECT_EQ(lines[8], QStringLiteral("[PILER NUMBER]1 2"));
    EXPECT_EQ(iniValue(lines, 1), QStringLiteral("first second"));
    EXPECT_EQ(iniValue(lines, 12), QStringLiteral("a b c"));
    EXPECT_EQ(iniValue(lines, 6), QStringLiteral("site [GRAPH_START]"));
    EXPECT_EQ(iniValue(lines, 52), QStringLiteral("P "));
    EXPECT_EQ(iniValue(lines, 54), QStringLiteral(" "));
    // Nothing else moved: the head still ends where it should.
    EXPECT_EQ(lines[75], QStringLiteral("[INI_END]"));
}

TEST_F(PilxWriter, FailedWriteKeepsTheOldFile)
{
    const QString file = path("kept.pilx");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    TNVOXSetup s;
    QString error;
    bool written = true;
    {
        // The failure happens inside this scope. The old bytes surviving shows that the target is
        // not replaced by a partly written file.
        FileSizeLimit limit(64);
        written = mfWritePilx(file, nullptr, s, nullptr, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(file), QByteArray("old contents"));

    // A folder that does not exist also makes the write fail.
    EXPECT_FALSE(mfWritePilx(path("no/such/folder/x.pilx"), nullptr, s, nullptr, &error));
}

// The golden file fixes the whole layout, the place of every column of a
// sample row included: its rows come from a record in which every item and
// flag has a value of its own.
TEST_F(PilxWriter, RecordMatchesTheGoldenFile)
{
    TNVOXSetup s;
    s.SetDefault(0);
    s.StartDepth = 250;
    TPIn_Data r;
    r.mStartDateTime = 46003.375;
    r.mRunStartDateTime = 46003.5;
    goldenrecord::fill(r);
    TPIn_Histogram log;
    const QString file = path("default.pilx");
    ASSERT_TRUE(mfWritePilx(file, &r, s, &log));
    const QString golden = QStringLiteral(TALVERO_SOURCE_DIR "/tests/core/files/golden/default.pilx");
    // Setting TALVERO_UPDATE_GOLDEN rewrites the golden file from this run. The old file is
    // removed first because QFile::copy does not overwrite an existing file.
    if (qEnvironmentVariableIsSet("TALVERO_UPDATE_GOLDEN")) {
        QFile::remove(golden);
        ASSERT_TRUE(QFile::copy(file, golden));
    }
    EXPECT_EQ(readAll(file), readAll(golden));
}
