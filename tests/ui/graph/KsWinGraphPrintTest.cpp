#include "MachineSim.h"
#include "core/app/MsgBoxLayout.h"
#include "core/data/PInData.h"
#include "core/files/PilxWriter.h"
#include "core/graph/DataLines.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/TextFile.h"
#include "core/print/PdfPrinter.h"
#include "core/print/PressInHeader.h"
#include "core/print/ReportHeaderTexts.h"
#include "support/FailingSaveCalls.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/print/KsWinPreview.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

QString pdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The deepest point of the lines the preview last drew its page with, in
// centimetres; -1 without a point.
int deepestDrawnDepth(TKsWin_Preview& preview)
{
    int deepest = -1;
    for (const auto& line : preview.Surface().mLines) {
        for (const TLineData& point : line->mPoints)
            deepest = std::max(deepest, point.mDepth);
    }
    return deepest;
}

// The main window's side: records the notices the preview posts.
class MainWindow : public QWidget {
public:
    std::vector<unsigned> notices;

protected:
    void customEvent(QEvent* event) override
    {
        if (const TMsgEvent* msg = asMsgEvent(event))
            notices.push_back(msg->Id());
    }
};

// A graph window on a main window of its own, in English, printing on a
// recording printer.
class GraphPrint : public ::testing::Test {
protected:
    GraphPrint()
    {
        mMain.resize(1200, 800);
        mMain.show();
        newWindow();
    }

    // A new graph window in place of the one before.
    void newWindow()
    {
        mGraph.reset();
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        mGraph->mfSetBaseTitle(QStringLiteral("T"));
        mGraph->mfSetLanguage(kLangEnglish);
        mGraph->mPrinterFactory = [] { return std::make_unique<RecordingPrinter>(); };
        mGraph->setGeometry(0, 0, 1100, 800);
        mGraph->show();
    }

    TKsWin_Graph& g() { return *mGraph; }

    // A press-in file of the project name, begun on 5 March 2024 at 06:00;
    // rows every 1 cm and 1 s.
    QString writePile(const QString& name, int rows = 5, const QString& project = QStringLiteral("From file"))
    {
        TNVOXSetup settings;
        settings.SetDefault(0);
        settings.PrjName = project;
        TPIn_Data record;
        record.mStartDateTime = 45356.25;
        record.mPilerName = QStringLiteral("PX");
        record.mPilerNumber = QStringLiteral("12");
        for (int i = 0; i < rows; ++i) {
            record.AddUnit(i * 10, i * 10);
            record.GetLastUnit()->mCur.mAcqTime = 1700000000 + i;
            EXPECT_TRUE(record.GetLastUnit()->SetItemValue(500, 30 + i));
            static_cast<void>(record.ApplyLoadedUnit());
        }
        TPIn_Histogram soil;
        const QString file = mDir.filePath(name);
        QString error;
        EXPECT_TRUE(::mfWritePilx(file, &record, settings, &soil, &error)) << qPrintable(error);
        return file;
    }

    // Answers the print question, keeping the texts of the boxes shown.
    void answer(MsgButton button)
    {
        mDialogs.then([this, button](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            mBoxTexts << box->mLbl1->text();
            box->Button(button)->click();
        });
    }

    // The ways the window comes to show a pile that no file holds.

    // Recorded live, 2.5 m deep; the disk takes neither of its files.
    void recordRefusedPile()
    {
        g().mpBtnStart->Click();
        const Pile pile = generatedPile(2500);
        for (const LiveSample& sample : pile)
            ASSERT_EQ(send(sample), 1);
        LiveSample last = pile.back();
        ASSERT_TRUE(last.setFlag(14, false));
        answer(MsgButton::Ok);
        {
            const FailingSaveCalls full(FailingSaveCalls::Step::Rename, ENOSPC);
            ASSERT_EQ(send(last), -1);
        }
        ASSERT_TRUE(g().mbLiveUnwritten);
    }

    // Menu > Open of a temporary log of 31 rows down to 3 m.
    void openLogPile()
    {
        TPIn_Data rows;
        QByteArray text;
        for (int i = 0; i <= 30; ++i) {
            rows.AddUnit(i * 10, i * 100);
            ASSERT_TRUE(rows.GetLastUnit()->SetItemValue(302, 100 + i));
            rows.ApplyLiveUnit(true);
            text += rows.GetCsvLine(i).toUtf8() + "\r\n";
        }
        const QString log = mUser.filePath(QStringLiteral("20240305060708TMPDATA"));
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        mDialogs.thenFiles({log});
        g().mfOpenClick();
        ASSERT_FALSE(g().msRecoveredLog.isEmpty());
    }

    // A pile of 4 cm opened, and a file of 3 m bound to it.
    void bindUnsaved()
    {
        mDialogs.thenFiles({writePile(QStringLiteral("first.pilx"))});
        g().mfOpenClick();
        mDialogs.thenFiles({writePile(QStringLiteral("second.pilx"), 301)});
        g().mfBindingClick(nullptr);
        ASSERT_TRUE(g().mbBound);
    }

    int send(const LiveSample& sample)
    {
        const std::vector<std::uint8_t> frame = MachineSim::liveFrame(sample);
        return g().mfRecvPressInData(frame.data(), static_cast<int>(frame.size()));
    }

    bool previewShown() const { return mGraph->mpPreview && mGraph->mpPreview->isVisible(); }
    std::vector<unsigned> notices()
    {
        QCoreApplication::sendPostedEvents(&mMain);
        return mMain.notices;
    }

    ScopedUserFolder mUser;
    QTemporaryDir mDir;
    MainWindow mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 0;
    ScriptedDialogs mDialogs;
    QStringList mBoxTexts;
    std::unique_ptr<TKsWin_Graph> mGraph;
};

TEST_F(GraphPrint, PrintInTheDropMenuOpensThePreviewOfTheCurrentPile)
{
    g().mpPileData = std::make_unique<TPIn_Data>();
    ASSERT_TRUE(g().mfLoadFile(writePile(QStringLiteral("a.pilx")), mSetup, mSoil, g().mpPileData, false));
    mSetup.PrjName = QStringLiteral("In the window");
    answer(MsgButton::No);
    g().mfMenuClick(g().mpDropBtns[0]);
    g().mpDropBtns[5]->Click();

    ASSERT_TRUE(previewShown());
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].startsWith(QStringLiteral("Do you want to print out multiple graphs?")));
    EXPECT_FALSE(g().mpnDropBar->isVisible());
    ASSERT_EQ(g().mvStock.size(), 1u);
    const TStockData& s = *g().mvStock[0];
    // The pile read again from its file, under the window's settings.
    ASSERT_NE(s.mpPileData, nullptr);
    EXPECT_EQ(s.mpPileData->GetCount(), 5);
    EXPECT_EQ(s.mrSetup.PrjName, QStringLiteral("In the window"));
    EXPECT_EQ(g().mpPreview->geometry(), g().rect());
    EXPECT_EQ(g().mpPreview->LanguageBase(), kLangEnglish);
    EXPECT_EQ(notices(), std::vector<unsigned>{WM_KS_PREVIEW_SHOWN});
    EXPECT_TRUE(mMain.windowTitle().endsWith(QStringLiteral("a.pilx )")));

    // While it shows, the window's redraw and language reach it.
    const int redraws = g().mpPreview->RedrawCount();
    g().mfRedraw();
    EXPECT_GT(g().mpPreview->RedrawCount(), redraws);
    g().mfSetLanguage(kLangJapanese);
    EXPECT_EQ(g().mpPreview->LanguageBase(), kLangJapanese);

    // A dropped file hides it; the main window gets its controls back.
    g().mfDropFiles({});
    EXPECT_FALSE(previewShown());
    EXPECT_EQ(notices(), (std::vector<unsigned>{WM_KS_PREVIEW_SHOWN, WM_KS_PREVIEW_CLOSED}));
}

TEST_F(GraphPrint, NoCurrentPileGivesOneEmptySnapshotWithoutData)
{
    answer(MsgButton::No);
    g().mfPrintPreview();
    ASSERT_TRUE(previewShown());
    ASSERT_EQ(g().mvStock.size(), 1u);
    EXPECT_EQ(g().mvStock[0]->mpPileData->GetCount(), 0);
    EXPECT_FALSE(g().mpPreview->Pager().hasData());

    // A second command shows the same preview; Cancel empties the list.
    TKsWin_Preview* first = g().mpPreview.get();
    g().mpPreview->mbtCloseClick();
    answer(MsgButton::Cancel);
    g().mfPrintPreview();
    EXPECT_TRUE(g().mvStock.empty());
    EXPECT_FALSE(previewShown());
    answer(MsgButton::No);
    g().mfPrintPreview();
    EXPECT_EQ(g().mpPreview.get(), first);
    EXPECT_TRUE(previewShown());
}

TEST_F(GraphPrint, ChosenFilesBecomeSnapshotsWithTheirOwnSettings)
{
    const QString a = writePile(QStringLiteral("a.pilx"), 5, QStringLiteral("First"));
    const QString b = writePile(QStringLiteral("b.pilx"), 7, QStringLiteral("Second"));
    answer(MsgButton::Yes);
    mDialogs.thenFiles({a, mDir.filePath(QStringLiteral("gone.pilx")), b});
    g().mfPrintPreview();

    ASSERT_TRUE(previewShown());
    ASSERT_EQ(g().mvStock.size(), 2u); // the missing file is skipped
    EXPECT_EQ(g().mvStock[0]->mrSetup.PrjName, QStringLiteral("First"));
    EXPECT_EQ(g().mvStock[1]->mrSetup.PrjName, QStringLiteral("Second"));
    EXPECT_EQ(g().mvStock[1]->mpPileData->GetCount(), 7);
    EXPECT_TRUE(g().mpPreview->Pager().hasData());
    // The last pile is shown first.
    EXPECT_EQ(g().mpPreview->medPileNum->text(), QStringLiteral("2"));
    EXPECT_EQ(g().mpProgressBox, nullptr);
}

// A chosen file that cannot be read is left out with the reader's message;
// the pile shown in the window stays as it was.
TEST_F(GraphPrint, AnUnreadableFileIsSkippedAndTheWindowKeepsItsPile)
{
    g().mpPileData = std::make_unique<TPIn_Data>();
    ASSERT_TRUE(
        g().mfLoadFile(writePile(QStringLiteral("shown.pilx")), mSetup, mSoil, g().mpPileData, false));
    const QString title = mMain.windowTitle();

    QString text;
    const QString broken = writePile(QStringLiteral("broken.pilx"));
    ASSERT_TRUE(readTextFile(broken, TextFallback::Utf8, &text));
    TextWriter out;
    // Every data row loses its numbers.
    for (QString line : splitLines(text))
        out.writeLine(line.contains(QLatin1Char(',')) && !line.startsWith(QLatin1Char('['))
                          ? QStringLiteral("x,y")
                          : line);
    ASSERT_TRUE(out.save(broken));

    answer(MsgButton::Yes);
    mDialogs.thenFiles({broken, writePile(QStringLiteral("good.pilx"))});
    answer(MsgButton::Close);
    g().mfPrintPreview();

    EXPECT_EQ(mBoxTexts.size(), 2);
    EXPECT_EQ(g().mvStock.size(), 1u);
    EXPECT_TRUE(previewShown());
    g().mpPreview->mbtCloseClick();
    EXPECT_EQ(mMain.windowTitle(), title);

    // Files chosen but none read: the preview opens empty, without data.
    answer(MsgButton::Yes);
    mDialogs.thenFiles({mDir.filePath(QStringLiteral("gone.pilx"))});
    g().mfPrintPreview();
    EXPECT_TRUE(previewShown());
    EXPECT_TRUE(g().mvStock.empty());
    EXPECT_FALSE(g().mpPreview->Pager().hasData());
}

TEST_F(GraphPrint, AtMostFiftyFiles)
{
    const QString file = writePile(QStringLiteral("a.pilx"));
    answer(MsgButton::Yes);
    mDialogs.thenFiles(QStringList(51, file));
    answer(MsgButton::Close);
    g().mfPrintPreview();
    EXPECT_TRUE(mBoxTexts.value(1).startsWith(QStringLiteral("You can not select more than 51 files.")));
    EXPECT_TRUE(g().mvStock.empty());
    EXPECT_EQ(g().mpPreview, nullptr);

    answer(MsgButton::Yes);
    mDialogs.thenFiles(QStringList(50, file));
    g().mfPrintPreview();
    EXPECT_EQ(g().mvStock.size(), 50u);
    EXPECT_TRUE(previewShown());
}

TEST_F(GraphPrint, CancelWhileLoadingKeepsTheSnapshotsMadeAndShowsNoPreview)
{
    const QString small = writePile(QStringLiteral("a.pilx"));
    const QString large = writePile(QStringLiteral("b.pilx"), 5000);
    answer(MsgButton::Yes);
    mDialogs.thenFiles({small, large, small});
    // The reader lets the user interface run while it reads the large file:
    // the progress box's Cancel is pressed then.
    QTimer::singleShot(0, &mMain, [this] {
        ASSERT_NE(g().mpProgressBox, nullptr);
        g().mpProgressBox->Button(MsgButton::Cancel)->click();
    });
    g().mfPrintPreview();

    EXPECT_EQ(g().mvStock.size(), 1u);
    EXPECT_EQ(g().mpPreview, nullptr);
    EXPECT_EQ(g().mpProgressBox, nullptr);
}

// "This pile" of a pile that no file holds as the window shows it is the
// pile shown: its date, times and lines on the page and on paper, not an
// empty page of 30 December 1899 or the file it was first read from.
TEST_F(GraphPrint, APileNoFileHoldsPreviewsAndPrintsAsShown)
{
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"a pile the disk refused", [this] { recordRefusedPile(); }},
        {"a temporary log's pile", [this] { openLogPile(); }},
        {"rows bound and not saved", [this] { bindUnsaved(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newWindow();
        const QString pdf = mDir.filePath(QStringLiteral("report%1.pdf").arg(++n));
        g().mPrinterFactory = [pdf] { return std::make_unique<PdfPrinter>(pdf, 96); };
        c.show();
        if (HasFatalFailure())
            return;
        ASSERT_NE(g().mpPileData, nullptr);
        const TPIn_Data& shown = *g().mpPileData;
        ASSERT_GT(shown.GetCount(), 0);
        ASSERT_GT(shown.mStartDateTime, 1.0);
        EXPECT_FALSE(g().mbSaved);

        answer(MsgButton::No);
        g().mfPrintPreview();
        ASSERT_TRUE(previewShown());
        ASSERT_EQ(g().mvStock.size(), 1u);
        const TPIn_Data& printed = *g().mvStock[0]->mpPileData;
        EXPECT_EQ(printed.GetCount(), shown.GetCount());
        EXPECT_EQ(deepestDrawnDepth(*g().mpPreview), shown.GetLastUnit()->GetDepth());
        EXPECT_TRUE(g().mpPreview->Pager().hasData());

        g().mpPreview->mbtPrint->click();
        const QString text = pdfText(pdf);
        const QDateTime start = recordStartDateTime(shown.mStartDateTime);
        for (const QString& expected :
             {recordDateText(start), startTimeText(start), elapsedTimeText(shown.mLastTime),
              catalogueText(kLangEnglish, 2914) + QString::number(shown.mChuckDownCount)}) {
            EXPECT_TRUE(text.contains(expected)) << qPrintable(expected) << " not in\n" << qPrintable(text);
        }
        // The preview placed its balloons on a copy of its own.
        EXPECT_NE(&printed, &shown);
        EXPECT_FALSE(printed.mBalloons[0].empty());
        for (const auto& balloons : shown.mBalloons)
            EXPECT_TRUE(balloons.empty());
        g().mpPreview->mbtCloseClick();
    }
}

} // namespace
