// Live acquisition in the graph window with the frames the machine simulator
// sends: the begin, continue and data-button start of a record, the frames
// of a pile, the temporary log, the end of a pile with its files, the last
// five piles as comparison piles, failed saves and the lost link.
#include "MachineSim.h"
#include "core/app/MsgBoxLayout.h"
#include "core/data/LiveFrame.h"
#include "core/data/PInData.h"
#include "core/files/AutoFileName.h"
#include "core/files/PildWriter.h"
#include "core/graph/CompareData.h"
#include "core/graph/DataLines.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/RepeatingTimer.h"
#include "support/FailingSaveCalls.h"
#include "support/PileFiles.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/widgets/KsWinMsgStatus.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace talvero;

namespace {

constexpr int kPileDepthMm = 2000;

// Records the posted messages that reach it.
class Receiver : public QWidget {
public:
    std::vector<unsigned> ids;

protected:
    void customEvent(QEvent* event) override
    {
        if (const TMsgEvent* msg = asMsgEvent(event))
            ids.push_back(msg->Id());
    }
};

QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList recordRows(const TPIn_Data& record)
{
    QStringList rows;
    for (int i = 0; i < record.GetCount(); ++i)
        rows << record.GetCsvLine(i);
    return rows;
}

// A pile of the simulator whose press-in force is the given value throughout
// the down strokes, so that piles can be told apart by their lines.
Pile pileWithForce(int force, int depthMm = kPileDepthMm)
{
    Pile pile = generatedPile(depthMm);
    for (LiveSample& s : pile) {
        if (s.flag(20)) {
            EXPECT_TRUE(s.setItem(302, force));
        }
    }
    return pile;
}

// A graph window in English on a main window of its own, with the lines the
// main window gives it and the two status lists, in a user folder of its own.
class GraphLive : public ::testing::Test {
protected:
    GraphLive()
    {
        mMain.resize(1200, 800);
        for (int i = 0; i < kNowStsCount; ++i)
            mNow.emplace_back(QString(), QString(), -1);
        for (int i = 0; i < kSetStsCount; ++i)
            mSet.emplace_back(QString(), QString(), -1);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        mGraph->mfSetBaseTitle(QStringLiteral("T"));
        mGraph->mfSetLanguage(kLangEnglish);
        mGraph->mhMainWnd = &mReceiver;
    }

    TKsWin_Graph& g() { return *mGraph; }
    TPIn_Data& record() { return *g().mpPileData; }

    // Answers the next box with a button and keeps its text.
    void answer(MsgButton button)
    {
        mDialogs.then([this, button](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            mBoxTexts << box->mLbl1->text();
            box->Button(button)->click();
        });
    }

    // Answers the next box with a button and keeps its message and detail.
    void keepDetail(MsgButton button)
    {
        mDialogs.then([this, button](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            mDetails << box->mLbl1->text() + QLatin1Char('\n') + box->mLbl2->text();
            box->Button(button)->click();
        });
    }

    std::vector<unsigned> posted()
    {
        QApplication::sendPostedEvents(&mReceiver);
        return std::exchange(mReceiver.ids, {});
    }

    void start()
    {
        g().mpBtnStart->Click();
        ASSERT_EQ(posted(), std::vector<unsigned>{WM_MC_LIVE_START});
    }

    int send(const LiveSample& s)
    {
        const std::vector<std::uint8_t> f = MachineSim::liveFrame(s);
        return g().mfRecvPressInData(f.data(), static_cast<int>(f.size()));
    }

    void feed(const Pile& pile)
    {
        for (const LiveSample& s : pile)
            ASSERT_EQ(send(s), 1);
    }

    // The frame the machine sends when the pile is over: recording bit clear.
    int sendEnd(const Pile& pile)
    {
        LiveSample last = pile.back();
        EXPECT_TRUE(last.setFlag(14, false));
        return send(last);
    }

    // Start with no pile file in the data folder; the record shown, if any,
    // is not added to.
    void startOnAnEmptyDataFolder()
    {
        for (const QString& name : QDir(dataFolder()).entryList(QDir::Files))
            ASSERT_TRUE(QDir(dataFolder()).remove(name));
        if (g().mpPileData)
            answer(MsgButton::No);
        start();
    }

    // The pile's last frame comes while the disk is full: its files are
    // refused.
    void endOnAFullDisk(const Pile& pile)
    {
        const FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);
        ASSERT_EQ(sendEnd(pile), -1);
    }

    QString automaticName(const char* extension) const
    {
        return automaticPileFileName(mGraph->mpPileData->mStartDateTime, QString::fromLatin1(extension));
    }

    const TDraw_Line& line(int itemId)
    {
        const TDraw_Line* l = findLine(*g().mpGraph, itemId);
        EXPECT_NE(l, nullptr) << itemId;
        return *l;
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    QWidget mMain;
    Receiver mReceiver;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 3;
    std::unique_ptr<TKsWin_Graph> mGraph;
    QStringList mBoxTexts;
    // Message and detail of the boxes keepDetail answered.
    QStringList mDetails;
    QStringList mMessages;
};

} // namespace

TEST_F(GraphLive, StartWithoutARecordBeginsAnEmptyOneWithoutAsking)
{
    mSetup.StartDepth = 150;
    start();
    ASSERT_TRUE(g().mpPileData);
    EXPECT_EQ(record().GetCount(), 0);
    EXPECT_EQ(record().mStartDepth, 150);
    EXPECT_GT(record().mStartDateTime, 0.0);
    EXPECT_TRUE(g().mbRecordOpen);
    EXPECT_FALSE(g().mbRecording);
    EXPECT_FALSE(g().mbSaved);
    EXPECT_EQ(g().miBlinkP, 99);
    EXPECT_EQ(g().miBlinkT, 99);
    EXPECT_EQ(mMain.windowTitle(), QStringLiteral("T - ( *.pilx )"));
    // The temporary log: in the user folder, named after the begin time, empty.
    const QFileInfo log(g().msLogName);
    EXPECT_EQ(log.absolutePath(), QFileInfo(mUser.path()).absoluteFilePath());
    EXPECT_TRUE(log.fileName().endsWith(QStringLiteral("TMPDATA")));
    EXPECT_EQ(log.fileName().size(), 14 + 7);
    EXPECT_TRUE(log.exists());
    EXPECT_EQ(log.size(), 0);
    EXPECT_EQ(mDialogs.shown(), 0);
}

TEST_F(GraphLive, APileStreamedFrameByFrameIsLoggedShownAndSavedWhenItEnds)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    ASSERT_GT(pile.size(), 50u);
    const int redraws = g().RedrawCount();
    for (std::size_t i = 0; i < pile.size(); ++i) {
        ASSERT_EQ(send(pile[i]), 1);
        if (i == 10) {
            // Every row is on the disk as soon as its frame is decoded.
            EXPECT_EQ(fileLines(g().msLogName), recordRows(record()));
        }
    }
    // Redraws are merged into one at the next turn of the event loop.
    EXPECT_EQ(g().RedrawCount(), redraws);
    QApplication::processEvents();
    EXPECT_EQ(g().RedrawCount(), redraws + 1);

    ASSERT_EQ(record().GetCount(), static_cast<int>(pile.size()));
    for (std::size_t i = 0; i < pile.size(); ++i) {
        const TPIn_Unit& u = *record().mUnits[i];
        ASSERT_EQ(u.mTime, pile[i].time()) << i;
        ASSERT_EQ(u.mDepth, pile[i].depth()) << i;
        ASSERT_EQ(u.GetItemValue(302), pile[i].item(302) * 10) << i;
        ASSERT_GT(u.mCur.mAcqTime, 0) << i;
    }
    EXPECT_TRUE(g().mbRecording);
    EXPECT_GT(record().mRunStartDateTime, 0.0);
    const QStringList rows = recordRows(record());
    EXPECT_EQ(fileLines(g().msLogName), rows);
    EXPECT_EQ(line(500).mPoints.empty(), false);
    EXPECT_EQ(line(500).mPoints.back().mDepth, pile.back().depth() / 10);
    EXPECT_FALSE(g().mpPPTGraph->mLines.front()->mPoints.empty());
    // Clamps and chuck closed: receiving; the popup shows the first status.
    EXPECT_EQ(g().mlbMsg->text(), QStringLiteral("Receiving data."));
    ASSERT_TRUE(g().mpPopup);
    EXPECT_EQ(g().mpPopup->mLbl1->text(), QStringLiteral("Receiving data."));
    EXPECT_TRUE(g().mbPopupShown);
    EXPECT_EQ(mSet[0].ValueText, catalogueText(kLangEnglish, 5744)); // standard sheet pile
    EXPECT_EQ(mSet[4].ValueText, QStringLiteral("8000"));            // sent as 800, x10
    EXPECT_EQ(mNow[1].ValueText, QStringLiteral("2.0"));
    EXPECT_EQ(mNow[0].ValueText, g().mlbTime->text());

    // The last frame ends the pile: both files under the automatic names,
    // the log gone, the record saved and named by its .pilx.
    const QString log = g().msLogName;
    const QString pilx = automaticName(".pilx");
    ASSERT_EQ(sendEnd(pile), -1);
    EXPECT_EQ(record().GetCount(), static_cast<int>(pile.size()));
    EXPECT_FALSE(g().mbRecording);
    EXPECT_FALSE(g().mbRecordOpen);
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(QFile::exists(pilx));
    EXPECT_TRUE(QFile::exists(automaticName(".pild")));
    EXPECT_TRUE(g().mbSaved);
    EXPECT_EQ(record().mFilePath, pilx);
    EXPECT_EQ(mMain.windowTitle(), QStringLiteral("T - ( ") + pilx + QStringLiteral(" )"));
    ASSERT_TRUE(g().mpPopup);
    EXPECT_EQ(g().mpPopup->mLbl1->text(), QStringLiteral("Stop acquiring data."));
    EXPECT_FALSE(g().mbPopupShown);

    // The file holds the rows of the script, frame for frame.
    std::unique_ptr<TPIn_Data> read = std::make_unique<TPIn_Data>();
    TNVOXSetup readSetup;
    readSetup.SetDefault(0);
    TPIn_Histogram readSoil;
    ASSERT_TRUE(g().mfLoadFile(pilx, readSetup, readSoil, read, false));
    EXPECT_EQ(recordRows(*read), rows);

    // The Stop confirmation after the last frame saves nothing again, and
    // shows no second popup.
    ASSERT_TRUE(QFile::remove(pilx));
    const TKsWin_MsgSta* popup = g().mpPopup.get();
    g().mfEndPile();
    EXPECT_FALSE(QFile::exists(pilx));
    EXPECT_EQ(g().mpPopup.get(), popup);
    // More frames without the recording bit change nothing.
    EXPECT_EQ(sendEnd(pile), -1);
    EXPECT_EQ(record().GetCount(), static_cast<int>(pile.size()));
    EXPECT_EQ(mDialogs.shown(), 0);
}

TEST_F(GraphLive, StartWithARecordAndYesContinuesIt)
{
    start();
    const Pile first = generatedPile(kPileDepthMm);
    feed(first);
    ASSERT_EQ(sendEnd(first), -1);
    const int count = record().GetCount();
    const TPIn_Unit last = *record().GetLastUnit();
    TPIn_Data* same = g().mpPileData.get();

    answer(MsgButton::Yes);
    start();
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].contains(QStringLiteral("Do you want to add on the current graph ?")));
    EXPECT_EQ(g().mpPileData.get(), same);
    EXPECT_FALSE(g().mbSaved);
    EXPECT_EQ(mMain.windowTitle(), QStringLiteral("T - ( ") + record().mFilePath + QStringLiteral(" )"));
    // The log holds the record's rows at once.
    EXPECT_EQ(fileLines(g().msLogName).size(), count);
    EXPECT_EQ(fileLines(g().msLogName), recordRows(record()));

    // The machine starts again from 0: its time and depth carry on.
    LiveSample next = generatedPile(kPileDepthMm).front();
    ASSERT_EQ(send(next), 1);
    EXPECT_EQ(record().GetLastUnit()->mTime, last.mTime + next.time());
    EXPECT_EQ(record().GetLastUnit()->mDepth, last.mDepth + next.depth());
    EXPECT_EQ(fileLines(g().msLogName).size(), count + 1);
}

TEST_F(GraphLive, AContinuedRecordWithANameOfItsOwnIsSavedUnderThatName)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    feed(pile);
    ASSERT_EQ(sendEnd(pile), -1);
    const QString automatic = record().mFilePath;
    ASSERT_TRUE(QFile::remove(automatic));
    const QString own = QDir(mUser.path()).filePath(QStringLiteral("site-7.pilx"));
    record().mFilePath = own;

    answer(MsgButton::Yes);
    start();
    feed(pile);
    ASSERT_EQ(sendEnd(pile), -1);
    EXPECT_EQ(record().GetCount(), 2 * static_cast<int>(pile.size()));
    EXPECT_EQ(record().mFilePath, own);
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(QDir(mUser.path()).filePath(QStringLiteral("site-7.pild"))));
    EXPECT_FALSE(QFile::exists(automatic));
    EXPECT_TRUE(g().mbSaved);
}

TEST_F(GraphLive, StartWithARecordAndNoBeginsANewOneAndKeepsTheOldAsComparisonPile)
{
    start();
    const Pile first = pileWithForce(111);
    feed(first);
    ASSERT_EQ(sendEnd(first), -1);
    TPIn_Data* old = g().mpPileData.get();
    const std::vector<TLineData> force = line(500).mPoints;

    answer(MsgButton::No);
    start();
    EXPECT_NE(g().mpPileData.get(), old);
    EXPECT_EQ(record().GetCount(), 0);
    ASSERT_EQ(mSetup.CompData.size(), 1);
    EXPECT_EQ(mSetup.CompData[0].get(), old);
    EXPECT_EQ(line(604).mPoints, force);
    EXPECT_TRUE(line(500).mPoints.empty());
}

TEST_F(GraphLive, ContinuingADescriptionFileIsRefused)
{
    start();
    feed(generatedPile(kPileDepthMm));
    ASSERT_EQ(sendEnd(generatedPile(kPileDepthMm)), -1);
    record().mFilePath = QStringLiteral("/piles/site.PiLd");
    const int count = record().GetCount();
    const QString log = g().msLogName;

    answer(MsgButton::Yes);
    answer(MsgButton::Close);
    g().mpBtnStart->Click();
    EXPECT_TRUE(posted().empty());
    ASSERT_EQ(mBoxTexts.size(), 2);
    EXPECT_EQ(mBoxTexts[1], QStringLiteral("This file is not the press-in data.\n/piles/site.PiLd"));
    EXPECT_EQ(record().GetCount(), count);
    EXPECT_EQ(g().msLogName, log);
    EXPECT_FALSE(g().mpLogWriter);
    EXPECT_FALSE(g().mbRecordOpen);
}

TEST_F(GraphLive, SixPilesByTheDataButtonLeaveTheLastFiveAsComparisonPilesNewestFirst)
{
    start();
    std::vector<std::vector<TLineData>> forces;
    std::vector<TPIn_Data*> records;
    for (int k = 0; k < 6; ++k) {
        const Pile pile = pileWithForce(100 + 10 * k);
        feed(pile);
        ASSERT_EQ(sendEnd(pile), -1);
        forces.push_back(line(500).mPoints);
        records.push_back(g().mpPileData.get());
        // Not pressed yet: nothing changes.
        EXPECT_EQ(g().mfStartRecord(0), -1);
        EXPECT_EQ(g().mpPileData.get(), records.back());
        EXPECT_EQ(g().mfStartRecord(1), 1);
        EXPECT_NE(g().mpPileData.get(), records.back());
        // A second reply while the new record is open makes no other.
        TPIn_Data* opened = g().mpPileData.get();
        EXPECT_EQ(g().mfStartRecord(1), 1);
        EXPECT_EQ(g().mpPileData.get(), opened);
    }
    ASSERT_EQ(mSetup.CompData.size(), kComparisonPiles);
    for (int k = 0; k < kComparisonPiles; ++k) {
        const std::size_t pile = static_cast<std::size_t>(5 - k);
        EXPECT_EQ(mSetup.CompData[k].get(), records[pile]) << k;
        EXPECT_EQ(line(604 + k).mPoints, forces[pile]) << k;
        EXPECT_FALSE(line(613 + k).mPoints.empty()) << k;
        EXPECT_FALSE(line(629 + k).mPoints.empty()) << k;
    }
    // Each pile has a log of its own while it is recorded; the saved ones
    // are gone.
    EXPECT_TRUE(QFile::exists(g().msLogName));
    EXPECT_EQ(QDir(mUser.path()).entryList({QStringLiteral("*TMPDATA")}, QDir::Files).size(), 1);
    EXPECT_EQ(mDialogs.shown(), 0);
}

TEST_F(GraphLive, TheLinesOfTheNextPileHoldOnlyItsOwnSamples)
{
    // Whatever the lines gained frame by frame equals a build over the
    // record, for the first pile and for the one the data button starts.
    start();
    for (int k = 0; k < 2; ++k) {
        const Pile pile = pileWithForce(100 + 50 * k);
        const Pile half(pile.begin(), pile.begin() + static_cast<std::ptrdiff_t>(pile.size() / 2));
        feed(half);
        for (int id : {500, 501, 502, 300}) {
            TDraw_Line built(line(id).SharedDef());
            built.Build(record());
            EXPECT_EQ(line(id).mPoints, built.mPoints) << "pile " << k << ", line " << id;
        }
        feed(Pile(pile.begin() + static_cast<std::ptrdiff_t>(half.size()), pile.end()));
        ASSERT_EQ(sendEnd(pile), -1);
        ASSERT_EQ(g().mfStartRecord(1), 1);
        EXPECT_TRUE(line(500).mPoints.empty()) << k;
    }
}

// The machine's data button asks nothing and writes no change made after
// the ended pile's end: its borehole log edited and its settings changed
// since are for the next pile. The files of a pile that was saved stay as
// they were written; a pile the disk refused is written at the button as it
// ended.
TEST_F(GraphLive, TheDataButtonWritesNoChangeMadeAfterThePileEnded)
{
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    start();
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the disk refused the pile" : "the pile was saved");
        const Pile pile = generatedPile(kPileDepthMm);
        mSetup.Remarks = QStringLiteral("Ended");
        const std::size_t nValues = mSoil.NValues().size();
        feed(pile);
        if (refused) {
            answer(MsgButton::Ok);
            endOnAFullDisk(pile);
        } else {
            ASSERT_EQ(sendEnd(pile), -1);
        }
        ASSERT_EQ(g().mbSaved, !refused);
        const QString file = refused ? g().msUnwrittenName : record().mFilePath;
        ASSERT_FALSE(file.isEmpty());
        const QByteArray pilx = bytesOf(file);
        const QByteArray pild = bytesOf(pildFileName(file));

        TPIn_Histogram::AddHGUnit(mSoil.NValues(), 1.0 + static_cast<double>(nValues), 12, 0, 0, 0, QString(),
                                  false);
        g().mfSoilColumnEdited();
        mSetup.Remarks = QStringLiteral("Next");
        EXPECT_FALSE(g().mbSaved);
        const int shown = mDialogs.shown();
        ASSERT_EQ(g().mfStartRecord(1), 1);
        QApplication::processEvents();
        EXPECT_EQ(record().GetCount(), 0);
        EXPECT_EQ(mDialogs.shown(), shown) << "the machine is driving: nothing asks";
        EXPECT_EQ(g().mfUnsavedPileCount(), 0);
        if (!refused) {
            EXPECT_EQ(bytesOf(file), pilx);
            EXPECT_EQ(bytesOf(pildFileName(file)), pild);
            continue;
        }
        TNVOXSetup settings;
        TPIn_Histogram soil;
        const auto written = readPressInFile(file, &soil, &settings);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->GetCount(), static_cast<int>(pile.size()));
        EXPECT_EQ(settings.Remarks, QStringLiteral("Ended"));
        EXPECT_EQ(soil.NValues().size(), nValues);
    }
}

// No to the save-changes question drops the edit it asked about: a command
// that then replaces the ended pile leaves that pile's files as they were.
TEST_F(GraphLive, ALogEditAnsweredNoStaysOutOfTheEndedPilesFiles)
{
    const QString other = QDir(mUser.path()).filePath(QStringLiteral("other.pilx"));
    writeFourRowPile(other);
    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {
        {"Open",
         [this, &other] {
             answer(MsgButton::No);
             mDialogs.thenFile(other);
             g().mfOpenClick();
         }},
        {"a dropped file",
         [this, &other] {
             answer(MsgButton::No);
             g().mfDropFiles({other});
         }},
        {"Initialize",
         [this] {
             answer(MsgButton::Yes);
             answer(MsgButton::No);
             g().mfInitializeClick(nullptr);
         }},
        {"Start, the graph not added to",
         [this] {
             answer(MsgButton::No);
             answer(MsgButton::No);
             start();
         }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        if (g().mpPileData)
            answer(MsgButton::No);
        start();
        const Pile pile = generatedPile(kPileDepthMm);
        feed(pile);
        ASSERT_EQ(sendEnd(pile), -1);
        ASSERT_TRUE(g().mbSaved);
        const QString file = record().mFilePath;
        const QStringList written = fileLines(file);
        TPIn_Histogram::AddHGUnit(mSoil.NValues(), 1, 12, 0, 0, 0, QString(), false);
        g().mfSoilColumnEdited();

        mBoxTexts.clear();
        command.run();
        EXPECT_TRUE(mBoxTexts.join(QString()).contains(catalogueText(kLangEnglish, 2202)))
            << qPrintable(mBoxTexts.join(QStringLiteral(" | ")));
        EXPECT_NE(g().mpPileData.get() ? g().mpPileData->mFilePath : QString(), file);
        EXPECT_EQ(fileLines(file), written);
        EXPECT_EQ(g().mfUnsavedPileCount(), 0);
        mSoil.Clear(0);
    }
}

TEST_F(GraphLive, ASaveFailureAtTheEndKeepsTheLogWithEveryRowAndTheRecordUnsaved)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    feed(pile);
    const QString log = g().msLogName;
    answer(MsgButton::Ok);
    {
        FailingSaveCalls failing(FailingSaveCalls::Step::Rename);
        ASSERT_EQ(sendEnd(pile), -1);
    }
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].startsWith(catalogueText(kLangEnglish, 62))) << qPrintable(mBoxTexts[0]);
    EXPECT_TRUE(mBoxTexts[0].contains(QDir::toNativeSeparators(log))) << qPrintable(mBoxTexts[0]);
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_EQ(fileLines(log), recordRows(record()));
    EXPECT_EQ(fileLines(log).size(), static_cast<int>(pile.size()));
    EXPECT_FALSE(g().mbSaved);
    EXPECT_FALSE(QFile::exists(automaticName(".pilx")));
    EXPECT_FALSE(g().mbRecordOpen);

    // The Stop confirmation does not try again; the record is still there to
    // be saved when the link goes or the program closes.
    g().mfEndPile();
    EXPECT_EQ(mBoxTexts.size(), 1);
    g().mfSaveInterruptedPile();
    EXPECT_TRUE(g().mbSaved);
    EXPECT_TRUE(QFile::exists(automaticName(".pilx")));
    EXPECT_TRUE(QFile::exists(automaticName(".pild")));
}

TEST_F(GraphLive, ALostLinkSavesThePileSoFar)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    const Pile half(pile.begin(), pile.begin() + static_cast<std::ptrdiff_t>(pile.size() / 2));
    feed(half);
    const QString log = g().msLogName;
    const QStringList rows = recordRows(record());

    g().mfSaveInterruptedPile();
    EXPECT_TRUE(g().mbSaved);
    EXPECT_FALSE(g().mbRecordOpen);
    EXPECT_FALSE(g().mbRecording);
    EXPECT_FALSE(QFile::exists(log));
    const QString pilx = automaticName(".pilx");
    EXPECT_EQ(record().mFilePath, pilx);
    EXPECT_TRUE(QFile::exists(automaticName(".pild")));
    std::unique_ptr<TPIn_Data> read = std::make_unique<TPIn_Data>();
    TNVOXSetup readSetup;
    readSetup.SetDefault(0);
    TPIn_Histogram readSoil;
    ASSERT_TRUE(g().mfLoadFile(pilx, readSetup, readSoil, read, false));
    EXPECT_EQ(recordRows(*read), rows);

    // A saved record is not written again.
    ASSERT_TRUE(QFile::remove(pilx));
    g().mfSaveInterruptedPile();
    EXPECT_FALSE(QFile::exists(pilx));
    EXPECT_EQ(mDialogs.shown(), 0);

    // A live record without a sample leaves no file, and its log no row.
    answer(MsgButton::No);
    start();
    const QString emptyLog = g().msLogName;
    ASSERT_TRUE(QFile::exists(emptyLog));
    const QStringList files = QDir(dataFolder()).entryList(QDir::Files);
    g().mfSaveInterruptedPile();
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files), files);
    EXPECT_FALSE(QFile::exists(emptyLog));
    EXPECT_TRUE(g().mbSaved) << "nothing to save";
    EXPECT_EQ(g().mfUnsavedPileCount(), 0);
}

TEST_F(GraphLive, AtExitTheLogGoesUnlessItHoldsTheOnlyCopyOfTheSamples)
{
    const Pile pile = generatedPile(kPileDepthMm);
    struct Case {
        const char* name;
        int frames;
        bool saved;
        bool logStays;
    };
    const Case cases[] = {
        {"saved by the exit", static_cast<int>(pile.size()), true, false},
        {"no sample yet", 0, false, false},
        {"not saved", 20, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (g().mpPileData)
            answer(MsgButton::No);
        start();
        feed(Pile(pile.begin(), pile.begin() + c.frames));
        const QString log = g().msLogName;
        ASSERT_TRUE(QFile::exists(log));
        // Exit's save ends the pile being recorded, as its stop would.
        if (c.saved) {
            QString error;
            ASSERT_TRUE(g().SaveRecordAsEndOfPile(&error)) << qPrintable(error);
        }
        g().mfCloseLogAtExit();
        EXPECT_EQ(QFile::exists(log), c.logStays);
        if (c.logStays) {
            EXPECT_EQ(fileLines(log), recordRows(record()));
            ASSERT_TRUE(QFile::remove(log));
        }
        EXPECT_FALSE(g().mbRecordOpen);
        // Nothing more to close.
        g().mfCloseLogAtExit();
    }
}

TEST_F(GraphLive, ALostLinkWhoseSaveFailsKeepsTheLog)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    const Pile half(pile.begin(), pile.begin() + static_cast<std::ptrdiff_t>(pile.size() / 2));
    feed(half);
    const QString log = g().msLogName;
    const QStringList rows = recordRows(record());

    answer(MsgButton::Ok);
    {
        FailingSaveCalls failing(FailingSaveCalls::Step::Write);
        g().mfSaveInterruptedPile();
    }
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].contains(QDir::toNativeSeparators(log))) << qPrintable(mBoxTexts[0]);
    EXPECT_EQ(fileLines(log), rows);
    EXPECT_FALSE(g().mbSaved);
    EXPECT_FALSE(g().mbRecordOpen);
    EXPECT_FALSE(g().mbRecording);
    EXPECT_EQ(record().GetCount(), static_cast<int>(half.size()));
}

TEST_F(GraphLive, ARecordWithoutALogIsToldAndTheLogIsNeverNamed)
{
    // The user folder takes no new file: no log, the samples only in memory.
    {
        FailingSaveCalls readOnly(FailingSaveCalls::Step::CreateTemporary, EROFS);
        start();
    }
    EXPECT_TRUE(g().msLogName.isEmpty());
    answer(MsgButton::Ok);
    // The box waits until the start is done, so that the request goes out first.
    EXPECT_EQ(mDialogs.shown(), 0);
    QApplication::processEvents();
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].startsWith(catalogueText(kLangEnglish, 75))) << qPrintable(mBoxTexts[0]);
    EXPECT_TRUE(mBoxTexts[0].contains(QStringLiteral("Read-only file system"))) << qPrintable(mBoxTexts[0]);
    EXPECT_TRUE(QDir(mUser.path()).entryList({QStringLiteral("*TMPDATA")}, QDir::Files).isEmpty());

    // Recording goes on; a save that fails names no log.
    const Pile pile = generatedPile(kPileDepthMm);
    feed(pile);
    answer(MsgButton::Ok);
    endOnAFullDisk(pile);
    QApplication::processEvents();
    ASSERT_EQ(mBoxTexts.size(), 2);
    EXPECT_TRUE(mBoxTexts[1].startsWith(catalogueText(kLangEnglish, 76))) << qPrintable(mBoxTexts[1]);
    EXPECT_TRUE(mBoxTexts[1].contains(QStringLiteral("No space left on device"))) << qPrintable(mBoxTexts[1]);
    EXPECT_FALSE(mBoxTexts[1].contains(QStringLiteral("TMPDATA"))) << qPrintable(mBoxTexts[1]);
    EXPECT_FALSE(g().mbSaved);
    EXPECT_EQ(record().GetCount(), static_cast<int>(pile.size()));

    // Saved later, as the message says it must be.
    g().mfSaveInterruptedPile();
    EXPECT_TRUE(g().mbSaved);
    EXPECT_TRUE(QFile::exists(automaticName(".pilx")));
}

TEST_F(GraphLive, ALogThatMissedRowsWhileTheDiskWasFullIsToldOnceAndCatchesUp)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    const auto part = [&pile](std::size_t from, std::size_t to) {
        return Pile(pile.begin() + static_cast<std::ptrdiff_t>(from),
                    pile.begin() + static_cast<std::ptrdiff_t>(to));
    };
    feed(part(0, 10));
    {
        FailingSaveCalls full(FailingSaveCalls::Step::Write, ENOSPC);
        feed(part(10, 13));
        feed(part(13, 20));
    }
    const QString log = g().msLogName;
    EXPECT_EQ(fileLines(log).size(), 10) << "the disk took nothing";
    feed(part(20, pile.size()));
    answer(MsgButton::Ok);
    QApplication::processEvents();
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].startsWith(catalogueText(kLangEnglish, 75))) << qPrintable(mBoxTexts[0]);
    EXPECT_TRUE(mBoxTexts[0].contains(log)) << qPrintable(mBoxTexts[0]);
    // The rows the disk refused were written, in order, once it took them.
    const QStringList lines = fileLines(log);
    ASSERT_EQ(lines.size(), static_cast<int>(pile.size()));
    for (int i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], record().GetCsvLine(i)) << "row " << i;

    // At the end the log is whole again: it holds every sample.
    answer(MsgButton::Ok);
    endOnAFullDisk(pile);
    ASSERT_EQ(mBoxTexts.size(), 2);
    EXPECT_TRUE(mBoxTexts[1].startsWith(catalogueText(kLangEnglish, 62))) << qPrintable(mBoxTexts[1]);
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_FALSE(g().mbSaved);
}

TEST_F(GraphLive, ALogStillShortAtTheEndIsNotCalledComplete)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    feed(Pile(pile.begin(), pile.begin() + 10));
    answer(MsgButton::Ok);
    answer(MsgButton::Ok);
    {
        // The disk is full from here to the end of the pile and its save.
        FailingSaveCalls full(FailingSaveCalls::Step::Write, ENOSPC);
        feed(Pile(pile.begin() + 10, pile.end()));
        ASSERT_EQ(sendEnd(pile), -1);
        QApplication::processEvents();
    }
    ASSERT_EQ(mBoxTexts.size(), 2);
    EXPECT_TRUE(mBoxTexts[0].startsWith(catalogueText(kLangEnglish, 76))) << qPrintable(mBoxTexts[0]);
    EXPECT_TRUE(mBoxTexts[1].startsWith(catalogueText(kLangEnglish, 75))) << qPrintable(mBoxTexts[1]);
    EXPECT_EQ(fileLines(g().msLogName).size(), 10);
    EXPECT_FALSE(g().mbSaved);
}

TEST_F(GraphLive, SaveWritesAPileTheDiskRefusedNeverOverAFileThatHasItsAutomaticName)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    feed(pile);
    const QString log = g().msLogName;
    answer(MsgButton::Ok);
    endOnAFullDisk(pile);
    ASSERT_FALSE(g().mbSaved);
    // Meanwhile another pile's file took the automatic name (a clock set
    // back at boot makes names recur).
    const QString own = automaticName(".pilx");
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    {
        QFile other(own);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("another pile\r\n");
    }
    const QString free = QFileInfo(own).completeBaseName() + QStringLiteral("_2.pilx");

    g().mfMenuClick(g().mpDropBtns[0]);
    EXPECT_TRUE(g().mpDropBtns[2]->IsEnabled()) << "Save is offered for the pile";
    g().mfMenuClick(g().mpDropBtns[0]);

    // Save asks for a name, a free one proposed; cancelled, nothing is written.
    mDialogs.thenFile(QString());
    g().mfSaveClick(g().mpDropBtns[2]);
    ASSERT_EQ(mDialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(mDialogs.fileDialogs[0].fileName, free);
    EXPECT_FALSE(g().mbSaved);

    mDialogs.thenFile(QDir(dataFolder()).filePath(free));
    g().mfSaveClick(g().mpDropBtns[2]);
    EXPECT_TRUE(g().mbSaved);
    EXPECT_EQ(fileLines(own), QStringList{QStringLiteral("another pile")});
    const auto saved = readPressInFile(QDir(dataFolder()).filePath(free));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(recordRows(*saved), recordRows(record()));
    EXPECT_FALSE(QFile::exists(log)) << "saved: the log goes";
}

TEST_F(GraphLive, ALogTheDiskGaveNoRowIsNotOfferedAsHoldingSamplesAtExit)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    const QString log = g().msLogName;
    ASSERT_TRUE(QFile::exists(log));
    // The disk is full for the whole pile, its save and Exit.
    const FailingSaveCalls full(FailingSaveCalls::Step::Write, ENOSPC);
    answer(MsgButton::Ok);
    answer(MsgButton::Ok);
    feed(pile);
    ASSERT_EQ(sendEnd(pile), -1);
    QApplication::processEvents();
    ASSERT_EQ(mBoxTexts.size(), 2);
    ASSERT_EQ(QFileInfo(log).size(), 0);

    QString question;
    mDialogs.then([&question](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        question = box->mLbl1->text() + QLatin1Char('\n') + box->mLbl2->text();
        box->Button(MsgButton::Cancel)->click();
    });
    EXPECT_FALSE(g().mfCloseQuery());
    // One pile: the question speaks of it alone.
    EXPECT_TRUE(question.startsWith(catalogueText(kLangEnglish, 90))) << qPrintable(question);
    EXPECT_TRUE(question.contains(catalogueText(kLangEnglish, 87))) << qPrintable(question);
    EXPECT_FALSE(question.contains(catalogueText(kLangEnglish, 88))) << qPrintable(question);
    EXPECT_FALSE(question.contains(QDir::toNativeSeparators(log))) << qPrintable(question);
}

// A flush of the log failed in the middle of the pile and the next ones went
// through: the system may have dropped rows of it, so when the pile cannot
// be saved the box does not send the user to the log.
TEST_F(GraphLive, ALogWhoseFlushFailedIsNotCalledCompleteAtTheEnd)
{
    ManualClock clock;
    g().mpLogClock = &clock;
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    const auto part = [&pile](std::size_t from, std::size_t to) {
        return Pile(pile.begin() + static_cast<std::ptrdiff_t>(from),
                    pile.begin() + static_cast<std::ptrdiff_t>(to));
    };
    feed(part(0, 10));
    answer(MsgButton::Ok);
    clock.advance(1000);
    {
        FailingSaveCalls failing(FailingSaveCalls::Step::FlushData, EIO);
        feed(part(10, 12));
    }
    clock.advance(1000);
    feed(part(12, pile.size()));
    QApplication::processEvents();
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].startsWith(catalogueText(kLangEnglish, 75))) << qPrintable(mBoxTexts[0]);
    EXPECT_EQ(fileLines(g().msLogName), recordRows(record())) << "every row written, not every one kept";

    answer(MsgButton::Ok);
    endOnAFullDisk(pile);
    ASSERT_EQ(mBoxTexts.size(), 2);
    EXPECT_TRUE(mBoxTexts[1].startsWith(catalogueText(kLangEnglish, 76))) << qPrintable(mBoxTexts[1]);
    EXPECT_FALSE(g().mbLogsWhole);
    EXPECT_FALSE(g().mbSaved);
}

// The folder cannot be flushed after the pile's files are renamed into
// place: the pile is saved (a warning goes to the log), with no box, and the
// data button and Exit after it write nothing more.
TEST_F(GraphLive, AFolderThatCannotBeFlushedStillSavesThePileOnce)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    feed(pile);
    const QString log = g().msLogName;
    {
        FailingSaveCalls folderNotFlushed(FailingSaveCalls::Step::FlushFolder, EIO);
        ASSERT_EQ(sendEnd(pile), -1);
        EXPECT_TRUE(g().mbSaved);
        EXPECT_EQ(record().mFilePath, automaticName(".pilx"));
        EXPECT_FALSE(QFile::exists(log));
        const QStringList pair{QFileInfo(automaticName(".pild")).fileName(),
                               QFileInfo(automaticName(".pilx")).fileName()};
        ASSERT_EQ(g().mfStartRecord(1), 1);
        EXPECT_TRUE(g().mfCloseQuery());
        EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files, QDir::Name), pair);
    }
    QApplication::processEvents();
    EXPECT_EQ(mDialogs.shown(), 0);
}

// A pile whose files could not be written is tried again under the name its
// first attempt took only while no file has that name: a refused attempt
// leaves neither of its files. A file put there since (a description file
// alone is enough) is another pile's, never written over unasked: the retry
// takes the first free name beside it, which the boxes then name.
TEST_F(GraphLive, ARetryNeverWritesOverAFileThatTookThePilesNameMeanwhile)
{
    QStringList& details = mDetails;
    const Pile pile = generatedPile(kPileDepthMm);
    start();
    feed(pile);
    keepDetail(MsgButton::Ok);
    endOnAFullDisk(pile);
    const QString first = automaticName(".pilx");
    ASSERT_EQ(g().msUnwrittenName, first);
    {
        QFile other(pildFileName(first));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        ASSERT_EQ(other.write("another pile"), 12);
    }
    const QFileInfo info(first);
    const QString free = info.dir().filePath(info.completeBaseName() + QStringLiteral("_2.pilx"));
    const QString freeLine = QFileInfo(free).fileName() + QLatin1Char('\n');
    const QString firstLine = info.fileName() + QLatin1Char('\n');

    // The data button starts the next pile while the disk still refuses;
    // then Exit, cancelled.
    keepDetail(MsgButton::Ok);
    keepDetail(MsgButton::Cancel);
    {
        FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);
        ASSERT_EQ(g().mfStartRecord(1), 1);
        QApplication::processEvents();
        EXPECT_FALSE(g().mfCloseQuery());
    }
    ASSERT_EQ(details.size(), 3);
    EXPECT_TRUE(details[1].startsWith(catalogueText(kLangEnglish, 89))) << qPrintable(details[1]);
    EXPECT_TRUE(details[2].startsWith(catalogueText(kLangEnglish, 90))) << qPrintable(details[2]);
    for (int i : {1, 2}) {
        EXPECT_TRUE(details[i].contains(freeLine)) << qPrintable(details[i]);
        EXPECT_FALSE(details[i].contains(firstLine)) << qPrintable(details[i]);
    }

    // The disk takes files again.
    g().mfSaveForSession();
    QApplication::processEvents();
    EXPECT_EQ(g().mfUnsavedPileCount(), 0);
    EXPECT_EQ(details.size(), 3) << "no box while the next pile is recorded";
    keepDetail(MsgButton::Ok);
    g().mfSaveInterruptedPile();
    QApplication::processEvents();
    EXPECT_EQ(fileLines(pildFileName(first)), QStringList{QStringLiteral("another pile")});
    EXPECT_FALSE(QFile::exists(first));
    // The last box named the first name: a box names where it went.
    ASSERT_EQ(details.size(), 4);
    EXPECT_TRUE(details[3].startsWith(catalogueText(kLangEnglish, 93) + QLatin1Char('\n')
                                      + QDir::toNativeSeparators(free) + QLatin1Char('\n')))
        << qPrintable(details[3]);
    const auto written = readPressInFile(free);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetCount(), static_cast<int>(pile.size()));
}

// A retry that asks nothing of a pile shown, at each place one is made,
// with the disk taking files again: another pile's two files under the
// pile's name keep their bytes, and the pile goes beside them.
TEST_F(GraphLive, EveryRetryOfThePileShownStepsPastAnotherPilesFiles)
{
    const struct {
        const char* name;
        std::function<void()> retry;
    } retries[] = {
        {"the data button", [this] { ASSERT_EQ(g().mfStartRecord(1), 1); }},
        {"Exit", [this] { EXPECT_TRUE(g().mfCloseQuery()); }},
        {"a session save", [this] { g().mfSaveForSession(); }},
        {"the session's end", [this] { g().mfSaveAtSessionEnd(); }},
    };
    for (const auto& retry : retries) {
        SCOPED_TRACE(retry.name);
        startOnAnEmptyDataFolder();
        if (::testing::Test::HasFatalFailure())
            return;
        const Pile pile = generatedPile(kPileDepthMm);
        feed(pile);
        answer(MsgButton::Ok);
        endOnAFullDisk(pile);
        const QString held = g().msUnwrittenName;
        ASSERT_FALSE(held.isEmpty());
        writeFourRowPile(held);
        {
            QFile pild(pildFileName(held));
            ASSERT_TRUE(pild.open(QIODevice::WriteOnly));
            pild.write("another pile's description\r\n");
        }
        const QStringList other = fileLines(held);

        retry.retry();
        EXPECT_EQ(g().mfUnsavedPileCount(), 0);
        EXPECT_EQ(fileLines(held), other);
        EXPECT_EQ(fileLines(pildFileName(held)), QStringList{QStringLiteral("another pile's description")});
        const QFileInfo info(held);
        const auto written =
            readPressInFile(info.dir().filePath(info.completeBaseName() + QStringLiteral("_2.pilx")));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->GetCount(), static_cast<int>(pile.size()));
    }
}

// Piles held earlier that a retry writes are told in a box once no pile is
// being recorded, naming every file they went to, the one beside a file
// that took a pile's name meanwhile included: the boxes that told of them
// named logs that are gone now. Every write of the next pile retries them,
// and so does a link loss before its first sample.
TEST_F(GraphLive, HeldPilesARetryWritesAreNamedInABoxOnceNoPileIsRecorded)
{
    const Pile pile = generatedPile(kPileDepthMm);
    const struct {
        const char* name;
        std::function<void()> write;
    } routes[] = {
        {"the next pile's end",
         [&] {
             feed(pile);
             ASSERT_EQ(sendEnd(pile), -1);
         }},
        {"a link loss before the next pile's first sample", [&] { g().mfSaveInterruptedPile(); }},
        {"a link loss during the next pile",
         [&] {
             feed(pile);
             g().mfSaveInterruptedPile();
         }},
        {"a session save during the next pile, told at its end",
         [&] {
             feed(pile);
             g().mfSaveForSession();
             QApplication::processEvents();
             EXPECT_TRUE(mMessages.isEmpty()) << "no box while the pile is recorded";
             ASSERT_EQ(sendEnd(pile), -1);
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        startOnAnEmptyDataFolder();
        if (HasFatalFailure())
            return;
        // Two piles the disk refused, each put aside by the data button that
        // started the next.
        {
            const RefusingFolders refusing(QStringList{dataFolder()});
            mDialogs.always(
                [](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Ok)->click(); });
            for (int i = 0; i < 2; ++i) {
                feed(pile);
                ASSERT_EQ(sendEnd(pile), -1);
                ASSERT_EQ(g().mfStartRecord(1), 1);
                QApplication::processEvents();
            }
            mDialogs.always({});
        }
        ASSERT_EQ(g().mvUnsavedPiles.size(), 2u);
        // Another file took the first one's name.
        const QString taken = g().mvUnsavedPiles[0].fileName;
        {
            QFile other(pildFileName(taken));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            ASSERT_EQ(other.write("another pile"), 12);
        }
        const QFileInfo info(taken);
        const QString beside =
            QDir::toNativeSeparators(info.dir().filePath(info.completeBaseName() + QLatin1Char('_')));

        mDetails.clear();
        mMessages.clear();
        mDialogs.always([this](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            mDetails << box->mLbl2->text();
            mMessages << box->mLbl1->text();
            box->Button(MsgButton::Ok)->click();
        });
        route.write();
        QApplication::processEvents();
        mDialogs.always({});
        if (HasFatalFailure())
            return;

        EXPECT_EQ(g().mvUnsavedPiles.size(), 0u);
        ASSERT_EQ(mDetails.size(), 1) << qPrintable(mMessages.join(QStringLiteral("\n--\n")));
        EXPECT_TRUE(mMessages[0].startsWith(catalogueText(kLangEnglish, 94) + QLatin1Char('\n')));
        const QStringList lines = mDetails[0].split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << qPrintable(mDetails[0]);
        // The first pile went beside the file that took its name.
        EXPECT_FALSE(lines.contains(QDir::toNativeSeparators(taken))) << qPrintable(mDetails[0]);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.startsWith(beside);
        })) << qPrintable(mDetails[0]);
        for (const QString& file : lines) {
            const auto written = readPressInFile(QDir::fromNativeSeparators(file));
            ASSERT_NE(written, nullptr) << qPrintable(file);
            EXPECT_EQ(written->GetCount(), static_cast<int>(pile.size()));
        }
        EXPECT_EQ(fileLines(pildFileName(taken)), QStringList{QStringLiteral("another pile")});
    }
}

// Exit's dialogs that save the piles the disk refused elsewhere are open
// when the disk has room again and the session manager saves the session:
// the session save writes the piles it can under their own names and takes
// them off the list. Each dialog's answer then saves only a pile still
// unsaved, and the program may close.
TEST_F(GraphLive, ASessionSaveWhileExitAsksWhereToSaveThePilesWritesEachPileOnce)
{
    for (const bool duringTheSecond : {true, false}) {
        SCOPED_TRACE(duringTheSecond ? "in the dialog of the pile before"
                                     : "in the dialog of the pile shown");
        QTemporaryDir elsewhere;
        ASSERT_TRUE(elsewhere.isValid());
        startOnAnEmptyDataFolder();
        if (::testing::Test::HasFatalFailure())
            return;
        // Two piles the disk refused: the one before, put aside by the data
        // button, and the one shown.
        const Pile pile = generatedPile(kPileDepthMm);
        std::optional<RefusingFolders> refusing;
        refusing.emplace(QStringList{dataFolder()});
        mDialogs.always([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Ok)->click(); });
        feed(pile);
        ASSERT_EQ(sendEnd(pile), -1);
        ASSERT_EQ(g().mfStartRecord(1), 1);
        QApplication::processEvents();
        feed(pile);
        ASSERT_EQ(sendEnd(pile), -1);
        ASSERT_EQ(g().mfUnsavedPileCount(), 2);
        mDialogs.always({});

        const QString chosen = elsewhere.filePath(QStringLiteral("chosen.pilx"));
        const auto sessionSave = [this, &refusing] {
            refusing.reset();
            g().mfSaveForSession();
        };
        answer(MsgButton::Yes);
        if (duringTheSecond) {
            // Elsewhere takes the pile shown; the data folder still refuses
            // the pile before.
            mDialogs.thenFile(chosen);
            mDialogs.thenFile(elsewhere.filePath(QStringLiteral("other.pilx")), sessionSave);
        } else {
            mDialogs.thenFile(chosen, sessionSave);
        }
        EXPECT_TRUE(g().mfCloseQuery());
        EXPECT_EQ(g().mfUnsavedPileCount(), 0);
        EXPECT_EQ(mDialogs.fileDialogs.size(), duringTheSecond ? 2u : 1u);
        mDialogs.fileDialogs.clear();

        // The pile shown where it went; the pile before under its own name.
        QStringList written = QDir(dataFolder()).entryList({QStringLiteral("*.pilx")}, QDir::Files);
        for (QString& name : written)
            name = QDir(dataFolder()).filePath(name);
        if (duringTheSecond)
            written << chosen;
        ASSERT_EQ(written.size(), 2) << qPrintable(written.join(QLatin1Char(' ')));
        for (const QString& file : written) {
            const auto read = readPressInFile(file);
            ASSERT_NE(read, nullptr) << qPrintable(file);
            EXPECT_EQ(read->GetCount(), static_cast<int>(pile.size()));
        }
        EXPECT_EQ(QDir(elsewhere.path()).entryList({QStringLiteral("*.pilx")}, QDir::Files).size(),
                  duringTheSecond ? 1 : 0);
    }
}

// The data button writes the refused pile shown without a question; when
// another file took its name it goes beside it, which the status line names
// only until the machine's status replaces it. A box names the file, at the
// end of the pile the button began, not while that one is recorded.
TEST_F(GraphLive, TheRefusedPileTheDataButtonPutsBesideAnotherFileIsNamedInABoxAtTheNextPilesEnd)
{
    const Pile pile = generatedPile(kPileDepthMm);
    startOnAnEmptyDataFolder();
    feed(pile);
    answer(MsgButton::Ok);
    endOnAFullDisk(pile);
    const QString taken = g().msUnwrittenName;
    ASSERT_FALSE(taken.isEmpty());
    {
        QFile other(pildFileName(taken));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        ASSERT_EQ(other.write("another pile"), 12);
    }
    const QFileInfo info(taken);
    const QString beside = info.dir().filePath(info.completeBaseName() + QStringLiteral("_2.pilx"));
    mDialogs.always([this](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        mMessages << box->mLbl1->text();
        mDetails << box->mLbl2->text();
        box->Button(MsgButton::Ok)->click();
    });

    ASSERT_EQ(g().mfStartRecord(1), 1);
    QApplication::processEvents();
    EXPECT_TRUE(mMessages.isEmpty()) << "no box while the next pile is recorded";
    const auto written = readPressInFile(beside);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetCount(), static_cast<int>(pile.size()));
    feed(pile);
    ASSERT_EQ(sendEnd(pile), -1);
    QApplication::processEvents();
    ASSERT_EQ(mMessages.size(), 1) << qPrintable(mMessages.join(QStringLiteral("\n--\n")));
    EXPECT_TRUE(mMessages[0].startsWith(catalogueText(kLangEnglish, 93) + QLatin1Char('\n')));
    EXPECT_EQ(mDetails[0], QDir::toNativeSeparators(beside));
    EXPECT_EQ(fileLines(pildFileName(taken)), QStringList{QStringLiteral("another pile")});
}

// A box that says a pile is not saved, still open when a write without a
// question saves the pile, closes: left under the box of where the pile went
// it would have the last word, naming a log that is gone.
TEST_F(GraphLive, ABoxThatSaysAPileIsNotSavedClosesOnceThePileIsWritten)
{
    const Pile pile = generatedPile(kPileDepthMm);
    struct Route {
        const char* name;
        // Shows the box by catalogue id, with the disk refusing files.
        int box;
        std::function<void()> show;
        // Writes the pile, with the disk taking files again.
        std::function<void()> write;
    };
    const Route routes[] = {
        {"the box of the refused end, and a session save", 62, [&] { ASSERT_EQ(sendEnd(pile), -1); },
         [&] { g().mfSaveForSession(); }},
        {"the box of the pile put aside, and the next pile's end", 89,
         [&] {
             ASSERT_EQ(sendEnd(pile), -1);
             ASSERT_EQ(g().mfStartRecord(1), 1);
             QApplication::processEvents();
         },
         [&] {
             feed(pile);
             ASSERT_EQ(sendEnd(pile), -1);
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        startOnAnEmptyDataFolder();
        if (HasFatalFailure())
            return;
        std::optional<RefusingFolders> refusing;
        refusing.emplace(QStringList{dataFolder()});
        feed(pile);
        QStringList messages;
        bool closedByTheWrite = false;
        mDialogs.always([&](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            messages << box->mLbl1->text();
            if (!box->mLbl1->text().startsWith(catalogueText(kLangEnglish, route.box))) {
                box->Button(MsgButton::Ok)->click();
                return;
            }
            box->show();
            refusing.reset();
            route.write();
            closedByTheWrite = !box->isVisible() && box->result() == KS_RESULT_OK;
            if (!closedByTheWrite)
                box->Button(MsgButton::Ok)->click();
        });
        route.show();
        QApplication::processEvents();
        mDialogs.always({});
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(closedByTheWrite) << qPrintable(messages.join(QStringLiteral("\n--\n")));
        EXPECT_EQ(g().mfUnsavedPileCount(), 0);
    }
}

TEST_F(GraphLive, LocationFramesSetThePositionOfTheCurrentRecord)
{
    const std::vector<std::uint8_t> south = MachineSim::locationFrame(-33.8688, -70.6693, 17, 64);
    g().mfRecvLocation(south.data(), static_cast<int>(south.size())); // no record: nothing happens
    EXPECT_FALSE(g().mpPileData);

    start();
    g().mfRecvLocation(south.data(), static_cast<int>(south.size()));
    EXPECT_NEAR(record().mLatitude, -33.8688, 2e-6);
    EXPECT_NEAR(record().mLongitude, -70.6693, 2e-6);
    const std::vector<std::uint8_t> north = MachineSim::locationFrame(35.6544, 139.7447, 18, 16);
    g().mfRecvLocation(north.data(), static_cast<int>(north.size()));
    EXPECT_NEAR(record().mLatitude, 35.6544, 2e-6);
    EXPECT_NEAR(record().mLongitude, 139.7447, 2e-6);
    // Zero coordinates and a short frame leave the position.
    const std::vector<std::uint8_t> zero = MachineSim::locationFrame(0.0, 0.0, 17, 64);
    g().mfRecvLocation(zero.data(), static_cast<int>(zero.size()));
    g().mfRecvLocation(south.data(), kLocationFrameLength - 1);
    EXPECT_NEAR(record().mLatitude, 35.6544, 2e-6);
}

TEST_F(GraphLive, APileEndedByItsLastFrameKeepsThePositionAskedAfterIt)
{
    start();
    const Pile pile = generatedPile(kPileDepthMm);
    feed(pile);
    ASSERT_EQ(sendEnd(pile), -1);
    ASSERT_TRUE(g().mbSaved);
    const QString pilx = record().mFilePath;
    auto positionInFile = [&]() -> std::pair<double, double> {
        auto read = std::make_unique<TPIn_Data>();
        TNVOXSetup readSetup;
        readSetup.SetDefault(0);
        TPIn_Histogram readSoil;
        EXPECT_TRUE(g().mfLoadFile(pilx, readSetup, readSoil, read, false));
        return {read->mLatitude, read->mLongitude};
    };

    // Between piles the machine is asked where it stands.
    const std::vector<std::uint8_t> south = MachineSim::locationFrame(-33.8688, -70.6693, 17, 64);
    g().mfRecvLocation(south.data(), static_cast<int>(south.size()));
    const auto [latitude, longitude] = positionInFile();
    EXPECT_NEAR(latitude, -33.8688, 2e-6);
    EXPECT_NEAR(longitude, -70.6693, 2e-6);
    EXPECT_TRUE(g().mbSaved);

    // A rewrite that fails says so and leaves the record to be saved later.
    const std::vector<std::uint8_t> north = MachineSim::locationFrame(35.6544, 139.7447, 17, 64);
    answer(MsgButton::Ok);
    {
        FailingSaveCalls failing(FailingSaveCalls::Step::Rename);
        g().mfRecvLocation(north.data(), static_cast<int>(north.size()));
    }
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].startsWith(catalogueText(kLangEnglish, 60))) << qPrintable(mBoxTexts[0]);
    EXPECT_FALSE(g().mbSaved);
    EXPECT_NEAR(positionInFile().first, -33.8688, 2e-6) << "the file as it was";
}

// Where the machine stood is asked after the pile's end and is part of the
// pile. When the disk takes the pile's files but refuses their rewrite with
// the position, the files hold every sample but not the position: the pile
// is kept as it ended with it and written again over its own files by every
// retry, and no box says that its samples are only in memory or in a log.
class RefusedPosition : public GraphLive {
protected:
    // A pile ended and written; its position's rewrite refused. Returns
    // its file.
    QString endWithTheDiskRefusingThePosition(const Pile& pile)
    {
        startOnAnEmptyDataFolder();
        feed(pile);
        EXPECT_EQ(sendEnd(pile), -1);
        EXPECT_TRUE(g().mbSaved);
        const QString file = record().mFilePath;
        keepDetail(MsgButton::Ok);
        const FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);
        g().mfRecvLocation(mSouth.data(), static_cast<int>(mSouth.size()));
        return file;
    }

    // The file holds every sample of the pile and the position.
    void expectWrittenWithThePosition(const QString& file, const Pile& pile)
    {
        const auto read = readPressInFile(file);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetCount(), static_cast<int>(pile.size()));
        EXPECT_NEAR(read->mLatitude, -33.8688, 2e-6);
        EXPECT_NEAR(read->mLongitude, -70.6693, 2e-6);
        EXPECT_EQ(QDir(dataFolder()).entryList({QStringLiteral("*.pilx")}, QDir::Files).size(), 1)
            << "over its own files";
    }

    const std::vector<std::uint8_t> mSouth = MachineSim::locationFrame(-33.8688, -70.6693, 17, 64);
};

TEST_F(RefusedPosition, EveryRetryWritesThePileWithItsPosition)
{
    const struct {
        const char* name;
        std::function<void()> retry;
    } retries[] = {
        {"the data button", [this] { ASSERT_EQ(g().mfStartRecord(1), 1); }},
        {"a lost link", [this] { g().mfSaveInterruptedPile(); }},
        {"Exit", [this] { EXPECT_TRUE(g().mfCloseQuery()); }},
        {"a session save", [this] { g().mfSaveForSession(); }},
        {"the session's end", [this] { g().mfSaveAtSessionEnd(); }},
    };
    const Pile pile = generatedPile(kPileDepthMm);
    for (const auto& retry : retries) {
        SCOPED_TRACE(retry.name);
        mDetails.clear();
        const QString file = endWithTheDiskRefusingThePosition(pile);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(mDetails.size(), 1);
        EXPECT_TRUE(mDetails[0].startsWith(catalogueText(kLangEnglish, 60))) << qPrintable(mDetails[0]);
        EXPECT_EQ(g().mfUnsavedPileCount(), 1);

        retry.retry();
        QApplication::processEvents();
        EXPECT_EQ(mDetails.size(), 1) << "nothing more to tell";
        EXPECT_EQ(g().mfUnsavedPileCount(), 0);
        expectWrittenWithThePosition(file, pile);
        EXPECT_EQ(g().mlbMsg->text(), catalogueText(kLangEnglish, 92).arg(QFileInfo(file).fileName()));
    }
}

TEST_F(RefusedPosition, WhileTheDiskStillRefusesNoBoxCallsItsSamplesUnsaved)
{
    const Pile pile = generatedPile(kPileDepthMm);
    const QString file = endWithTheDiskRefusingThePosition(pile);
    {
        // The data button holds it; Exit names it and is cancelled.
        const FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);
        keepDetail(MsgButton::Ok);
        ASSERT_EQ(g().mfStartRecord(1), 1);
        QApplication::processEvents();
        keepDetail(MsgButton::Cancel);
        EXPECT_FALSE(g().mfCloseQuery());
    }
    ASSERT_EQ(mDetails.size(), 3);
    EXPECT_TRUE(mDetails[1].startsWith(catalogueText(kLangEnglish, 89))) << qPrintable(mDetails[1]);
    EXPECT_TRUE(mDetails[2].startsWith(catalogueText(kLangEnglish, 90))) << qPrintable(mDetails[2]);
    for (const QString& detail : {mDetails[1], mDetails[2]}) {
        EXPECT_TRUE(detail.contains(QFileInfo(file).fileName())) << qPrintable(detail);
        EXPECT_TRUE(detail.contains(catalogueText(kLangEnglish, 91))) << qPrintable(detail);
        for (int wrong : {86, 87, 88}) {
            EXPECT_FALSE(detail.contains(catalogueText(kLangEnglish, wrong))) << qPrintable(detail);
        }
    }
    // Its files hold every sample meanwhile.
    const auto read = readPressInFile(file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCount(), static_cast<int>(pile.size()));

    g().mfSaveForSession();
    EXPECT_EQ(g().mfUnsavedPileCount(), 0);
    expectWrittenWithThePosition(file, pile);
}

// The pile held under the name of its own file, and that file opened again:
// what is written there since (the pile continued to its end, or edited and
// saved with a Yes) is a newer file of the pile. No retry writes the held
// copy over it: the copy goes beside it, where a box names it, and no row
// is missing from either file.
TEST_F(RefusedPosition, TheHeldCopyNeverReplacesANewerFileOfItsPile)
{
    const Pile pile = generatedPile(kPileDepthMm);
    const Pile more = generatedPile(600);
    const struct {
        const char* name;
        std::function<void()> writeNewer;
        int rows;
        const char* remarks;
    } ways[] = {
        {"continued and stopped",
         [&] {
             answer(MsgButton::Yes); // added to the graph
             keepDetail(MsgButton::Ok);
             start();
             feed(more);
             ASSERT_EQ(sendEnd(more), -1);
         },
         static_cast<int>(pile.size() + more.size()), "As it ended"},
        {"edited and saved with Yes",
         [&] {
             // Remarks corrected and registered.
             mSetup.Remarks = QStringLiteral("Corrected");
             g().mfSetSaved(false);
             answer(MsgButton::Yes); // "Do you want to save?"
             keepDetail(MsgButton::Ok);
             EXPECT_TRUE(g().mfCloseQuery());
         },
         static_cast<int>(pile.size()), "Corrected"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        mSetup.Remarks = QStringLiteral("As it ended");
        const QString file = endWithTheDiskRefusingThePosition(pile);
        if (HasFatalFailure())
            return;
        {
            // Menu > Open of the same file, No to "Do you want to save?",
            // while the disk still refuses: the pile is held.
            const FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);
            answer(MsgButton::No);
            mDialogs.thenFile(file);
            g().mfOpenClick();
        }
        ASSERT_EQ(g().mvUnsavedPiles.size(), 1u);
        ASSERT_EQ(record().mFilePath, file);

        mDetails.clear();
        way.writeNewer();
        QApplication::processEvents();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(g().mfUnsavedPileCount(), 0);

        TNVOXSetup newerSettings;
        const auto newer = readPressInFile(file, nullptr, &newerSettings);
        ASSERT_NE(newer, nullptr);
        EXPECT_EQ(newer->GetCount(), way.rows) << "the newer rows";
        EXPECT_EQ(newerSettings.Remarks, QString::fromLatin1(way.remarks));
        const QFileInfo info(file);
        const QString beside = info.dir().filePath(info.completeBaseName() + QStringLiteral("_2.pilx"));
        TNVOXSetup heldSettings;
        const auto held = readPressInFile(beside, nullptr, &heldSettings);
        ASSERT_NE(held, nullptr) << "the held copy beside it";
        ASSERT_EQ(held->GetCount(), static_cast<int>(pile.size()));
        EXPECT_EQ(heldSettings.Remarks, QStringLiteral("As it ended"));
        EXPECT_NEAR(held->mLatitude, -33.8688, 2e-6);
        for (int i = 0; i < held->GetCount(); ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            ASSERT_EQ(held->mUnits[k]->mDepth, newer->mUnits[k]->mDepth) << "row " << i;
            ASSERT_EQ(held->mUnits[k]->mTime, newer->mUnits[k]->mTime) << "row " << i;
        }
        ASSERT_EQ(mDetails.size(), 1);
        EXPECT_TRUE(mDetails[0].startsWith(catalogueText(kLangEnglish, 93) + QLatin1Char('\n')
                                           + QDir::toNativeSeparators(beside) + QLatin1Char('\n')))
            << qPrintable(mDetails[0]);
    }
}

TEST_F(GraphLive, StatusLineFollowsClampsAndChuckWhileThePopupKeepsTheFirstStatusAndBadFramesAreNotRead)
{
    start();
    LiveSample s;
    ASSERT_TRUE(s.setFlag(14, true));
    ASSERT_EQ(send(s), 1); // clamps open
    EXPECT_EQ(g().mlbMsg->text(), QStringLiteral("Clamps are open!"));
    ASSERT_TRUE(g().mpPopup);
    EXPECT_EQ(g().mpPopup->mLbl1->text(), QStringLiteral("Clamps are open!"));
    ASSERT_TRUE(s.setFlag(0, true));
    ASSERT_EQ(send(s), 1);
    EXPECT_EQ(g().mlbMsg->text(), QStringLiteral("Chuck is open!"));
    ASSERT_TRUE(s.setFlag(3, true));
    ASSERT_EQ(send(s), 1);
    EXPECT_EQ(g().mlbMsg->text(), QStringLiteral("Receiving data."));
    EXPECT_EQ(g().mpPopup->mLbl1->text(), QStringLiteral("Clamps are open!"));
    // A frame cut short is not read.
    const std::vector<std::uint8_t> f = MachineSim::liveFrame(s);
    EXPECT_EQ(g().mfRecvPressInData(f.data(), kLiveFrameLength - 1), 0);
    // So is a frame whose depth no pile reaches: its lines would take a
    // point per centimetre down to it.
    s.setDepth(2'000'000);
    EXPECT_EQ(send(s), 0);
    EXPECT_EQ(record().GetCount(), 3);
    EXPECT_LT(findLine(*g().mpGraph, 500)->mPoints.size(), 10u);
}
