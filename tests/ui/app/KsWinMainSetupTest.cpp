#include "core/app/MsgBoxLayout.h"
#include "core/app/StatusCells.h"
#include "core/app/UiState.h"
#include "core/data/PInData.h"
#include "core/files/PilxWriter.h"
#include "core/platform/Catalogue.h"
#include "core/soil/FigureList.h"
#include "support/GeneratedPile.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/app/KsWinMain.h"
#include "ui/app/KsWinStatus.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/print/KsWinPreview.h"
#include "ui/setup/KsWinSetup.h"
#include "ui/soil/KsWinPPTAnal.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/widgets/StatusLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// The main window in English with its settings window.
class MainWindowSetup : public ::testing::Test {
protected:
    MainWindowSetup()
    {
        QFile f(mUser.filePath(QStringLiteral("4150504D4F4445")));
        if (f.open(QIODevice::WriteOnly))
            f.write("[Mode]\r\nLNG=EN\r\nCOM=ttyS3\r\n");
        f.close();
        mMain = std::make_unique<TKsWin_Main>(QStringList{QStringLiteral("x.txt")}, mDialogs);
        mMain->show();
        mMain->Graph()->mPrinterFactory = [] { return std::make_unique<RecordingPrinter>(); };
    }
    ~MainWindowSetup() override
    {
        // A registration marks the current pile unsaved: Exit asks, No keeps nothing.
        mDialogs.always([](QDialog& d) {
            if (auto* box = qobject_cast<TKsWin_Msg*>(&d))
                box->Button(MsgButton::No)->click();
        });
        mMain->mfSetUiState(kUiIdle);
        mMain->mfExit();
    }

    TKsWin_Setup& setup() { return *mMain->Setup(); }
    TNVOXSetup& shared() { return mMain->SetupDataRef(); }

    // A generated pile written as a press-in data file in the user folder.
    QString writePile(const QString& name, int depthCm)
    {
        auto pile = generated_pile::makePile(depthCm);
        TNVOXSetup settings;
        settings.SetDefault(0);
        TPIn_Histogram log;
        static_cast<void>(LoadFigureList(log, figureListFileName(kLangEnglish)));
        generated_pile::addBoreholeLog(log);
        QString error;
        const QString path = mUser.filePath(name);
        EXPECT_TRUE(::mfWritePilx(path, pile.get(), settings, &log, &error)) << qPrintable(error);
        return path;
    }

    void openPreview()
    {
        mDialogs.then([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::No)->click(); });
        mMain->Graph()->mfPrintPreview();
        QApplication::sendPostedEvents(mMain.get());
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    std::unique_ptr<TKsWin_Main> mMain;
};

TEST_F(MainWindowSetup, CreatedHiddenInTheProgramsLanguage)
{
    ASSERT_NE(mMain->Setup(), nullptr);
    EXPECT_TRUE(setup().isHidden());
    EXPECT_EQ(setup().LanguageBase(), kLangEnglish);
    EXPECT_EQ(setup().mpnBigLabel->text(), " Setup");
    mMain->mfNextLanguage();
    EXPECT_EQ(setup().LanguageBase(), kLangChinese);
    EXPECT_EQ(setup().mpnBigLabel->text(), QLatin1Char(' ') + catalogueText(kLangChinese, 2400));
}

// While acquiring, the file buttons and the inputs acquisition depends on
// stay off; otherwise on. Any state change cancels an open edit.
TEST_F(MainWindowSetup, ShownFromSetupWithTheAcquisitionLockAndCancelledByAStateChange)
{
    mMain->mfSetUiState(kUiReceiving);
    mMain->mAcquisition.acquiring = true;
    mMain->mfShowSetup();
    EXPECT_TRUE(setup().isVisible());
    EXPECT_FALSE(setup().mkbOpenBase1->IsEnabled());
    EXPECT_FALSE(setup().mkbClearComp[0]->IsEnabled());
    for (QWidget* w :
         std::initializer_list<QWidget*>{setup().medPrInLenBox, setup().medPileWei, setup().mcbPileName,
                                         setup().msgGSoilPPT, setup().cbSoilName, setup().medPNumBit})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_EQ(setup().BalloonState(), 0);
    EXPECT_FALSE(setup().DataEditEnabled());

    // A colour edit on the shown window goes back when the state changes.
    const int colour = shared().LinesI[0]->mColour;
    setup().WorkingCopy().LinesI[0]->mColour = 0x0000FF;
    mMain->mAcquisition.acquiring = false;
    mMain->mfSetUiState(kUiConnected);
    EXPECT_TRUE(setup().isHidden());
    EXPECT_FALSE(setup().Registered());
    EXPECT_EQ(shared().LinesI[0]->mColour, colour);
    EXPECT_TRUE(setup().DataEditEnabled());

    mMain->Graph()->mfOpenStartupFile(writePile(QStringLiteral("P-1.pilx"), 800));
    mMain->mfShowSetup();
    EXPECT_TRUE(setup().mkbOpenBase1->IsEnabled());
    EXPECT_TRUE(setup().medPileWei->isEnabled());
    EXPECT_TRUE(setup().cbSoilName->isEnabled());
    EXPECT_EQ(setup().BalloonState(), 1);
}

// Setup over an open report preview: the preview goes and the edit stays open.
TEST_F(MainWindowSetup, SetupOverAPreviewStaysOpen)
{
    mMain->Graph()->mfOpenStartupFile(writePile(QStringLiteral("P-2.pilx"), 600));
    openPreview();
    ASSERT_EQ(mMain->CurrentUiState(), kUiPreview);
    mMain->mfShowSetup();
    QApplication::sendPostedEvents(mMain.get());
    EXPECT_FALSE(mMain->Graph()->mpPreview->isVisible());
    EXPECT_EQ(mMain->CurrentUiState(), kUiIdle);
    EXPECT_TRUE(setup().isVisible());
    EXPECT_TRUE(setup().DataEditEnabled());
}

// A registration reaches the graph window (depth range, reloaded comparison
// pile, start depth of the current pile) and the status panel (the items of
// the press-in mode shown).
TEST_F(MainWindowSetup, RegistrationReachesTheGraphWindowAndTheStatusPanel)
{
    TKsWin_Graph& graph = *mMain->Graph();
    graph.mfOpenStartupFile(writePile(QStringLiteral("P-3.pilx"), 1500));
    ASSERT_TRUE(graph.mpPileData);
    const QString compare = writePile(QStringLiteral("P-4.pilx"), 1200);
    mMain->mfShowStatusScreen();
    mMain->mfShowGraphScreen();
    const int depthSpanBefore = graph.miDepthSpan;
    const QList<int> shownItems = shared().NS_Now;
    ASSERT_GE(shownItems.size(), 2);
    const int firstRow = statusSelectionRow(kStatusCurrentValues, 0);
    const QString secondShown =
        mMain->Status()->NameLabel(statusSelectionRow(kStatusCurrentValues, 1))->text();

    mMain->mfShowSetup();
    setup().mcbVertAxisST->setCurrentText(QStringLiteral("-10"));
    setup().mcbVertAxisED->setCurrentText(QStringLiteral("40"));
    setup().medInitDepBox->setEditText(QStringLiteral("1.15"));
    // The estimation graphs' own depth range, fixed.
    if (setup().mkcAutoRngPPT->IsDown())
        setup().mkcAutoRngPPT->Click();
    setup().mcbVertAxisSTPPT->setCurrentText(QStringLiteral("10"));
    setup().mcbVertAxisEDPPT->setCurrentText(QStringLiteral("30"));
    setup().mCompFiles = {compare};
    // The status page's edit of the standard mode's current values.
    setup().WorkingCopy().NS_Now = {shownItems.value(1), shownItems.value(0)};
    setup().mkbRegist->Click();
    ASSERT_TRUE(setup().Registered());

    EXPECT_EQ(shared().YSt, -1000);
    EXPECT_EQ(shared().YEn, 4000);
    EXPECT_NE(graph.miDepthSpan, depthSpanBefore);
    ASSERT_EQ(shared().CompData.size(), 1);
    EXPECT_EQ(shared().CompData[0]->mFilePath, compare);
    EXPECT_GT(shared().CompData[0]->GetCount(), 0);
    EXPECT_EQ(graph.mpPileData->mStartDepth, 115);
    EXPECT_EQ(shared().NS_Now, (QList<int>{shownItems.value(1), shownItems.value(0)}));
    EXPECT_EQ(mMain->Status()->NameLabel(firstRow)->text(), secondShown);
    // The estimation window took the new depth range.
    EXPECT_EQ(mMain->PPTAnalyze()->DepthStart, 1000);
    EXPECT_EQ(mMain->PPTAnalyze()->DepthEnd, 3000);
}

// Back to default and registration give the shared record new lines and
// pile records while the graph window and a report preview still draw with
// the old ones: they stay alive as long as anything holds them.
TEST_F(MainWindowSetup, ReplacedLinesAndPilesLiveOnWhereTheyAreStillUsed)
{
    TKsWin_Graph& graph = *mMain->Graph();
    const QString compare = writePile(QStringLiteral("C-1.pilx"), 900);
    shared().CompData = {std::make_shared<TPIn_Data>()};
    shared().CompData[0]->mFilePath = compare;
    graph.mfLoadCompareData();
    graph.mfOpenStartupFile(writePile(QStringLiteral("P-5.pilx"), 1000));
    openPreview();
    ASSERT_TRUE(graph.mpPreview);

    // Cancel after Back to default: nothing of the shared record changes.
    mMain->mfShowSetup();
    const auto oldLine = shared().LinesI[0];
    setup().WorkingCopy().SetDefault(2);
    setup().WorkingCopy().SetDefault(3);
    setup().mkbCancel->Click();
    EXPECT_EQ(shared().LinesI[0], oldLine);

    // Registration after Back to default and with the comparison pile gone.
    mMain->mfShowSetup();
    setup().WorkingCopy().SetDefault(2);
    setup().WorkingCopy().SetDefault(3);
    setup().mCompFiles.clear();
    setup().mkbRegist->Click();
    ASSERT_TRUE(setup().Registered());
    EXPECT_NE(shared().LinesI[0], oldLine);
    EXPECT_TRUE(shared().CompData.isEmpty());

    graph.mfRedraw();
    graph.mpPreview->show();
    graph.mpPreview->mfRedraw();
    QImage page(794, 1123, QImage::Format_RGB32);
    QPainter canvas(&page);
    graph.mpPreview->mfDrawPage(canvas, page.width(), page.height(), false);
    canvas.end();
    graph.mpPreview->mbtCloseClick();
    QApplication::sendPostedEvents(mMain.get());
}

} // namespace
