// Piles recorded live whose files the disk refused, tried again: a file in
// place counts as written, and a retry writes where the pile's first attempt
// did, so that retries never leave a pair beside a pair.
#include "core/app/UnsavedPiles.h"
#include "core/data/PInData.h"
#include "core/files/AutoFileName.h"
#include "core/files/PildWriter.h"
#include "core/platform/Folders.h"
#include "support/FailingSaveCalls.h"
#include "support/PileFiles.h"
#include "support/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// 2024-03-05 06:07:08
constexpr double kStart = 45356.0 + (6 * 3600 + 7 * 60 + 8) / 86400.0;

// A pile of six rows, under its own file name when one is given, else
// without a name of its own.
UnsavedPile heldPile(const QString& ownName = QString())
{
    UnsavedPile pile;
    pile.record = std::make_shared<TPIn_Data>();
    pile.record->mStartDateTime = kStart;
    pile.record->mFilePath = ownName;
    for (int i = 0; i < 6; ++i)
        pile.record->AddUnit(i * 300, i * 250);
    pile.settings.SetDefault(0);
    return pile;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// The folder cannot be flushed after each file is renamed into place (a
// failing stick, a folder without read permission): the pair is written,
// the new pair over an old one, and the retries that follow (at the next
// pile, a save, Exit) find nothing left to write.
TEST(UnsavedPiles, AFolderThatCannotBeFlushedStillWritesThePairOnce)
{
    ScopedUserFolder user;
    const QString own = dataFolder() + QStringLiteral("/own.pilx");
    const struct {
        const char* name;
        QString ownName;
        QString written;
    } cases[] = {
        {"automatic name", QString(), automaticPileFileName(kStart, QStringLiteral(".pilx"))},
        {"its own file, written before", own, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& file : filesIn(dataFolder()))
            ASSERT_TRUE(QFile::remove(QDir(dataFolder()).filePath(file)));
        if (!c.ownName.isEmpty()) {
            writeFourRowPile(c.ownName);
            QFile old(pildFileName(c.ownName));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            ASSERT_EQ(old.write("old description"), 15);
        }
        std::vector<UnsavedPile> piles;
        piles.push_back(heldPile(c.ownName));
        {
            FailingSaveCalls folderNotFlushed(FailingSaveCalls::Step::FlushFolder, EIO);
            for (int retry = 0; retry < 3; ++retry)
                EXPECT_TRUE(retryUnsavedPiles(piles).isEmpty());
        }
        EXPECT_TRUE(piles.empty());
        EXPECT_EQ(filesIn(dataFolder()), (QStringList{QFileInfo(pildFileName(c.written)).fileName(),
                                                      QFileInfo(c.written).fileName()}));
        const std::unique_ptr<TPIn_Data> read = readPressInFile(c.written);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetCount(), 6);
        EXPECT_TRUE(contents(pildFileName(c.written)).startsWith("\xEF\xBB\xBF"))
            << "the new description file";
    }
}

// A pile's first attempt left a description file under its name, as a pair
// whose undo could not remove it does: the next attempt writes over it, not
// beside it under the next free name.
TEST(UnsavedPiles, ARetryWritesUnderTheNameTheFirstAttemptTook)
{
    ScopedUserFolder user;
    const QString automatic = automaticPileFileName(kStart, QStringLiteral(".pilx"));
    std::vector<UnsavedPile> piles;
    piles.push_back(heldPile());
    {
        FailingSaveCalls refusing(FailingSaveCalls::Step::CreateTemporary, EACCES);
        EXPECT_TRUE(retryUnsavedPiles(piles).isEmpty());
    }
    ASSERT_EQ(piles.size(), 1u);
    EXPECT_TRUE(piles[0].error.contains(qt_error_string(EACCES))) << qPrintable(piles[0].error);
    {
        QFile left(pildFileName(automatic));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        ASSERT_EQ(left.write("left by the first attempt"), 25);
    }

    EXPECT_TRUE(retryUnsavedPiles(piles).isEmpty());
    EXPECT_TRUE(piles.empty());
    EXPECT_EQ(filesIn(dataFolder()),
              (QStringList{QFileInfo(pildFileName(automatic)).fileName(), QFileInfo(automatic).fileName()}));
    EXPECT_NE(contents(pildFileName(automatic)), QByteArray("left by the first attempt"));
    const std::unique_ptr<TPIn_Data> read = readPressInFile(automatic);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetCount(), 6);
}
