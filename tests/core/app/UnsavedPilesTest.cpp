// Piles recorded live whose files the disk refused, tried again: a file in
// place counts as written, and a retry writes where the pile's first attempt
// did while no other file has that name, so that retries never leave a pair
// beside a pair and never write over a file they did not write.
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
#include <utility>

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

// A retry writes where the pile's first attempt did only while no file has
// that name, or when the name is the pile's own file and its files still
// hold what they held then: a refused attempt leaves neither file, so a file
// found there since is another pile's (a description file alone is enough),
// and one written over the pile's own since (a continued pile's end, a Save)
// is another file too. Either is kept as it is, and the pile goes to the
// first free name beside it, which it then keeps.
TEST(UnsavedPiles, ARetryWritesWhereTheFirstAttemptDidOnlyWhileNoOtherFileHasThatName)
{
    ScopedUserFolder user;
    const QString automatic = automaticPileFileName(kStart, QStringLiteral(".pilx"));
    const QString beside = dataFolder() + QStringLiteral("/20240305060708_2.pilx");
    const QString own = dataFolder() + QStringLiteral("/own.pilx");
    const QString ownBeside = dataFolder() + QStringLiteral("/own_2.pilx");
    const struct {
        const char* name;
        QString ownName;
        bool ownBefore; // the pile's own pair is there before the first attempt
        bool otherPilx; // written there after it
        bool otherPild;
        QString written;
    } cases[] = {
        {"the name still free", QString(), false, false, false, automatic},
        {"another description file there", QString(), false, false, true, beside},
        {"another press-in file there", QString(), false, true, false, beside},
        {"another pair there", QString(), false, true, true, beside},
        {"the pile's own file as it was", own, true, false, false, own},
        {"the pile's own file written since", own, true, true, true, ownBeside},
        {"the pile's own name taken since", own, false, true, true, ownBeside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& file : filesIn(dataFolder()))
            ASSERT_TRUE(QFile::remove(QDir(dataFolder()).filePath(file)));
        if (c.ownBefore) {
            writeFourRowPile(own);
            QFile pild(pildFileName(own));
            ASSERT_TRUE(pild.open(QIODevice::WriteOnly));
            ASSERT_EQ(pild.write("own description"), 15);
        }
        const QStringList before = filesIn(dataFolder());
        std::vector<UnsavedPile> piles;
        piles.push_back(heldPile(c.ownName));
        {
            FailingSaveCalls refusing(FailingSaveCalls::Step::CreateTemporary, EACCES);
            EXPECT_TRUE(retryUnsavedPiles(piles).isEmpty());
        }
        ASSERT_EQ(piles.size(), 1u);
        EXPECT_TRUE(piles[0].error.contains(qt_error_string(EACCES))) << qPrintable(piles[0].error);
        const QString tried = c.ownName.isEmpty() ? automatic : own;
        EXPECT_EQ(piles[0].fileName, tried);
        EXPECT_EQ(filesIn(dataFolder()), before) << "a refused attempt leaves no file";
        const QString otherPilx = tried;
        const QString otherPild = pildFileName(tried);
        for (const auto& [path, there] :
             {std::pair{otherPilx, c.otherPilx}, std::pair{otherPild, c.otherPild}}) {
            if (!there)
                continue;
            QFile other(path);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            ASSERT_EQ(other.write("another pile"), 12);
        }
        // Still refused: the pile now takes the name it will be written under.
        {
            FailingSaveCalls refusing(FailingSaveCalls::Step::CreateTemporary, EACCES);
            EXPECT_TRUE(retryUnsavedPiles(piles).isEmpty());
        }
        ASSERT_EQ(piles.size(), 1u);
        EXPECT_EQ(unsavedPileFileName(piles[0]), c.written);

        EXPECT_TRUE(retryUnsavedPiles(piles).isEmpty());
        EXPECT_TRUE(piles.empty());
        const std::unique_ptr<TPIn_Data> read = readPressInFile(c.written);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetCount(), 6);
        if (c.written == tried)
            continue;
        EXPECT_EQ(contents(otherPilx), c.otherPilx ? QByteArray("another pile") : QByteArray("<missing>"));
        EXPECT_EQ(contents(otherPild), c.otherPild ? QByteArray("another pile") : QByteArray("<missing>"));
    }
}
