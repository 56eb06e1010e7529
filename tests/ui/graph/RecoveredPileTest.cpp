// Piles read back from a temporary log and the saving of piles lose nothing:
// a damaged log keeps the rows only it holds, a log's pile never replaces a
// pile's file without the user choosing, a log that stays is named, and a
// pile's save leaves both of its files or neither.
#include "core/data/PInData.h"
#include "core/files/PildWriter.h"
#include "core/graph/DataLines.h"
#include "core/platform/AtomicSave.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "support/PileFiles.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace talvero;

namespace {

constexpr int kLogRows = 151;
const char* const kLogName = "20240305060708TMPDATA";

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray md5(const QString& path)
{
    return QCryptographicHash::hash(contents(path), QCryptographicHash::Md5).toHex();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A disk with no room for the files whose temporary names hold a text: each
// save of them fails; every other file is written.
class NoRoomFor : public SaveCalls {
public:
    explicit NoRoomFor(QString part) : mPart(std::move(part)), mScope(*this) {}

    int createTemporary(const char* path) override
    {
        if (QFile::decodeName(path).contains(mPart)) {
            errno = ENOSPC;
            return -1;
        }
        return SaveCalls::createTemporary(path);
    }

private:
    QString mPart;
    ScopedSaveCalls mScope;
};

// A pile as live frames make it, and its log's rows.
void fillLive(TPIn_Data& record, int samples)
{
    for (int i = 0; i < samples; ++i) {
        record.AddUnit(i * 10, i * 100);
        TPIn_Unit& u = *record.GetLastUnit();
        EXPECT_TRUE(u.SetItemValue(302, 100 + i));
        u.mCur.mAcqTime = 1700000000 + i;
        record.ApplyLiveUnit(true);
    }
}

QList<QByteArray> logLines(const TPIn_Data& record)
{
    QList<QByteArray> lines;
    for (int i = 0; i < record.GetCount(); ++i)
        lines << record.GetCsvLine(i).toUtf8() + "\r\n";
    return lines;
}

// A graph window in English, in a user folder of its own, with the lines
// the main window gives it.
class RecoveredPile : public ::testing::Test {
protected:
    RecoveredPile()
    {
        mMain.resize(1200, 800);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        mGraph->mfSetLanguage(kLangEnglish);
        fillLive(mLive, kLogRows);
    }

    TKsWin_Graph& g() { return *mGraph; }

    QString writeLog(const QList<QByteArray>& lines, const char* name = kLogName)
    {
        const QString path = mUser.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(writeFile(path, lines.join()));
        return path;
    }

    // Answers the next box with a button and keeps its texts.
    void answer(MsgButton button)
    {
        mDialogs.then([this, button](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            // The box may show both texts in its first label.
            mBoxTexts << box->mLbl1->text();
            mBoxDetails << box->mLbl1->text() + QLatin1Char('\n') + box->mLbl2->text();
            box->Button(button)->click();
        });
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 0;
    std::unique_ptr<TKsWin_Graph> mGraph;
    TPIn_Data mLive;
    QStringList mBoxTexts;
    QStringList mBoxDetails;
};

} // namespace

TEST_F(RecoveredPile, ALogDamagedBeforeItsEndStaysWithEveryByteWhenItsPileIsSaved)
{
    struct Case {
        const char* name;
        bool damagedInTheMiddle;
    };
    for (const Case c : {Case{"commas turned into semicolons in line 76", true},
                         Case{"the last line cut short by a crash", false}}) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> lines = logLines(mLive);
        int rowsRead = kLogRows;
        if (c.damagedInTheMiddle) {
            lines[75].replace(',', ';');
            rowsRead = 75;
        } else {
            lines.last().chop(20);
            rowsRead = kLogRows - 1;
        }
        const QString log = writeLog(lines);
        const QByteArray before = contents(log);

        answer(MsgButton::Close);
        g().mfOpenStartupFile(log);
        ASSERT_EQ(mBoxTexts.size(), 1);
        EXPECT_TRUE(mBoxTexts[0].startsWith(catalogueText(kLangEnglish, 2002))) << qPrintable(mBoxTexts[0]);
        const QString stopped = catalogueText(kLangEnglish, 74).arg(c.damagedInTheMiddle ? 76 : kLogRows);
        EXPECT_TRUE(mBoxDetails[0].contains(stopped)) << qPrintable(mBoxDetails[0]);
        EXPECT_EQ(mBoxDetails[0].contains(catalogueText(kLangEnglish, 63)), c.damagedInTheMiddle)
            << qPrintable(mBoxDetails[0]);
        ASSERT_NE(g().mpPileData, nullptr);
        ASSERT_EQ(g().mpPileData->GetCount(), rowsRead);
        EXPECT_FALSE(g().mbSaved);

        g().mfSaveClick(g().mpDropBtns[2]);
        const QString pilx = dataFolder() + QStringLiteral("/20240305060708.pilx");
        EXPECT_TRUE(g().mbSaved);
        const auto saved = readPressInFile(pilx);
        ASSERT_NE(saved, nullptr);
        ASSERT_EQ(saved->GetCount(), rowsRead);
        for (int i = 0; i < rowsRead; ++i)
            ASSERT_EQ(saved->GetCsvLine(i), mLive.GetCsvLine(i)) << "row " << i;
        // Rows 77 to 151 are only in the log: it stays as it was. A log cut
        // only at its end holds nothing more and goes.
        if (c.damagedInTheMiddle) {
            EXPECT_EQ(contents(log), before);
        } else {
            EXPECT_FALSE(QFileInfo::exists(log));
        }
        EXPECT_EQ(mBoxTexts.size(), 1) << "the save asked nothing";

        QFile::remove(log);
        QFile::remove(pilx);
        QFile::remove(pildFileName(pilx));
        mBoxTexts.clear();
        mBoxDetails.clear();
    }
}

TEST_F(RecoveredPile, ALogsPileIsNeverWrittenOverAPilesFileThatExists)
{
    // The log's pile was saved before and its file edited since; the log
    // stayed (its removal failed, or an older version left it).
    const QString pilx = dataFolder() + QStringLiteral("/20240305060708.pilx");
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    ASSERT_TRUE(writeFile(pilx, "an edited pile, site and piler names of its own\r\n"));
    const QByteArray before = md5(pilx);
    const QString log = writeLog(logLines(mLive));
    g().mfOpenStartupFile(log);
    ASSERT_EQ(g().mpPileData->GetCount(), kLogRows);

    // Save: the save dialog proposes a free name; cancelled, nothing is written.
    mDialogs.thenFile(QString());
    g().mfSaveClick(g().mpDropBtns[2]);
    ASSERT_EQ(mDialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(mDialogs.fileDialogs[0].fileName, QStringLiteral("20240305060708_2.pilx"));
    EXPECT_EQ(QDir(mDialogs.fileDialogs[0].folder), QDir(dataFolder()));
    EXPECT_FALSE(g().mbSaved);
    EXPECT_EQ(md5(pilx), before);

    // Closing asks to save; Yes takes the dialog's name.
    const QString chosen = dataFolder() + QStringLiteral("/20240305060708_2.pilx");
    answer(MsgButton::Yes);
    mDialogs.thenFile(chosen);
    EXPECT_TRUE(g().mfCloseQuery());
    EXPECT_EQ(md5(pilx), before);
    const auto saved = readPressInFile(chosen);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetCount(), kLogRows);
    EXPECT_TRUE(QFileInfo::exists(pildFileName(chosen)));
    EXPECT_FALSE(QFileInfo::exists(log)) << "saved whole: the log goes";
}

TEST_F(RecoveredPile, SaveIsOfferedForALogsPileAndSaveAsStartsFromTheNameSaveWouldTake)
{
    const QString pilx = dataFolder() + QStringLiteral("/20240305060708.pilx");
    struct Case {
        const char* name;
        bool fileExists;
        const char* proposed;
    };
    for (const Case c : {Case{"no file has the log's name", false, "20240305060708.pilx"},
                         Case{"a pile's file has the log's name", true, "20240305060708_2.pilx"}}) {
        SCOPED_TRACE(c.name);
        if (c.fileExists) {
            ASSERT_TRUE(QDir().mkpath(dataFolder()));
            ASSERT_TRUE(writeFile(pilx, "another pile\r\n"));
        }
        const QString log = writeLog(logLines(mLive));
        g().mfOpenStartupFile(log);
        ASSERT_NE(g().mpPileData, nullptr);

        g().mfMenuClick(g().mpDropBtns[0]);
        EXPECT_TRUE(g().mpDropBtns[2]->IsEnabled()) << "Save";
        EXPECT_FALSE(g().mpDropBtns[7]->IsEnabled()) << "Binding: no file to bind to yet";
        g().mfMenuClick(g().mpDropBtns[0]);

        mDialogs.fileDialogs.clear();
        mDialogs.thenFile(QString());
        g().mfSaveClick(g().mpDropBtns[3]);
        ASSERT_EQ(mDialogs.fileDialogs.size(), 1u);
        EXPECT_EQ(mDialogs.fileDialogs[0].fileName, QString::fromLatin1(c.proposed));
        EXPECT_EQ(QDir(mDialogs.fileDialogs[0].folder), QDir(dataFolder()));
        EXPECT_FALSE(g().mbSaved);

        // Save itself: under the log's name, or through the dialog.
        mDialogs.fileDialogs.clear();
        if (c.fileExists)
            mDialogs.thenFile(QString());
        g().mfSaveClick(g().mpDropBtns[2]);
        EXPECT_EQ(g().mbSaved, !c.fileExists);
        EXPECT_EQ(mDialogs.fileDialogs.size(), c.fileExists ? 1u : 0u);
        if (c.fileExists)
            EXPECT_EQ(contents(pilx), "another pile\r\n");
        else
            EXPECT_EQ(readPressInFile(pilx)->GetCount(), kLogRows);

        QFile::remove(log);
        QFile::remove(pilx);
        QFile::remove(pildFileName(pilx));
    }
}

TEST_F(RecoveredPile, ALogWhoseNameHoldsNoDateIsSavedUnderItsOwnName)
{
    const QString log = writeLog(logLines(mLive), "99999999999999TMPDATA");
    g().mfOpenStartupFile(log);
    ASSERT_NE(g().mpPileData, nullptr);
    g().mfSaveClick(g().mpDropBtns[2]);
    EXPECT_TRUE(g().mbSaved);
    const QString pilx = dataFolder() + QStringLiteral("/99999999999999.pilx");
    EXPECT_EQ(g().mpPileData->mFilePath, pilx);
    ASSERT_NE(readPressInFile(pilx), nullptr);
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/18991230000000.pilx")));
}

TEST_F(RecoveredPile, ALogThatCannotBeDeletedAfterItsPileIsSavedIsNamedInABox)
{
    const QString log = writeLog(logLines(mLive));
    g().mfOpenStartupFile(log);
    ASSERT_NE(g().mpPileData, nullptr);
    // Something that cannot be deleted as a file took the log's place.
    ASSERT_TRUE(QFile::remove(log));
    ASSERT_TRUE(QDir().mkpath(QDir(log).filePath(QStringLiteral("inside"))));

    answer(MsgButton::Ok);
    g().mfSaveClick(g().mpDropBtns[2]);
    EXPECT_TRUE(g().mbSaved);
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].startsWith(catalogueText(kLangEnglish, 64))) << qPrintable(mBoxTexts[0]);
    EXPECT_TRUE(mBoxDetails[0].contains(QDir::toNativeSeparators(log))) << qPrintable(mBoxDetails[0]);
}

TEST_F(RecoveredPile, APilesSaveLeavesBothItsFilesOrNeither)
{
    const QString log = writeLog(logLines(mLive));
    g().mfOpenStartupFile(log);
    ASSERT_NE(g().mpPileData, nullptr);
    QDir().mkpath(mUser.filePath(QStringLiteral("piles")));
    const QString pilx = mUser.filePath(QStringLiteral("piles/pile.pilx"));

    // Room for the description file alone, twice: for a new pair, and over
    // a pair that exists, whose old description file comes back.
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "over a pair" : "a new pair");
        if (existed) {
            ASSERT_TRUE(writeFile(pilx, "old data"));
            ASSERT_TRUE(writeFile(pildFileName(pilx), "old description"));
        }
        answer(MsgButton::Ok);
        mDialogs.thenFile(pilx);
        {
            const NoRoomFor full(QStringLiteral(".pilx."));
            g().mfSaveClick(g().mpDropBtns[3]);
        }
        ASSERT_EQ(mBoxTexts.size(), 1);
        EXPECT_TRUE(mBoxTexts[0].startsWith(catalogueText(kLangEnglish, 60))) << qPrintable(mBoxTexts[0]);
        EXPECT_TRUE(mBoxDetails[0].contains(pilx))
            << "the .pild went through: " << qPrintable(mBoxDetails[0]);
        if (existed) {
            EXPECT_EQ(contents(pilx), "old data");
            EXPECT_EQ(contents(pildFileName(pilx)), "old description");
        } else {
            EXPECT_FALSE(QFileInfo::exists(pilx));
            EXPECT_FALSE(QFileInfo::exists(pildFileName(pilx)));
        }
        EXPECT_FALSE(g().mbSaved);
        EXPECT_TRUE(QFileInfo::exists(log));
        mBoxTexts.clear();
        mBoxDetails.clear();
    }

    // With room both are written.
    mDialogs.thenFile(pilx);
    g().mfSaveClick(g().mpDropBtns[3]);
    EXPECT_TRUE(g().mbSaved);
    ASSERT_NE(readPressInFile(pilx), nullptr);
    EXPECT_NE(contents(pildFileName(pilx)), "old description");
}
