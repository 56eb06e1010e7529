// The temporary log of a pile being recorded.
#include "core/files/TemporaryLog.h"
#include "core/data/PInData.h"
#include "support/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(TemporaryLog, NamedAfterTheBeginTimeInTheUserFolder)
{
    ScopedUserFolder user;
    // 2024-03-05 06:07:08
    const double days = 45356.0 + (6 * 3600 + 7 * 60 + 8) / 86400.0;
    EXPECT_EQ(temporaryLogPath(days), user.filePath(QStringLiteral("20240305060708TMPDATA")));
}

TEST(TemporaryLog, EachLineReachesTheFileAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older log\r\n");
    }
    TPIn_Data record;
    record.AddUnit(10, 250);
    record.AddUnit(20, 500);

    TemporaryLog log;
    ASSERT_TRUE(log.open(path));
    EXPECT_EQ(contents(path), QByteArray()); // created empty over the old one
    ASSERT_TRUE(log.writeRecord(record));
    // Read while the log is still open: nothing waits in a buffer.
    const QByteArray rows = (record.GetCsvLine(0) + "\r\n" + record.GetCsvLine(1) + "\r\n").toUtf8();
    EXPECT_EQ(contents(path), rows);
    ASSERT_TRUE(log.writeLine(QStringLiteral("ü")));
    EXPECT_EQ(contents(path), rows + "\xC3\xBC\r\n");
    EXPECT_TRUE(log.intact());

    ASSERT_TRUE(log.remove());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TemporaryLog, AFileThatCannotBeMadeLeavesTheLogFailedWithItsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/log"));
    TemporaryLog log;
    QString error;
    EXPECT_FALSE(log.open(path, &error));
    EXPECT_TRUE(error.contains(path)) << qPrintable(error);
    EXPECT_FALSE(log.intact());
    EXPECT_FALSE(log.writeLine(QStringLiteral("row")));
    EXPECT_FALSE(log.intact());
    EXPECT_TRUE(log.remove()); // nothing there to stay
}
