/*
 * Tests binding a second file onto a record that already holds five samples. The fixture builds
 * that record, writes three-row pilx files through mfWritePilx, and can rewrite a file line by
 * line to strip or damage sections. Each bind detects the format, turns mode and version into a
 * BindLayout, and reads the rows into a separate BoundRows through mfReadBindSections with the
 * test's hooks. It calls appendBoundRows only when that read succeeds. The hooks count how often
 * the machine question is put and keep the names it carried, and expectUnchanged compares the
 * record with its state after SetUp, so refused, cancelled and failing binds are each checked to
 * leave it untouched.
 */
#include "core/files/BindReader.h"

#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/PilxWriter.h"
#include "core/platform/TextFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/UserFolder.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// A current record of piler "PX" number "12" whose first pile part ended at
// 60 s and 2 m; files to bind onto it are written by the test.
class BindReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mSettings.SetDefault(0);
        mRecord.mPilerName = QStringLiteral("PX");
        mRecord.mPilerNumber = QStringLiteral("12");
        // Five samples 150 time units and 500 depth units apart, so the last one, i = 4, sits at
        // time 600 and depth 2000; these are the values expectUnchanged checks.
        for (int i = 0; i <= 4; ++i) {
            mRecord.mUnits.push_back(std::make_unique<TPIn_Unit>(i * 150, i * 500));
            mRecord.mUnits.back()->mCur.mAcqTime = 1700000000 + i;
            static_cast<void>(mRecord.ApplyLoadedUnit());
        }
        // MarkResume is taken after all five samples are loaded, so bound rows are expected to
        // continue from time 600 and depth 2000.
        mRecord.MarkResume();
    }

    // A file of the current layout with rows at 0, 10 and 20 s and 0, 0.5 and
    // 1 m; name and number as given.
    QString writeFile(const char* name, const QString& piler, const QString& number, int rows = 3)
    {
        TPIn_Data part;
        part.mPilerName = piler;
        part.mPilerNumber = number;
        for (int i = 0; i < rows; ++i) {
            // Rows at times 0, 100, 200 and depths 0, 500, 1000; once bound they are added to the
            // record's resume point rather than kept as written.
            part.mUnits.push_back(std::make_unique<TPIn_Unit>(i * 100, i * 500));
            part.mUnits.back()->mCur.mAcqTime = 1700001000 + i;
            EXPECT_TRUE(part.mUnits.back()->SetItemValue(319, 60)); // water flow
            static_cast<void>(part.ApplyLoadedUnit());
        }
        const QString file = mDir.filePath(QString::fromLatin1(name));
        QString error;
        // The error text is printed only when the write fails, and the path is returned either
        // way.
        EXPECT_TRUE(mfWritePilx(file, &part, mSettings, &mSoil, &error)) << qPrintable(error);
        return file;
    }

    // The file's lines passed through an edit.
    QString editFile(const QString& file, const std::function<void(QStringList&)>& edit)
    {
        QString text;
        EXPECT_TRUE(readTextFile(file, TextFallback::Utf8, &text));
        // The edit sees one entry per line without its line end, so lines can be compared with
        // marker text such as [GRAPH_END] directly.
        QStringList lines = splitLines(text);
        edit(lines);
        TextWriter out;
        for (const QString& line : lines)
            out.writeLine(line);
        EXPECT_TRUE(out.save(file));
        return file;
    }

    bool bind(const QString& file, const BindHooks& hooks)
    {
        // The format is detected first because detection may hand back a converted copy in
        // fileToRead, and that file is read instead of the given path.
        const PressInFormat format = DetectPressInFormat(file);
        BoundRows rows;
        // Rows are read into a separate BoundRows, and the record only changes in appendBoundRows
        // after the read and any question have succeeded; this split is what lets a failed bind
        // leave the record as it was.
        if (!mfReadBindSections(format.fileToRead, bindLayoutOf(format.dataMode, format.formatVersion),
                                mRecord, hooks, rows))
            return false;
        appendBoundRows(mRecord, rows);
        return true;
    }

    // Hooks that answer the binding question and count how often it came.
    BindHooks answering(bool yes)
    {
        BindHooks hooks;
        // The lambda captures this, so every hook set handed out counts into the same mQuestions
        // and overwrites mAsked; tests reset mQuestions themselves between binds.
        hooks.confirm = [this, yes](const BindNames& names) {
            ++mQuestions;
            mAsked = names;
            return yes;
        };
        return hooks;
    }

    void expectUnchanged()
    {
        // The values SetUp fixed: five samples, last time 600, last depth 2000 and time column 1.
        EXPECT_EQ(mRecord.GetCount(), 5);
        EXPECT_EQ(mRecord.mLastTime, 600);
        EXPECT_EQ(mRecord.mLastDepth, 2000);
        EXPECT_EQ(mRecord.mTimeColumn, 1);
    }

    ScopedUserFolder mUser;
    QTemporaryDir mDir;
    TNVOXSetup mSettings;
    TPIn_Histogram mSoil;
    TPIn_Data mRecord;
    int mQuestions = 0;
    BindNames mAsked;
};

} // namespace

TEST(BindLayout, OnlyTheCurrentRowsBind)
{
    struct Case {
        int mode;
        int version;
        BindLayout layout;
    };
    // Only mode 11 version 0 maps to Current and mode 10 version 0 to Mode10; version 1 of either,
    // the older modes and the -1 of an undetected file are all refused.
    const Case cases[] = {
        {11, 0, BindLayout::Current}, {10, 0, BindLayout::Mode10}, {11, 1, BindLayout::Refused},
        {10, 1, BindLayout::Refused}, {2, 6, BindLayout::Refused}, {2, 4, BindLayout::Refused},
        {1, 3, BindLayout::Refused},  {0, 0, BindLayout::Refused}, {-1, -1, BindLayout::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bindLayoutOf(c.mode, c.version), c.layout) << c.mode << "/" << c.version;
}

TEST_F(BindReader, MatchingMachineBindsWithoutAQuestionAndContinuesTheRecord)
{
    const QString file = writeFile("same.pilx", QStringLiteral("PX"), QStringLiteral("12"));
    // The file has the record's own name and number, so no question may be put; answering(false)
    // would make the bind fail if one were.
    ASSERT_TRUE(bind(file, answering(false)));
    EXPECT_EQ(mQuestions, 0);
    ASSERT_EQ(mRecord.GetCount(), 8);
    // Times and depths go on from the resume point: 60 s and 2 m.
    const int times[] = {600, 700, 800};
    const int depths[] = {2000, 2500, 3000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mRecord.mUnits[5 + i]->mTime, times[i]) << i;
        EXPECT_EQ(mRecord.mUnits[5 + i]->mDepth, depths[i]) << i;
    }
    EXPECT_EQ(mRecord.mLastTime, 800);
    EXPECT_EQ(mRecord.mLastDepth, 3000);
    EXPECT_EQ(mRecord.mMaxDepth, 300);
    // The water total is recounted over the bound rows: 60 l/min for 10 s twice.
    EXPECT_DOUBLE_EQ(mRecord.mWaterTotal, 20.0);
}

TEST_F(BindReader, AnotherMachineIsAskedAboutBeforeAnyRowAndNoLeavesTheRecord)
{
    // A different name and number: the question is put once, before any row is read, and its
    // answer decides the whole bind.
    const QString file = writeFile("other.pilx", QStringLiteral("PY"), QStringLiteral("34"));
    EXPECT_FALSE(bind(file, answering(false)));
    EXPECT_EQ(mQuestions, 1);
    // The current pair comes from the record, the selected pair from the file.
    EXPECT_EQ(mAsked.currentName, QStringLiteral("PX"));
    EXPECT_EQ(mAsked.currentNumber, QStringLiteral("12"));
    EXPECT_EQ(mAsked.selectedName, QStringLiteral("PY"));
    EXPECT_EQ(mAsked.selectedNumber, QStringLiteral("34"));
    expectUnchanged();

    // Yes binds all the same; so does a record that names no machine, which
    // is always asked about.
    ASSERT_TRUE(bind(file, answering(true)));
    EXPECT_EQ(mRecord.GetCount(), 8);
    // A record named "0" is asked about even when the file carries the same name; MarkResume is
    // called again so the third bind continues after the eight samples now held, giving 11.
    mRecord.mPilerName = QStringLiteral("0");
    mRecord.MarkResume();
    mQuestions = 0;
    const QString same = writeFile("same.pilx", QStringLiteral("0"), QStringLiteral("0"));
    ASSERT_TRUE(bind(same, answering(true)));
    EXPECT_EQ(mQuestions, 1);
    EXPECT_EQ(mRecord.GetCount(), 11);
}

TEST_F(BindReader, AFileThatDoesNotNameItsMachineIsAskedAboutAfterTheRead)
{
    const QString file = editFile(
        writeFile("anonymous.pilx", QStringLiteral("PX"), QStringLiteral("12")), [](QStringList& lines) {
            // Dropping every line that starts with "[PILER " leaves a file that names no machine,
            // so the question comes only after its rows are read and carries an empty selected
            // name.
            lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("[PILER ")); });
        });
    // No: the rows read stay out of the record.
    EXPECT_FALSE(bind(file, answering(false)));
    EXPECT_EQ(mQuestions, 1);
    EXPECT_TRUE(mAsked.selectedName.isEmpty());
    expectUnchanged();

    // The counter is shared by all hooks from answering(), so it is cleared before the second bind
    // of the same file.
    mQuestions = 0;
    ASSERT_TRUE(bind(file, answering(true)));
    EXPECT_EQ(mQuestions, 1);
    EXPECT_EQ(mRecord.GetCount(), 8);
}

TEST_F(BindReader, CancelDamageAndBadEndsLeaveTheRecordAsItWas)
{
    const QString good = writeFile("long.pilx", QStringLiteral("PX"), QStringLiteral("12"), 2500);

    // Cancel pressed while the user interface runs at line 1000.
    BindHooks hooks = answering(true);
    bool cancel = false;
    int yields = 0;
    // The yield hook raises the flag that cancelled reports, so the read stops at its next check;
    // yields staying at 1 shows that no later yield came.
    hooks.yield = [&] {
        ++yields;
        cancel = true;
    };
    hooks.cancelled = [&] { return cancel; };
    EXPECT_FALSE(bind(good, hooks));
    EXPECT_EQ(yields, 1);
    expectUnchanged();

    // A damaged row after good ones.
    const QString damaged = editFile(writeFile("damaged.pilx", QStringLiteral("PX"), QStringLiteral("12")),
                                     [](QStringList& lines) {
                                         // A row of two cells, one of them not a number, is
                                         // inserted after the good rows, just before [GRAPH_END].
                                         const qsizetype end = lines.indexOf(QStringLiteral("[GRAPH_END]"));
                                         lines.insert(end, QStringLiteral("1.0,abc"));
                                     });
    EXPECT_FALSE(bind(damaged, answering(true)));
    expectUnchanged();

    // A file cut off after its unit section ends badly; one without rows too.
    const QString cut =
        editFile(writeFile("cut.pilx", QStringLiteral("PX"), QStringLiteral("12")), [](QStringList& lines) {
            // Everything after the [SET_UNIT_END] line is dropped, that line kept, so the file
            // ends before its graph rows.
            lines = lines.mid(0, lines.indexOf(QStringLiteral("[SET_UNIT_END]")) + 1);
        });
    EXPECT_FALSE(bind(cut, answering(true)));
    expectUnchanged();

    // A missing file.
    EXPECT_FALSE(bind(mDir.filePath(QStringLiteral("none.pilx")), answering(true)));
    expectUnchanged();
}

// A current file cut short binds the rows it holds whole, a row cut inside
// is left out, and the cut is told; a whole file tells nothing, and neither
// does a refused one.
TEST_F(BindReader, ACutFileBindsItsWholeRowsAndIsTold)
{
    const QString whole = writeFile("whole.pilx", QStringLiteral("PX"), QStringLiteral("12"));
    QByteArray bytes;
    {
        QFile f(whole);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    // Byte offsets of the first three rows: each starts two bytes after the CRLF that follows the
    // previous start, beginning from the [GRAPH_START] line.
    const qsizetype firstRow = bytes.indexOf("\r\n", bytes.indexOf("[GRAPH_START]")) + 2;
    const qsizetype secondRow = bytes.indexOf("\r\n", firstRow) + 2;
    const qsizetype thirdRow = bytes.indexOf("\r\n", secondRow) + 2;
    struct Case {
        const char* where;
        qsizetype size;
        bool bound;
        int rows; // bound onto the record
    };
    // Cut 30 bytes into the third row, only the first two rows are whole and bind. Cut just after
    // its CRLF, all three bind though the file is still shorter than written. Cut at
    // [SET_UNIT_END], nothing binds.
    const Case cases[] = {
        {"inside the third row", thirdRow + 30, true, 2},
        {"after the third row", bytes.indexOf("\r\n", thirdRow) + 2, true, 3},
        {"before the rows", bytes.indexOf("[SET_UNIT_END]"), false, 0},
        {"whole", bytes.size(), true, 3},
    };
    const QString cut = mDir.filePath(QStringLiteral("cut.pilx"));
    // All cases bind onto the same record, so each counts its rows from the count before it, not
    // from 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        {
            QFile f(cut);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes.first(c.size)), c.size);
        }
        const int before = mRecord.GetCount();
        int told = 0;
        BindHooks hooks = answering(true);
        hooks.cutShort = [&told] { ++told; };
        EXPECT_EQ(bind(cut, hooks), c.bound);
        // cutShort is expected once for any size below the whole file, the failing cut before the
        // rows included, and never for the whole file.
        EXPECT_EQ(told, c.size < bytes.size() ? 1 : 0);
        EXPECT_EQ(mRecord.GetCount(), before + c.rows);
    }

    // Declined: no damage to report, as nothing was bound by the user's choice.
    int told = 0;
    BindHooks hooks = answering(false);
    hooks.cutShort = [&told] { ++told; };
    // QY/3 differs from the record, so the question is put; declining it must not report the cut
    // made by dropping the last line.
    EXPECT_FALSE(bind(editFile(writeFile("other.pilx", QStringLiteral("QY"), QStringLiteral("3")),
                               [](QStringList& lines) { lines.removeLast(); }),
                      hooks));
    EXPECT_EQ(told, 0);
}

TEST_F(BindReader, Mode10RowsHoldCentimetresAndOlderLayoutsAreRefused)
{
    const QString mode10 =
        editFile(writeFile("m10.pil", QStringLiteral("PX"), QStringLiteral("12")), [](QStringList& lines) {
            // Only the mode line changes, so rows written for mode 11 are read under the Mode10
            // layout.
            lines.replace(lines.indexOf(QStringLiteral("[ATUNYU_DATA_MODE]11")),
                          QStringLiteral("[ATUNYU_DATA_MODE]10"));
        });
    ASSERT_EQ(DetectPressInFormat(mode10).dataMode, 10);
    ASSERT_TRUE(bind(mode10, answering(true)));
    ASSERT_EQ(mRecord.GetCount(), 8);
    // The rows said 0, 500 and 1000: centimetres in this layout.
    EXPECT_EQ(mRecord.mUnits[6]->mDepth, 2000 + 5000);
    EXPECT_EQ(mRecord.mUnits[7]->mDepth, 2000 + 10000);

    BoundRows rows;
    // With the layout forced to Refused the read fails and leaves rows.samples empty whatever the
    // file holds.
    EXPECT_FALSE(mfReadBindSections(mode10, BindLayout::Refused, mRecord, answering(true), rows));
    EXPECT_TRUE(rows.samples.empty());
}

TEST_F(BindReader, RowsWithoutAcquisitionTimeClearTheRecordsTimeColumnOnlyWhenBound)
{
    const QString file = editFile(writeFile("untimed.pilx", QStringLiteral("PX"), QStringLiteral("12")),
                                  [](QStringList& lines) {
                                      const qsizetype start = lines.indexOf(QStringLiteral("[GRAPH_START]"));
                                      QStringList cells = lines[start + 1].split(QLatin1Char(','));
                                      // Cell 89 of the first row is the one the test zeroes to
                                      // make that row untimed.
                                      cells[89] = QStringLiteral("0");
                                      lines[start + 1] = cells.join(QLatin1Char(','));
                                  });
    BoundRows rows;
    ASSERT_TRUE(mfReadBindSections(file, BindLayout::Current, mRecord, answering(true), rows));
    // The read only notes the untimed row in untimedRow; mTimeColumn is cleared later, by
    // appendBoundRows.
    EXPECT_TRUE(rows.untimedRow);
    EXPECT_EQ(mRecord.mTimeColumn, 1) << "reading alone changes nothing";
    appendBoundRows(mRecord, rows);
    EXPECT_EQ(mRecord.mTimeColumn, 0);
    // rows.samples is expected to be empty once they have been appended.
    EXPECT_TRUE(rows.samples.empty());
}
