// The temporary log of a pile being recorded.
#include "core/files/TemporaryLog.h"
#include "core/data/PInData.h"
#include "core/files/AutoFileName.h"
#include "core/platform/Folders.h"
#include "core/platform/RepeatingTimer.h"
#include "support/FailingSaveCalls.h"
#include "support/FileSizeLimit.h"
#include "support/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// 2024-03-05 06:07:08
constexpr double kBegin = 45356.0 + (6 * 3600 + 7 * 60 + 8) / 86400.0;

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The flushes among the calls made, each as the number of writes before it.
std::vector<int> flushesAfterWrites(const std::vector<std::string>& steps)
{
    std::vector<int> flushes;
    int writes = 0;
    for (const std::string& step : steps) {
        if (step == "write")
            ++writes;
        else if (step == "flush")
            flushes.push_back(writes);
    }
    return flushes;
}

// A record as live frames make it: times, depths, values, flow and the
// acquisition time of each sample, with the live statistics.
void fillLive(TPIn_Data& record, int samples)
{
    for (int i = 0; i < samples; ++i) {
        record.AddUnit(i * 10, i * 250);
        TPIn_Unit& u = *record.GetLastUnit();
        EXPECT_TRUE(u.SetItemValue(302, 100 + i));
        EXPECT_TRUE(u.SetItemValue(309, 7 * i));
        EXPECT_TRUE(u.SetFlag(20, i % 2));
        u.mCur.mAcqTime = 1700000000 + i;
        record.ApplyLiveUnit(true);
    }
}

QByteArray rowsOf(const TPIn_Data& record)
{
    QByteArray bytes;
    for (int i = 0; i < record.GetCount(); ++i)
        bytes += (record.GetCsvLine(i) + QStringLiteral("\r\n")).toUtf8();
    return bytes;
}

} // namespace

TEST(TemporaryLog, NamedAfterTheBeginTimeInTheUserFolder)
{
    ScopedUserFolder user;
    EXPECT_EQ(temporaryLogPath(kBegin), user.filePath(QStringLiteral("20240305060708TMPDATA")));
}

TEST(TemporaryLog, EachLineReachesTheFileAtOnce)
{
    ScopedUserFolder user;
    TPIn_Data record;
    record.AddUnit(10, 250);
    record.AddUnit(20, 500);

    TemporaryLog log;
    ASSERT_TRUE(log.create(kBegin));
    EXPECT_TRUE(log.created());
    EXPECT_EQ(log.path(), temporaryLogPath(kBegin));
    EXPECT_EQ(contents(log.path()), QByteArray()); // created empty
    ASSERT_TRUE(log.writeRecord(record));
    // Read while the log is still open: nothing waits in a buffer.
    const QByteArray rows = (record.GetCsvLine(0) + "\r\n" + record.GetCsvLine(1) + "\r\n").toUtf8();
    EXPECT_EQ(contents(log.path()), rows);
    ASSERT_TRUE(log.writeLine(QStringLiteral("ü")));
    EXPECT_EQ(contents(log.path()), rows + "\xC3\xBC\r\n");
    EXPECT_TRUE(log.intact());

    ASSERT_TRUE(log.remove());
    EXPECT_FALSE(QFile::exists(log.path()));
}

TEST(TemporaryLog, AFileOfItsNameIsNeverOpenedButLeftAsItIs)
{
    // The logs of two earlier piles begun at the same second and the next:
    // either may be the only copy of its pile.
    ScopedUserFolder user;
    const double second = 1.0 / 86400.0;
    const QString first = temporaryLogPath(kBegin);
    const QString next = temporaryLogPath(kBegin + second);
    ASSERT_TRUE(writeFile(first, "pile one\r\n"));
    ASSERT_TRUE(writeFile(next, "pile two\r\n"));

    TemporaryLog log;
    ASSERT_TRUE(log.create(kBegin));
    EXPECT_EQ(log.path(), user.filePath(QStringLiteral("20240305060710TMPDATA")));
    ASSERT_TRUE(log.writeLine(QStringLiteral("pile three")));
    EXPECT_EQ(contents(first), "pile one\r\n");
    EXPECT_EQ(contents(next), "pile two\r\n");
    EXPECT_EQ(contents(log.path()), "pile three\r\n");
}

TEST(TemporaryLog, AFileThatCannotBeMadeLeavesTheLogFailedWithItsReason)
{
    ScopedUserFolder user;
    // A log of an earlier pile under the name, on a medium that takes no
    // new file.
    const QString earlier = temporaryLogPath(kBegin);
    ASSERT_TRUE(writeFile(earlier, "pile one\r\n"));
    FailingSaveCalls calls(FailingSaveCalls::Step::CreateTemporary, EROFS);

    TemporaryLog log;
    QString error;
    EXPECT_FALSE(log.create(kBegin, &error));
    EXPECT_FALSE(log.created());
    EXPECT_TRUE(error.contains(earlier)) << qPrintable(error);
    EXPECT_TRUE(error.contains(QStringLiteral("Read-only file system"))) << qPrintable(error);
    EXPECT_EQ(log.errorText(), error);
    EXPECT_FALSE(log.intact());
    EXPECT_FALSE(log.writeLine(QStringLiteral("row")));
    EXPECT_FALSE(log.intact());
    EXPECT_TRUE(log.remove()); // nothing of its own to remove: the earlier log stays
    EXPECT_EQ(contents(earlier), "pile one\r\n");
}

TEST(TemporaryLog, RowsTheDiskRefusesAreHeldAndWrittenInOrderOnceItTakesThemAgain)
{
    // The disk fills in the middle of a pile and has room again later: the
    // log ends up with every row of the record, in order.
    ScopedUserFolder user;
    TPIn_Data record;
    fillLive(record, 12);
    TemporaryLog log;
    ASSERT_TRUE(log.create(kBegin));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(log.writeLine(record.GetCsvLine(i)));
    const QByteArray before = contents(log.path());
    {
        // Room for part of the next row only.
        FileSizeLimit full(static_cast<rlim_t>(before.size() + 20));
        for (int i = 3; i < 8; ++i)
            EXPECT_FALSE(log.writeLine(record.GetCsvLine(i))) << i;
        EXPECT_FALSE(log.intact());
        EXPECT_TRUE(log.errorText().contains(QStringLiteral("File too large")))
            << qPrintable(log.errorText());
        EXPECT_EQ(contents(log.path()), before) << "the part of a row is cut off again";
    }
    // Room again: the held rows go first, then the new one.
    ASSERT_TRUE(log.writeLine(record.GetCsvLine(8)));
    EXPECT_TRUE(log.intact());
    for (int i = 9; i < 12; ++i)
        ASSERT_TRUE(log.writeLine(record.GetCsvLine(i)));
    EXPECT_EQ(contents(log.path()), rowsOf(record));
    EXPECT_TRUE(log.errorText().contains(QStringLiteral("File too large"))) << "the reason stays to be told";

    // Rows still held when the log closes are written by the close if they
    // can be; when they cannot, the log is not whole.
    TemporaryLog other;
    ASSERT_TRUE(other.create(kBegin + 1));
    {
        FileSizeLimit full(10);
        EXPECT_FALSE(other.writeRecord(record));
    }
    other.close();
    EXPECT_TRUE(other.intact());
    EXPECT_EQ(contents(other.path()), rowsOf(record));
    TemporaryLog refused;
    ASSERT_TRUE(refused.create(kBegin + 2));
    {
        FileSizeLimit full(10);
        EXPECT_FALSE(refused.writeRecord(record));
        refused.close();
    }
    EXPECT_FALSE(refused.intact());
    EXPECT_EQ(contents(refused.path()), QByteArray());
}

TEST(TemporaryLog, ALogWhoseFileCouldNotBeMadeIsMadeLaterWithEveryRow)
{
    ScopedUserFolder user;
    ManualClock clock;
    TPIn_Data record;
    fillLive(record, 5);
    TemporaryLog log;
    log.useClock(&clock);
    {
        FailingSaveCalls calls(FailingSaveCalls::Step::CreateTemporary, EACCES);
        EXPECT_FALSE(log.create(kBegin));
        EXPECT_FALSE(log.writeLine(record.GetCsvLine(0)));
        clock.advance(1000);
        EXPECT_FALSE(log.writeLine(record.GetCsvLine(1))) << "tried again, still refused";
    }
    EXPECT_FALSE(log.created());
    EXPECT_FALSE(QFileInfo::exists(temporaryLogPath(kBegin)));
    // Within a second of the last try it waits; then the file is made.
    EXPECT_FALSE(log.writeLine(record.GetCsvLine(2)));
    EXPECT_FALSE(log.created());
    clock.advance(1000);
    ASSERT_TRUE(log.writeLine(record.GetCsvLine(3)));
    EXPECT_TRUE(log.created());
    ASSERT_TRUE(log.writeLine(record.GetCsvLine(4)));
    EXPECT_TRUE(log.intact());
    EXPECT_EQ(log.path(), temporaryLogPath(kBegin));
    EXPECT_EQ(contents(log.path()), rowsOf(record));
}

TEST(TemporaryLog, FlushedToTheDiskOnceASecondAndWhenClosed)
{
    ScopedUserFolder user;
    ManualClock clock;
    FailingSaveCalls calls;
    TemporaryLog log;
    log.useClock(&clock);
    ASSERT_TRUE(log.create(kBegin));
    // Ten lines a second for 2.5 seconds: a flush after the line that comes
    // a second after the last flush.
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(log.writeLine(QString::number(i)));
        clock.advance(100);
    }
    EXPECT_EQ(flushesAfterWrites(calls.steps()), (std::vector<int>{11, 21}));
    log.close();
    EXPECT_EQ(flushesAfterWrites(calls.steps()), (std::vector<int>{11, 21, 25}));
    EXPECT_EQ(calls.steps().back(), "close");
    EXPECT_TRUE(log.intact());
}

TEST(TemporaryLog, AFailedFlushLeavesTheLogFailed)
{
    ScopedUserFolder user;
    ManualClock clock;
    TemporaryLog log;
    log.useClock(&clock);
    ASSERT_TRUE(log.create(kBegin));
    ASSERT_TRUE(log.writeLine(QStringLiteral("first")));
    clock.advance(1000);
    {
        FailingSaveCalls calls(FailingSaveCalls::Step::FlushData, EIO);
        EXPECT_FALSE(log.writeLine(QStringLiteral("second")));
    }
    EXPECT_FALSE(log.intact());
    EXPECT_TRUE(log.errorText().contains(QStringLiteral("Input/output error")))
        << qPrintable(log.errorText());

    // Failed at the close: the lines since the last flush may be lost too.
    TemporaryLog other;
    ASSERT_TRUE(other.create(kBegin));
    ASSERT_TRUE(other.writeLine(QStringLiteral("first")));
    {
        FailingSaveCalls calls(FailingSaveCalls::Step::FlushData, EIO);
        other.close();
    }
    EXPECT_FALSE(other.intact());
}

// A flush that failed may have cost lines that the system then drops, and
// its next flush reports success without them: the log is never called
// whole again. The retries keep to the flush interval, however fast lines
// come.
TEST(TemporaryLog, AFailedFlushIsRetriedOnceASecondAndTheLogIsNotWholeAfterIt)
{
    ScopedUserFolder user;
    ManualClock clock;
    TemporaryLog log;
    log.useClock(&clock);
    ASSERT_TRUE(log.create(kBegin));
    ASSERT_TRUE(log.writeLine(QStringLiteral("first")));
    clock.advance(1000);
    {
        FailingSaveCalls calls(FailingSaveCalls::Step::FlushData, EIO);
        EXPECT_FALSE(log.writeLine(QStringLiteral("second")));
        // Twenty lines within the same millisecond: no flush among them.
        for (int i = 0; i < 20; ++i)
            EXPECT_FALSE(log.writeLine(QString::number(i))) << "the last flush failed";
        EXPECT_EQ(flushesAfterWrites(calls.steps()), std::vector<int>{1});
        clock.advance(999);
        EXPECT_FALSE(log.writeLine(QStringLiteral("within the second")));
        EXPECT_EQ(flushesAfterWrites(calls.steps()), std::vector<int>{1});
        clock.advance(1);
        EXPECT_FALSE(log.writeLine(QStringLiteral("a second later")));
        EXPECT_EQ(flushesAfterWrites(calls.steps()), (std::vector<int>{1, 23}));
    }
    EXPECT_FALSE(log.intact());
    clock.advance(1000);
    {
        FailingSaveCalls calls;
        EXPECT_TRUE(log.writeLine(QStringLiteral("the disk takes it again")));
        EXPECT_EQ(flushesAfterWrites(calls.steps()), std::vector<int>{1});
    }
    EXPECT_FALSE(log.intact()) << "one failed, then one good flush";
    log.close();
    EXPECT_FALSE(log.intact());
    EXPECT_TRUE(log.errorText().contains(QStringLiteral("Input/output error")))
        << qPrintable(log.errorText());

    // A new log of the next pile starts whole.
    ASSERT_TRUE(log.create(kBegin + 1));
    ASSERT_TRUE(log.writeLine(QStringLiteral("row")));
    EXPECT_TRUE(log.intact());
}

TEST(TemporaryLog, AFlushAskedForNowReachesTheDiskAndAFailureOfItIsKept)
{
    ScopedUserFolder user;
    ManualClock clock;
    TemporaryLog log;
    log.useClock(&clock);
    ASSERT_TRUE(log.create(kBegin));
    ASSERT_TRUE(log.writeLine(QStringLiteral("first")));
    ASSERT_TRUE(log.writeLine(QStringLiteral("second"))); // within the second: not flushed yet
    {
        FailingSaveCalls calls;
        EXPECT_TRUE(log.flushNow());
        EXPECT_EQ(calls.steps(), std::vector<std::string>{"flush"});
    }
    EXPECT_TRUE(log.intact());
    EXPECT_TRUE(log.writeLine(QStringLiteral("third")));
    {
        FailingSaveCalls calls(FailingSaveCalls::Step::FlushData, EIO);
        EXPECT_FALSE(log.flushNow());
    }
    EXPECT_FALSE(log.intact()) << "a failed flush may have lost lines";
    EXPECT_TRUE(log.flushNow()) << "the log stays open";

    TemporaryLog closed;
    EXPECT_FALSE(closed.flushNow());
}

TEST(TemporaryLog, RemoveSaysWhenTheFileStays)
{
    ScopedUserFolder user;
    TemporaryLog log;
    ASSERT_TRUE(log.create(kBegin));
    ASSERT_TRUE(log.writeLine(QStringLiteral("row")));
    log.close();
    // Something that cannot be deleted as a file took the log's place.
    ASSERT_TRUE(QFile::remove(log.path()));
    ASSERT_TRUE(QDir().mkpath(QDir(log.path()).filePath(QStringLiteral("inside"))));
    EXPECT_FALSE(log.remove());
    EXPECT_TRUE(QFileInfo::exists(log.path()));
}

TEST(TemporaryLog, TheLogsLeftInTheUserFolderAreListedOldestFirst)
{
    ScopedUserFolder user;
    EXPECT_TRUE(leftoverTemporaryLogs().isEmpty());
    for (const char* name : {"20240101000000TMPDATA", "20230101000000TMPDATA", "notes",
                             "x20240101000000TMPDATA", "2024010100000TMPDATA"})
        ASSERT_TRUE(writeFile(user.filePath(QString::fromLatin1(name)), "row\r\n"));
    ASSERT_TRUE(QDir().mkpath(user.filePath(QStringLiteral("20250101000000TMPDATA"))));
    EXPECT_EQ(leftoverTemporaryLogs(), (QStringList{user.filePath(QStringLiteral("20230101000000TMPDATA")),
                                                    user.filePath(QStringLiteral("20240101000000TMPDATA"))}));
}

TEST(TemporaryLog, ALogReadsBackAsThePileItsRowsCameFrom)
{
    ScopedUserFolder user;
    TPIn_Data live;
    fillLive(live, 6);
    TemporaryLog log;
    ASSERT_TRUE(log.create(kBegin));
    ASSERT_TRUE(log.writeRecord(live));
    log.close();

    TPIn_Data read;
    const TemporaryLogRead result = readTemporaryLog(log.path(), read);
    EXPECT_EQ(result.rows, 6);
    EXPECT_EQ(result.stoppedAt, 0);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(rowsOf(read), rowsOf(live));
    // The start its name gives, to the second: the automatic names the pile
    // would have had.
    EXPECT_EQ(dateTimeDigits(read.mStartDateTime), QStringLiteral("20240305060708"));
    EXPECT_EQ(read.mLastTime, live.GetLastUnit()->mTime);
    EXPECT_EQ(read.GetMaxDepth(), live.GetMaxDepth());
    EXPECT_DOUBLE_EQ(read.GetLastUnit()->mCur.mWaterTotal, live.GetLastUnit()->mCur.mWaterTotal);
    EXPECT_EQ(read.mTimeColumn, 1);
}

TEST(TemporaryLog, ALogIsReadUpToItsFirstLineThatIsNotAWholeRow)
{
    ScopedUserFolder user;
    TPIn_Data live;
    fillLive(live, 4);
    const QByteArray rows = rowsOf(live);
    const QList<QByteArray> lines = rows.split('\n');
    struct Case {
        const char* name;
        QByteArray bytes;
        int rows;
        int stoppedAt;
        // Rows after the damage that only the file holds.
        bool unread;
    };
    QByteArray badNumber = rows;
    badNumber.replace(lines[0].size() + 1, 1, "x");
    QByteArray semicolons = rows;
    semicolons.replace(lines[0].size() + lines[1].size() + 2 + 5, 1, ";");
    const QByteArray cut = rows.left(rows.size() - 10);
    const Case cases[] = {
        {"whole", rows, 4, 0, false},
        {"empty", QByteArray(), 0, 0, false},
        {"line ends without CR, as copy tools leave them", QByteArray(rows).replace("\r\n", "\n"), 4, 0,
         false},
        // What a crash or a power cut leaves: the end of the file only.
        {"last row cut without its line end", cut, 3, 4, false},
        {"last row cut after a comma", rows.left(rows.lastIndexOf(',', rows.size() - 3) + 1), 3, 4, false},
        {"zero bytes after the last row", rows + QByteArray(512, '\0'), 4, 5, false},
        {"a cut row and zero bytes", cut + QByteArray(100, '\0'), 3, 4, false},
        // Damage before the end: the rows after it are only in the file.
        {"a number that does not read", badNumber, 1, 2, true},
        {"commas turned into semicolons", semicolons, 2, 3, true},
        {"a row with columns missing", lines[0] + "\n1,2,3\r\n" + lines[1] + "\n", 1, 2, true},
        {"an empty line", lines[0] + "\n\r\n" + lines[1] + "\n", 1, 2, true},
        {"a depth no pile reaches",
         lines[0] + "\n" + QByteArray(lines[1]).replace(",250,", ",999999999,") + "\n", 1, 2, true},
        {"zero bytes between rows", lines[0] + "\n" + QByteArray(64, '\0') + lines[1] + "\n", 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = user.filePath(QStringLiteral("20240305060708TMPDATA"));
        ASSERT_TRUE(writeFile(path, c.bytes));
        TPIn_Data read;
        const TemporaryLogRead result = readTemporaryLog(path, read);
        EXPECT_EQ(result.rows, c.rows);
        EXPECT_EQ(read.GetCount(), c.rows);
        EXPECT_EQ(result.stoppedAt, c.stoppedAt);
        EXPECT_EQ(result.unreadRows, c.unread);
        EXPECT_TRUE(result.error.isEmpty());
        for (int i = 0; i < std::min(read.GetCount(), live.GetCount()); ++i)
            EXPECT_EQ(read.GetCsvLine(i), live.GetCsvLine(i)) << "row " << i;
    }
    TPIn_Data none;
    EXPECT_FALSE(
        readTemporaryLog(user.filePath(QStringLiteral("20240305060709TMPDATA")), none).error.isEmpty());
}

TEST(TemporaryLog, ALogsPileIsNamedAfterTheLogInTheDataFolder)
{
    ScopedUserFolder user;
    // The start time of a log this program made; the digits alone of one
    // whose name holds no date, never the zero date every such log would share.
    EXPECT_EQ(temporaryLogPileFileName(user.filePath(QStringLiteral("20240305060708TMPDATA"))),
              dataFolder() + QStringLiteral("/20240305060708.pilx"));
    EXPECT_EQ(temporaryLogPileFileName(user.filePath(QStringLiteral("99999999999999TMPDATA"))),
              dataFolder() + QStringLiteral("/99999999999999.pilx"));
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
}

TEST(TemporaryLog, LogsWithoutARowAreDeletedAndTheOthersKept)
{
    ScopedUserFolder user;
    const QString empty = user.filePath(QStringLiteral("20240101000000TMPDATA"));
    const QString rows = user.filePath(QStringLiteral("20240101000001TMPDATA"));
    ASSERT_TRUE(writeFile(empty, QByteArray()));
    ASSERT_TRUE(writeFile(rows, "row\r\n"));
    EXPECT_EQ(dropEmptyTemporaryLogs(leftoverTemporaryLogs()), QStringList{rows});
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_TRUE(QFileInfo::exists(rows));
    EXPECT_TRUE(isTemporaryLogName(rows));
    EXPECT_FALSE(isTemporaryLogName(rows + QStringLiteral(".pilx")));
}
