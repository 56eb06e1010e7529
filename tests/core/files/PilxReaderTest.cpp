#include "core/files/SectionReader.h"

#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/PilxWriter.h"
#include "core/platform/CodePage.h"
#include "core/platform/Folders.h"
#include "core/platform/TextFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/GoldenRecord.h"
#include "support/UserFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class PilxReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mSettings.SetDefault(0);
        mSlot = std::make_unique<TPIn_Data>();
    }

    QString path(const char* name) const { return mDir.filePath(QString::fromLatin1(name)); }

    QString writeLines(const char* name, const QStringList& lines)
    {
        TextWriter out;
        for (const QString& line : lines)
            out.writeLine(line);
        const QString file = path(name);
        EXPECT_TRUE(out.save(file));
        return file;
    }

    bool read(const QString& file, int mode, int version, bool writeOut = true,
              const SectionReadHooks& hooks = {})
    {
        return mfReadSectionFormat(file, mode, version, mSettings, mSoil, mSlot, file, writeOut, hooks);
    }

    QTemporaryDir mDir;
    TNVOXSetup mSettings;
    TPIn_Histogram mSoil;
    std::unique_ptr<TPIn_Data> mSlot;
};

// A mode-1 row: both sets of one depth step, 50 columns.
QString mode1Row(int depthCm, int inForce, int inTime, int outForce, int outTime)
{
    QStringList cols(50, QStringLiteral("0"));
    cols[0] = QString::number(depthCm);
    cols[1] = QString::number(inForce);
    cols[21] = QString::number(inTime);
    cols[24] = QString::number(outForce);
    cols[44] = QString::number(outTime);
    return cols.join(QLatin1Char(','));
}

// The head of a current file, as the writer makes it, with a marker line.
QStringList currentHead()
{
    QStringList lines = {"[ATUNYU_DATA_MODE]11", "[FILE FORMAT VERSION]0", "[INI_START]"};
    for (int n = 1; n <= 65; ++n)
        lines.append(QStringLiteral("INI%1=0").arg(n));
    lines.append("[INI_END]");
    return lines;
}

} // namespace

TEST_F(PilxReader, CurrentFileReadsBackWhatTheWriterWrote)
{
    TNVOXSetup s;
    s.SetDefault(0);
    s.Title = QStringLiteral("site, north=2");
    s.Remarks = QStringLiteral("pile_end [GRAPH_START]");
    s.StartDepth = 29;
    s.PileLength = 1115;
    s.YEn = 1500;
    s.AutoScr = true;
    s.Average = false;
    s.SelI = {501, 319};
    s.ChkC = {600};
    s.Units[3].mExponent = 2;
    s.Units_PA[0].mExponent = 3;
    s.Units_PA[4].mExponent = 9;
    s.GSoil_Data = {Soil_Data{0, 150, {}, 1, 35.0}, Soil_Data{150, 400, {}, 2, 45.5}};
    s.HoleOpeAlt = -20;

    TPIn_Data r;
    r.mPileNum = 7;
    r.mPilerName = QStringLiteral("ZX_end");
    r.mPilerNumber = QStringLiteral("[INI_START]9");
    r.mLatitude = 35.25;
    r.mStartDateTime = 46003.375;
    for (int i = 0; i < 3; ++i) {
        r.AddUnit(100 * (i + 1), 250 * i);
        TPIn_Unit* u = r.GetLastUnit();
        EXPECT_TRUE(u->SetItemValue(500, 40 + i));
        EXPECT_TRUE(u->SetFlag(20, 1));
        u->mCur.mAcqTime = 1700000000 + i;
        r.ApplyLiveUnit(false);
    }
    TPIn_Histogram log;
    const QString file = path("pile.pilx");
    ASSERT_TRUE(mfWritePilx(file, &r, s, &log));
    const QByteArray written = readAll(file);

    mSettings.Units_PA[4].mExponent = 1;
    ASSERT_TRUE(read(file, 11, 0));
    const TPIn_Data& back = *mSlot;
    EXPECT_EQ(back.mFilePath, file);
    EXPECT_EQ(back.mPileNum, 7);
    EXPECT_EQ(back.mPilerName, r.mPilerName);
    EXPECT_EQ(back.mPilerNumber, r.mPilerNumber);
    EXPECT_DOUBLE_EQ(back.mLatitude, 35.25);
    EXPECT_DOUBLE_EQ(back.mStartDateTime, 46003.375);
    ASSERT_EQ(back.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back.GetCsvLine(i), r.GetCsvLine(i));

    EXPECT_EQ(mSettings.Title, s.Title);
    EXPECT_EQ(mSettings.Remarks, s.Remarks);
    EXPECT_EQ(mSettings.StartDepth, 29);
    EXPECT_EQ(back.mStartDepth, 29);
    EXPECT_EQ(mSettings.PileLength, 1115);
    EXPECT_EQ(mSettings.YEn, 1500);
    EXPECT_TRUE(mSettings.AutoScr);
    EXPECT_FALSE(mSettings.Average);
    EXPECT_EQ(mSettings.HoleOpeAlt, -20);
    EXPECT_EQ(mSettings.SelI, (QList<int>{501, 319}));
    EXPECT_EQ(mSettings.ChkC, (QList<int>{600}));
    EXPECT_EQ(mSettings.Units[3].mExponent, 2);
    EXPECT_EQ(mSettings.Units_PA[0].mExponent, 3);
    EXPECT_EQ(mSettings.Units_PA[4].mExponent, 1); // the last PPT unit is not stored
    ASSERT_EQ(mSettings.GSoil_Data.size(), 2);
    EXPECT_EQ(mSettings.GSoil_Data[1].Top, 150);
    EXPECT_EQ(mSettings.GSoil_Data[1].Bottom, 400);
    EXPECT_EQ(mSettings.GSoil_Data[1].Kind, 2);
    EXPECT_DOUBLE_EQ(mSettings.GSoil_Data[1].Value, 45.5);

    // A current file is read in place: not rewritten, nothing written beside it.
    EXPECT_EQ(readAll(file), written);
    EXPECT_FALSE(QFile::exists(path("pile_P01.pilx")));
}

// Every column of the golden file's rows reads into its own item or flag,
// whatever the writer does.
TEST_F(PilxReader, GoldenRowsGiveEveryColumnToItsItem)
{
    const QString golden = QStringLiteral(TALVERO_SOURCE_DIR "/tests/core/files/golden/default.pilx");
    ASSERT_TRUE(mfReadSectionFormat(golden, 11, 0, mSettings, mSoil, mSlot, golden, true));
    ASSERT_EQ(mSlot->GetCount(), goldenrecord::kRows);
    EXPECT_EQ(mSlot->mTimeColumn, 1);
    for (int row = 0; row < goldenrecord::kRows; ++row) {
        SCOPED_TRACE(row);
        const TPIn_Unit& u = *mSlot->mUnits[std::size_t(row)];
        EXPECT_EQ(u.mTime, goldenrecord::timeTenths(row));
        EXPECT_EQ(u.mDepth, goldenrecord::depthMm(row));
        EXPECT_EQ(u.mCur.mWaterTotal, std::trunc(goldenrecord::waterTotal(row)));
        EXPECT_EQ(u.mCur.mAcqTime, goldenrecord::acquisitionTime(row));
        for (int id : goldenrecord::kItems)
            EXPECT_EQ(u.GetItemValue(id), goldenrecord::itemValue(row, id)) << "item " << id;
        for (int index : goldenrecord::kFlags)
            EXPECT_EQ(u.GetFlag(index), goldenrecord::flagValue(row, index)) << "flag " << index;
    }
}

TEST_F(PilxReader, MarkersInsideTextsOfACurrentFileAreNoMarkers)
{
    // A file written before line breaks were blanked: a remark broke its
    // line, and the broken-off part looks like markers.
    QStringList lines = currentHead();
    lines.insert(lines.indexOf("INI12=0") + 1, "[GRAPH_START] see below");
    lines.insert(lines.indexOf("INI13=0"), "note_end");
    lines += {"[PILER NAME]pile_end", "[GRAPH_START]", "1.0,100", "[GRAPH_END]"};
    mSettings.YEn = 0;
    ASSERT_TRUE(read(writeLines("broken.pilx", lines), 11, 0));
    EXPECT_EQ(mSettings.YEn, 0); // INI15 "0" read, the head was not left early
    EXPECT_EQ(mSlot->mPilerName, QStringLiteral("pile_end"));
    ASSERT_EQ(mSlot->GetCount(), 1);
    EXPECT_EQ(mSlot->mUnits[0]->mDepth, 100);

    // Older layouts keep their rule: "_end" anywhere starts the rows.
    mSlot = std::make_unique<TPIn_Data>();
    ASSERT_TRUE(read(writeLines("old.pil", {"[ATUNYU_DATA_MODE]2", "[FILE FORMAT VERSION]6", "[INI_START]",
                                            "INI1=x", "data_end", "1,15", "2,25"}),
                     2, 6));
    ASSERT_EQ(mSlot->GetCount(), 2);
    EXPECT_EQ(mSlot->mUnits[1]->mDepth, 250);
}

TEST_F(PilxReader, Mode1PilesAreMergedAndWrittenOutOneByOne)
{
    const QStringList pile1 = {"[INI_START]", "INI1=first", "INI2=1.5", "[INI_END]", "[SET_INF_START]",
                               "0,11,12,3", "[SET_INF_END]", "[GRAPH_START]",
                               // press-in at 1 s and 5 s, extraction at 3 s and 7 s
                               mode1Row(10, 40, 1, 50, 3), mode1Row(20, 41, 5, 51, 7),
                               // an extraction sample without a time is dropped
                               mode1Row(30, 42, 9, 52, 0), "[GRAPH_END]"};
    const QStringList pile2 = {
        "[INI_START]", "INI2=2", "[INI_END]", "[GRAPH_START]", mode1Row(5, 60, 2, 0, 4), "[NOW_GRAPH_END]"};
    QStringList lines = {"[ATUNYU_DATA_MODE]1", "[FILE FORMAT VERSION]0"};
    lines += pile1;
    lines += pile2;
    const QString file = writeLines("two.rap", lines);

    std::vector<std::pair<QString, QStringList>> written;
    SectionReadHooks hooks;
    hooks.writePilx = [&](const QString& name, TPIn_Data& record) {
        QStringList rows;
        for (int i = 0; i < record.GetCount(); ++i)
            rows.append(record.GetCsvLine(i));
        written.emplace_back(name, rows);
        EXPECT_EQ(record.mFilePath, name);
        EXPECT_EQ(mSettings.StartDepth, record.mStartDepth);
        return true;
    };
    ASSERT_TRUE(read(file, 1, 0, true, hooks));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].first, path("two_P01.pilx"));
    EXPECT_EQ(written[1].first, path("two_P02.pilx"));
    EXPECT_EQ(mSlot->mFilePath, path("two_P02.pilx"));
    EXPECT_EQ(mSlot->mStartDepth, 200);

    // Pile 1 by time, each phase resuming with a copy of its last sample:
    // in 1 s, out 3 s, in 1 s again (the next one lies deeper), in 5 s, out
    // 3 s again, out 7 s, in 5 s again, in 9 s.
    const QStringList& rows = written[0].second;
    ASSERT_EQ(rows.size(), 8);
    const char* starts[] = {"1.0,100,40,0", "3.0,100,0,50", "1.0,100,40,0", "5.0,200,41,0",
                            "3.0,100,0,50", "7.0,200,0,51", "5.0,200,41,0", "9.0,300,42,0"};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(rows[i].startsWith(QString::fromLatin1(starts[i]))) << i << " " << rows[i].toStdString();
    // Setting lines and derived flags reached the samples of the first pile.
    QStringList first = rows[0].split(QLatin1Char(','));
    EXPECT_EQ(first[31], "11"); // item 411
    EXPECT_EQ(first[33], "30"); // item 401, stored in tenths
    EXPECT_EQ(first[59], "1");  // flag 20 from the press-in force
}

TEST_F(PilxReader, Mode0PileRunsDownAndBackUp)
{
    const QString file =
        writeLines("old.pil", {QString::fromUtf16(u"初期設定:"), "1:Old pile", "3:0.5", "32:2001/02/03",
                               "data_end", "1,10000,0,0,0,0,0,0,0,0,0,10", "2,20000,1000,0,0,0,0,0,0,0,0,20",
                               "3,30000,2000,0,0,0,0,0,0,0,0,30"});
    ASSERT_TRUE(read(file, 0, 1));
    EXPECT_EQ(mSettings.Title, QStringLiteral("Old pile"));
    EXPECT_EQ(mSettings.StartDepth, 50);
    const auto& units = mSlot->mUnits;
    ASSERT_EQ(units.size(), 6u);
    const int depths[] = {10, 20, 30, 30, 20, 10};
    const int in[] = {10, 20, 30, 0, 0, 0};
    const int out[] = {0, 0, 0, 2, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(units[i]->mDepth, depths[i]) << i;
        EXPECT_EQ(units[i]->GetItemValue(500), in[i]) << i;
        EXPECT_EQ(units[i]->GetItemValue(501), out[i]) << i;
    }
    // Written beside the source and readable as a current file.
    const QString out1 = path("old_P01.pilx");
    EXPECT_EQ(mSlot->mFilePath, out1);
    ASSERT_TRUE(QFile::exists(out1));
    auto again = std::make_unique<TPIn_Data>();
    TNVOXSetup s;
    s.SetDefault(0);
    ASSERT_TRUE(mfReadSectionFormat(out1, 11, 0, s, mSoil, again, out1, true));
    EXPECT_EQ(again->GetCount(), 6);
    EXPECT_EQ(s.Title, QStringLiteral("Old pile"));
}

TEST_F(PilxReader, UnitLines)
{
    QStringList lines = currentHead();
    lines += {"[SET_UNIT_START]", "1,2,3,4,5,6,7,8,9", "[SET_UNIT_END]",     "[SET_PPTUNIT_START]",
              "-2,-3,-4,-5,-6",   "[SET_PPTUNIT_END]", "[GSOIL_DATA_START]", "[GSOIL_DATA_END]"};
    const QString file = writeLines("units.pilx", lines);
    ASSERT_TRUE(read(file, 11, 0));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(mSettings.Units[i].mExponent, i + 1);
    EXPECT_EQ(mSettings.Units_PA[3].mExponent, -5);
    EXPECT_EQ(mSettings.Units_PA[4].mExponent, 0); // a fifth value is not read

    TNVOXSetup before;
    before.SetDefault(0);
    mSettings.SetDefault(0);
    ASSERT_TRUE(read(file, 11, 0, false));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(mSettings.Units[i].mExponent, before.Units[i].mExponent);

    lines[lines.indexOf("1,2,3,4,5,6,7,8,9")] = "1,2,x,4";
    EXPECT_FALSE(read(writeLines("bad.pilx", lines), 11, 0));
}

// A current file ends with its borehole log's end marker; one that ends
// before it was cut short and is read as far as it goes. Older layouts may
// end in any section whose state ends in 0 or 9.
TEST_F(PilxReader, EndStateDecidesTheResult)
{
    struct Case {
        int mode;
        QStringList tail;
        bool ok;
        bool cut;
        int rows = 0;
    };
    const QStringList log = {"[COLUMNAR START]", "//DIMG FILE VER0.0", "[COLUMNAR END]"};
    const Case cases[] = {
        {11, QStringList{"[GRAPH_START]", "1.0,10", "[GRAPH_END]"} + log, true, false, 1},
        {11, {"[SET_UNIT_START]", "-1,0,-1,1,0,0,-1,0,0", "[SET_UNIT_END]"}, true, true},
        {11, {"[SET_PPTUNIT_START]"}, true, true},
        {11, {"[GSOIL_DATA_START]", "0,100,1,25"}, true, true},
        {11, {"[ITEMLIST_START]"}, true, true},
        {11, {"[GRAPH_START]", "1.0,10", "", "2.0,20"}, true, true, 2},
        {11,
         {"[GRAPH_START]", "1.0,10", "[GRAPH_END]", "[COLUMNAR START]", "//DIMG FILE VER0.0"},
         true,
         true,
         1},
        // A damaged value is damage, not an end.
        {11, {"[GRAPH_START]", "1.0,10", "1.0,zz"}, false, false, 1},
        // A depth beyond any pile is a damaged row, not a line of a billion points.
        {11, {"[GRAPH_START]", "1.0,10", "2.0,1000000"}, true, true, 2},
        {11, {"[GRAPH_START]", "1.0,10", "2.0,1000001"}, false, false, 1},
        {11, {"[GRAPH_START]", "1.0,10", "2.0,-2000000000"}, false, false, 1},
        {11, {"[GSOIL_DATA_START]", "0,100", "[GSOIL_DATA_END]"}, false, false},
        {10, {"[SET_UNIT_START]", "-1,0,-1,1,0,0,-1,0,0", "[SET_UNIT_END]"}, false, false},
        {10, {"[GSOIL_DATA_START]", "0,100,1,25", "[GSOIL_DATA_END]"}, true, false},
        {10, {"[GRAPH_START]", "1.0,10", "", "2.0,20"}, true, false, 2},
        {10, {"[COLUMNAR START]", "//DIMG FILE VER0.0"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail.join(" | ").toStdString());
        SCOPED_TRACE(c.mode);
        mSlot = std::make_unique<TPIn_Data>();
        int cutTold = 0;
        SectionReadHooks hooks;
        hooks.cutShort = [&cutTold] { ++cutTold; };
        EXPECT_EQ(read(writeLines("cut.pilx", currentHead() + c.tail), c.mode, 0, true, hooks), c.ok);
        EXPECT_EQ(cutTold, c.cut ? 1 : 0);
        EXPECT_EQ(mSlot->GetCount(), c.rows);
    }

    EXPECT_FALSE(read(writeLines("nomarker.pilx", {"hello", "world"}), 11, 0));
    EXPECT_FALSE(read(path("missing.pilx"), 11, 0));
}

// A current file cut off after its first bytes, as a full disk or an
// interrupted copy leaves it: the whole rows before the cut are read, a row
// cut inside is not, and the totals of the head are those of the rows read.
TEST_F(PilxReader, ACutFileIsReadUpToItsLastWholeRow)
{
    TNVOXSetup s;
    s.SetDefault(0);
    TPIn_Data r;
    constexpr int kWhole = 2800;
    for (int i = 0; i < kWhole; ++i) {
        r.AddUnit(10 * (i + 1), 10 * i);
        TPIn_Unit* u = r.GetLastUnit();
        EXPECT_TRUE(u->SetItemValue(500, 123456 + i));
        EXPECT_TRUE(u->SetItemValue(319, 40));
        u->mCur.mAcqTime = 1700000000 + i;
        static_cast<void>(r.ApplyLoadedUnit());
    }
    TPIn_Histogram log;
    const QString whole = path("whole.pilx");
    ASSERT_TRUE(mfWritePilx(whole, &r, s, &log));
    const QByteArray bytes = readAll(whole);
    EXPECT_GT(bytes.size(), 500 * 1000) << "a file of the size users meet";
    const qsizetype graphStart = bytes.indexOf("[GRAPH_START]");
    const qsizetype itemList = bytes.indexOf("[ITEMLIST_START]");
    ASSERT_GT(graphStart, 0);
    ASSERT_GT(itemList, 0);

    struct Cut {
        const char* where;
        qsizetype size;
    };
    // Inside a row, right after a row's line end, and inside the column names.
    const qsizetype middle = bytes.size() / 2;
    const qsizetype rowEnd = bytes.indexOf("\r\n", middle) + 2;
    const Cut cuts[] = {
        {"inside a row", middle},
        {"after a row", rowEnd},
        {"inside the item list", itemList + 40},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.where);
        const QByteArray kept = bytes.first(c.size);
        // The rows that end within the kept bytes.
        const int wholeRows =
            c.size < graphStart ? 0 : static_cast<int>(kept.sliced(graphStart).count("\r\n")) - 1;
        const QString file = path("cut.pilx");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(kept), kept.size());
        }
        mSlot = std::make_unique<TPIn_Data>();
        int cutTold = 0;
        SectionReadHooks hooks;
        hooks.cutShort = [&cutTold] { ++cutTold; };
        ASSERT_TRUE(read(file, 11, 0, true, hooks));
        EXPECT_EQ(cutTold, 1);
        ASSERT_EQ(mSlot->GetCount(), wholeRows);
        for (int i = 0; i < wholeRows; ++i)
            ASSERT_EQ(mSlot->GetCsvLine(i), r.GetCsvLine(i)) << i;
        const TPIn_Unit* last = wholeRows > 0 ? mSlot->mUnits.back().get() : nullptr;
        EXPECT_EQ(mSlot->mLastTime, last ? last->mTime : 0) << "not the whole pile's";
        EXPECT_EQ(mSlot->mLastDepth, last ? last->mDepth : 0);
        EXPECT_DOUBLE_EQ(mSlot->mWaterTotal, last ? last->mCur.mWaterTotal : 0.0);
        EXPECT_EQ(mSlot->mFilePath, file);
    }

    // The whole file is no cut file.
    mSlot = std::make_unique<TPIn_Data>();
    int cutTold = 0;
    SectionReadHooks hooks;
    hooks.cutShort = [&cutTold] { ++cutTold; };
    ASSERT_TRUE(read(whole, 11, 0, true, hooks));
    EXPECT_EQ(cutTold, 0);
    EXPECT_EQ(mSlot->GetCount(), kWhole);
    EXPECT_EQ(mSlot->mLastTime, r.mLastTime);
}

// Damage tells the line where reading stopped: the damaged line, the line a
// file was cut inside, or the last line of a file that ends too early.
TEST_F(PilxReader, DamageTellsTheLineWhereReadingStopped)
{
    const QStringList head = currentHead();
    const long long rowsStart = head.size() + 1; // the line of [GRAPH_START]
    const QByteArray rows = "[GRAPH_START]\r\n1.0,10\r\n2.0,20\r\n";
    QByteArray headBytes;
    for (const QString& line : head)
        headBytes += line.toUtf8() + "\r\n";
    const struct {
        const char* what;
        QByteArray tail;
        bool ok;
        long long line; // 0: not told
        int rows;
    } cases[] = {
        {"a damaged value", rows + "3.0,zz\r\n4.0,40\r\n", false, rowsStart + 3, 2},
        {"cut inside a row", rows + "3.0,3", true, rowsStart + 3, 2},
        {"cut after a row", rows, true, rowsStart + 2, 2},
        {"whole", rows + "[GRAPH_END]\r\n[COLUMNAR START]\r\n[COLUMNAR END]\r\n", true, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path("lines.pilx");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(headBytes + c.tail);
        }
        mSlot = std::make_unique<TPIn_Data>();
        long long told = 0;
        SectionReadHooks hooks;
        hooks.stoppedAt = [&told](long long line) { told = line; };
        EXPECT_EQ(read(file, 11, 0, true, hooks), c.ok);
        EXPECT_EQ(told, c.line);
        EXPECT_EQ(mSlot->GetCount(), c.rows);
    }

    // An older file that ends inside a section that must be closed.
    long long told = 0;
    SectionReadHooks hooks;
    hooks.stoppedAt = [&told](long long line) { told = line; };
    const QStringList older = {"[ATUNYU_DATA_MODE]2", "[FILE FORMAT VERSION]5", "[INI_START]",   "[INI_END]",
                               "[SET_UNIT_START]",    "0,0,0,0,0,0,0,0,0",      "[SET_UNIT_END]"};
    EXPECT_FALSE(read(writeLines("older.pil", older), 2, 5, true, hooks));
    EXPECT_EQ(told, older.size());
}

// A damaged file is read, never converted: no pile of it is written beside
// it, and the record keeps the name the user gave.
TEST_F(PilxReader, DamagedFilesAreNeverWrittenOut)
{
    std::vector<QString> written;
    SectionReadHooks hooks;
    hooks.writePilx = [&written](const QString& name, TPIn_Data&) {
        written.push_back(name);
        return true;
    };
    bool cut = false;
    hooks.cutShort = [&cut] { cut = true; };

    // Two piles of an older layout, and then the file ends inside a section.
    QStringList lines = {"[ATUNYU_DATA_MODE]2", "[FILE FORMAT VERSION]5"};
    for (int pile = 1; pile <= 2; ++pile)
        lines +=
            {"[INI_START]", "[INI_END]", "[GRAPH_START]", QStringLiteral("%1,%1").arg(pile), "[GRAPH_END]"};
    const QString older =
        writeLines("older.pil", lines + QStringList{"[SET_UNIT_START]", "0", "[SET_UNIT_END]"});
    EXPECT_FALSE(read(older, 2, 5, true, hooks));
    EXPECT_TRUE(written.empty());
    // Whole, the same piles are written out.
    ASSERT_TRUE(read(writeLines("whole.pil", lines), 2, 5, true, hooks));
    EXPECT_EQ(written.size(), 2u);

    // A file of the current layout read from a converted copy and cut short.
    written.clear();
    const QString copy = writeLines("copy", currentHead() + QStringList{"[GRAPH_START]", "1.0,10", "2.0,20"});
    const QString given = path("given.pilx");
    mSlot = std::make_unique<TPIn_Data>();
    EXPECT_TRUE(mfReadSectionFormat(copy, 11, 0, mSettings, mSoil, mSlot, given, true, hooks));
    EXPECT_TRUE(cut);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(mSlot->mFilePath, given);
    EXPECT_EQ(mSlot->GetCount(), 2);
}

TEST_F(PilxReader, CancelAndWriteFailureEndWithFalse)
{
    QStringList lines = {"[ATUNYU_DATA_MODE]2", "[FILE FORMAT VERSION]5", "[INI_START]", "[INI_END]",
                         "[GRAPH_START]"};
    for (int i = 0; i < 2500; ++i)
        lines.append(QStringLiteral("%1,%2").arg(i).arg(i));
    lines.append("[GRAPH_END]");
    const QString file = writeLines("long.pil", lines);

    int yields = 0;
    int writes = 0;
    SectionReadHooks hooks;
    hooks.yield = [&] { ++yields; };
    hooks.cancelled = [&] { return yields >= 2; };
    hooks.writePilx = [&](const QString&, TPIn_Data&) {
        ++writes;
        return true;
    };
    EXPECT_FALSE(read(file, 2, 5, true, hooks));
    EXPECT_EQ(yields, 2);
    EXPECT_EQ(writes, 0);

    // A Cancel pressed while the user interface runs at the last line.
    lines.resize(1000);
    bool cancel = false;
    yields = 0;
    hooks.yield = [&] {
        ++yields;
        cancel = true;
    };
    hooks.cancelled = [&] { return cancel; };
    EXPECT_FALSE(read(writeLines("exact.pil", lines), 2, 5, true, hooks));
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(writes, 0);

    hooks.yield = nullptr;
    hooks.cancelled = nullptr;
    hooks.writePilx = [&](const QString&, TPIn_Data&) { return false; };
    EXPECT_FALSE(read(file, 2, 5, true, hooks));
    EXPECT_EQ(mSlot->GetCount(), 2500);
}

// An older file of many piles: each pile is counted for the progress box,
// the user interface runs after each, and a Cancel stops the write-out.
TEST_F(PilxReader, WriteOutOfManyPilesCountsYieldsAndCancels)
{
    QStringList lines = {"[ATUNYU_DATA_MODE]2", "[FILE FORMAT VERSION]5"};
    for (int pile = 1; pile <= 40; ++pile)
        lines +=
            {"[INI_START]", "[INI_END]", "[GRAPH_START]", QStringLiteral("%1,%1").arg(pile), "[GRAPH_END]"};
    const QString file = writeLines("many.pil", lines);

    std::vector<std::pair<int, int>> progress;
    std::vector<QString> names;
    int yields = 0;
    int cancelAfter = -1;
    SectionReadHooks hooks;
    hooks.yield = [&] { ++yields; };
    hooks.cancelled = [&] { return cancelAfter >= 0 && int(names.size()) >= cancelAfter; };
    hooks.pilesWritten = [&](int written, int total) { progress.emplace_back(written, total); };
    hooks.writePilx = [&](const QString& name, TPIn_Data& record) {
        EXPECT_EQ(record.GetCount(), 1);
        names.push_back(name);
        return true;
    };
    ASSERT_TRUE(read(file, 2, 5, true, hooks));
    ASSERT_EQ(names.size(), 40u);
    EXPECT_EQ(names.back(), path("many_P40.pilx"));
    ASSERT_EQ(progress.size(), 41u);
    for (int n = 0; n <= 40; ++n)
        EXPECT_EQ(progress[std::size_t(n)], std::make_pair(n, 40));
    EXPECT_EQ(yields, 40);
    EXPECT_EQ(mSlot->mFilePath, path("many_P40.pilx"));

    // Cancel pressed while the tenth pile is being written.
    names.clear();
    progress.clear();
    cancelAfter = 10;
    EXPECT_FALSE(read(file, 2, 5, true, hooks));
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(progress.back(), std::make_pair(10, 40));

    // Pressed while the user interface ran after the last pile.
    names.clear();
    cancelAfter = 40;
    EXPECT_FALSE(read(file, 2, 5, true, hooks));
    EXPECT_EQ(names.size(), 40u);
}

// When the folder of the given name cannot be written (it is gone, or it is
// a file), the piles go to the documents folder's Data folder and the
// reader says so; the written files are real current files.
TEST_F(PilxReader, PilesOfAnUnwritableFolderGoToTheDataFolder)
{
    ScopedUserFolder user;
    QStringList lines = {"[ATUNYU_DATA_MODE]2", "[FILE FORMAT VERSION]5"};
    for (int pile = 1; pile <= 2; ++pile)
        lines +=
            {"[INI_START]", "[INI_END]", "[GRAPH_START]", QStringLiteral("%1,%1").arg(pile), "[GRAPH_END]"};
    const QString file = writeLines("source.pil", lines);
    writeLines("plain", {"a file, not a folder"});

    for (const char* given : {"gone/site.pil", "plain/site.pil"}) {
        QString elsewhere;
        SectionReadHooks hooks;
        hooks.writingElsewhere = [&](const QString& folder) { elsewhere = folder; };
        ASSERT_TRUE(mfReadSectionFormat(file, 2, 5, mSettings, mSoil, mSlot, path(given), true, hooks));
        EXPECT_EQ(elsewhere, dataFolder()) << given;
        EXPECT_EQ(mSlot->mFilePath, dataFolder() + "/site_P02.pilx");
        for (const char* name : {"site_P01.pilx", "site_P02.pilx"}) {
            EXPECT_EQ(DetectPressInFormat(dataFolder() + "/" + name).dataMode, 11) << name;
            ASSERT_TRUE(QFile::remove(dataFolder() + "/" + name));
        }
    }

    // A writable folder keeps its piles and nobody is told anything.
    bool told = false;
    SectionReadHooks hooks;
    hooks.writingElsewhere = [&](const QString&) { told = true; };
    ASSERT_TRUE(read(file, 2, 5, true, hooks));
    EXPECT_FALSE(told);
    EXPECT_TRUE(QFile::exists(path("source_P02.pilx")));
}

TEST_F(PilxReader, Mode2Version4SetInformationFollowsTheDepth)
{
    const QString file =
        writeLines("v4.pil", {"[ATUNYU_DATA_MODE]2", "[FILE FORMAT VERSION]4", "[INI_START]", "[INI_END]",
                              "[SET_INF_START]", "0,1", "", "5,2", "[SET_INF_END]", "[GRAPH_START]", "1,0",
                              "2,30", "3,50", "4,90", "[GRAPH_END]"});
    SectionReadHooks hooks;
    hooks.writePilx = [](const QString&, TPIn_Data&) { return true; };
    ASSERT_TRUE(read(file, 2, 4, true, hooks));
    ASSERT_EQ(mSlot->GetCount(), 4);
    // The empty setting line adds no entry; a sample takes the next entry
    // once its graph depth reaches that entry's stored depth (5 x 10).
    const int expected[] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mSlot->mUnits[i]->GetItemValue(411), expected[i]) << i;
}

TEST_F(PilxReader, Mode1SetInformationRefilledInsideTheRows)
{
    SectionReadHooks hooks;
    hooks.writePilx = [](const QString&, TPIn_Data&) { return true; };
    // The list holds three entries at the row start and one at the row end.
    const QStringList head = {"[ATUNYU_DATA_MODE]1",
                              "[INI_START]",
                              "[INI_END]",
                              "[SET_INF_START]",
                              "0,11",
                              "10,12",
                              "20,13",
                              "[SET_INF_END]",
                              "[GRAPH_START]",
                              mode1Row(10, 40, 1, 0, 0),
                              mode1Row(20, 41, 2, 0, 0),
                              mode1Row(30, 42, 3, 0, 0)};
    ASSERT_TRUE(
        read(writeLines("refill.rap",
                        head + QStringList{"[SET_INF_START]", "0,21", "[SET_INF_END]", "[GRAPH_END]"}),
             1, 0, true, hooks));
    ASSERT_EQ(mSlot->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mSlot->mUnits[i]->GetItemValue(411), 21) << i;

    // Without a row end the sets never reach the record.
    mSlot = std::make_unique<TPIn_Data>();
    ASSERT_TRUE(read(writeLines("open.rap", head), 1, 0, true, hooks));
    EXPECT_EQ(mSlot->GetCount(), 0);
}

TEST_F(PilxReader, Mode10KeepsCentimetresAndShortHead)
{
    const QString file =
        writeLines("m10.pil", {"[ATUNYU_DATA_MODE]10", "[FILE FORMAT VERSION]0", "[INI_START]", "INI26=12",
                               "INI37=5", "[INI_END]", "[GRAPH_START]", "1.5,12", "[GRAPH_END]"});
    mSettings.PileWeight = 1;
    ASSERT_TRUE(read(file, 10, 0));
    EXPECT_EQ(mSlot->mLastDepth, 120);
    EXPECT_EQ(mSettings.PileWeight, 1);
    ASSERT_EQ(mSlot->GetCount(), 1);
    EXPECT_EQ(mSlot->mUnits[0]->mDepth, 120);
    EXPECT_EQ(mSlot->mUnits[0]->mTime, 15);
    EXPECT_EQ(mSlot->mFilePath, file);
}

TEST(PilxReaderNames, NumberedNames)
{
    EXPECT_EQ(numberedPilxName("/d/A.pil", 1), QStringLiteral("/d/A_P01.pilx"));
    EXPECT_EQ(numberedPilxName("/d/A.pil", 10), QStringLiteral("/d/A_P10.pilx"));
    EXPECT_EQ(numberedPilxName("/site.1/p7.gdt", 1), QStringLiteral("/site.1/p7_P01.pilx"));
    EXPECT_EQ(numberedPilxName("/site.1/p7", 2), QStringLiteral("/site.1/p7_P02.pilx"));
}

TEST_F(PilxReader, Cp932OlderFileIsReadThroughItsCopy)
{
    ScopedUserFolder user;
    const QString source = path("legacy.pil");
    {
        auto bytes = encodeCp932(QString::fromUtf16(u"[ATUNYU_DATA_MODE]2\r\n[FILE FORMAT VERSION]6\r\n"
                                                    u"[INI_START]\r\nINI1=試験杭\r\n[INI_END]\r\n"
                                                    u"[GRAPH_START]\r\n1,10\r\n[GRAPH_END]\r\n"));
        ASSERT_TRUE(bytes.has_value());
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*bytes);
    }
    const PressInFormat format = DetectPressInFormat(source);
    ASSERT_EQ(format.dataMode, 2);
    ASSERT_EQ(format.formatVersion, 6);
    ASSERT_NE(format.fileToRead, source);
    ASSERT_TRUE(mfReadSectionFormat(format.fileToRead, 2, 6, mSettings, mSoil, mSlot, source, true));
    EXPECT_EQ(mSettings.Title, QString::fromUtf16(u"試験杭"));
    // Read from the copy, so written out under the source's name.
    EXPECT_EQ(mSlot->mFilePath, path("legacy_P01.pilx"));
    EXPECT_TRUE(QFile::exists(path("legacy_P01.pilx")));
}
