// The main window and its estimated-ground-condition window: made hidden
// with the main window's language, shown from the menu in the display the
// acquisition state asks for, refused for a description file, switched by
// the user-interface states, and kept drawing from the live frames of a
// simulated machine through the real graph window.
#include "core/app/UiState.h"
#include "core/data/PInData.h"
#include "core/platform/Catalogue.h"
#include "support/LinkedMainWindow.h"
#include "ui/app/KsWinMain.h"
#include "ui/app/KsWinMenuBar.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/soil/KsWinPPTAnal.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

using namespace linked_window;

namespace {

class MainWithPPT : public ::testing::Test {
protected:
    void writeAppMode(const char* language)
    {
        QFile f(mUser.filePath(QStringLiteral("4150504D4F4445")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Mode]\r\nLNG=") + language + "\r\nCOM=ttyS3\r\n");
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
};

constexpr int kMenuEstimation = 5;

} // namespace

TEST_F(MainWithPPT, TheMenuShowsTheWindowInStandardOrWhileAcquiringInVantor)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    TKsWin_PPTAnalyze* ppt = w.PPTAnalyze();
    ASSERT_NE(ppt, nullptr);
    EXPECT_FALSE(ppt->isVisible());
    EXPECT_EQ(ppt->LanguageBase, kLangEnglish);

    w.MenuBar()->mBtns[kMenuEstimation]->Click();
    EXPECT_TRUE(ppt->isVisible());
    EXPECT_FALSE(w.Graph()->isVisible());
    EXPECT_EQ(ppt->geometry(), w.Graph()->geometry());
    EXPECT_EQ(ppt->mpnBigLabel->text(), QStringLiteral(" Estimated Ground Condition (Standard)"));
    for (TKsBtn* b : {ppt->mbtMenu, ppt->mbtValueGraph, ppt->mbtSwitchDisplay})
        EXPECT_TRUE(b->IsEnabled());

    // The language reaches it with every other window.
    w.mfSetLanguage(kLangJapanese);
    EXPECT_EQ(ppt->LanguageBase, kLangJapanese);
    w.mfSetLanguage(kLangEnglish);

    // While receiving (the Stop button is on) it opens in Vantor with its
    // buttons off; the state change closed its drop menu and turned Menu off.
    ppt->mbtMenu->Click();
    ASSERT_TRUE(ppt->mpnDropBar->isVisible());
    w.mfSetUiState(kUiReceiving);
    EXPECT_FALSE(ppt->mpnDropBar->isVisible());
    w.MenuBar()->mBtns[1]->Click();
    EXPECT_FALSE(ppt->isVisible());
    w.MenuBar()->mBtns[kMenuEstimation]->Click();
    EXPECT_EQ(ppt->DisplayMode, kPptVantor);
    EXPECT_EQ(ppt->mpnBigLabel->text(), QStringLiteral(" Estimated Ground Condition (Vantor)"));
    for (TKsBtn* b : {ppt->mbtMenu, ppt->mbtValueGraph, ppt->mbtSwitchDisplay})
        EXPECT_FALSE(b->IsEnabled());

    w.mfSetUiState(kUiConnected);
    EXPECT_TRUE(ppt->mbtMenu->IsEnabled());
    w.mfExit();
}

TEST_F(MainWithPPT, ADescriptionFileIsRefusedWithItsPath)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    w.Graph()->mpPileData = std::make_unique<TPIn_Data>();
    const QString path = mUser.filePath(QStringLiteral("pile.PILD"));
    w.Graph()->mpPileData->mFilePath = path;

    w.MenuBar()->mBtns[kMenuEstimation]->Click();
    EXPECT_FALSE(w.PPTAnalyze()->isVisible());
    EXPECT_TRUE(w.Graph()->isVisible());
    ASSERT_TRUE(w.StatusBox()->isVisible());
    EXPECT_TRUE(w.StatusBox()->mLbl1->text().startsWith(catalogueText(kLangEnglish, 2003)));
    EXPECT_TRUE(w.StatusBox()->mLbl1->text().contains(path));

    // A press-in data file opens the window.
    w.StatusBox()->hide();
    w.Graph()->mpPileData->mFilePath = mUser.filePath(QStringLiteral("pile.pilx"));
    w.MenuBar()->mBtns[kMenuEstimation]->Click();
    EXPECT_TRUE(w.PPTAnalyze()->isVisible());
    w.Graph()->mpPileData.reset();
    w.mfExit();
}

TEST(LivePPT, EveryLiveFrameKeepsTheWindowInVantorAndDrawnOncePerTurn)
{
    SimOptions options;
    options.rateHz = 400;
    const Pile pile = generatedPile(6000, 500);
    Rig rig(Via::Com, options, {pile});
    rig.connect();
    TKsWin_PPTAnalyze& ppt = *rig.w().PPTAnalyze();
    TKsWin_Graph& graph = *rig.w().Graph();
    auto samples = [&] { return graph.mpPileData ? graph.mpPileData->GetCount() : 0; };

    rig.machine.holdAfter(60);
    graph.mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return samples() == 60; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ppt.DisplayMode, kPptVantor);
    const int drawnWhileReceiving = ppt.DrawCount();
    EXPECT_GE(drawnWhileReceiving, 1);
    EXPECT_LE(drawnWhileReceiving, samples() + 1) << "one drawing per turn at most";
    // The force line the graph window's live pass extends reaches the data.
    EXPECT_GT(graph.mpPPTGraph->mLines.front()->mPoints.size(), 0u);

    // Shown while acquiring: Vantor, buttons off.
    rig.w().MenuBar()->mBtns[kMenuEstimation]->Click();
    EXPECT_FALSE(ppt.isHidden());
    EXPECT_FALSE(ppt.mbtSwitchDisplay->IsEnabled());
    EXPECT_EQ(ppt.mpnBigLabel->text(), catalogueText(rig.w().LanguageBase(), 6010).prepend(QLatin1Char(' '))
                                           + QStringLiteral(" (")
                                           + catalogueText(rig.w().LanguageBase(), 6013) + QLatin1Char(')'));

    rig.machine.release();
    ASSERT_TRUE(waitUntil([&] { return graph.mbSaved && !graph.mbRecordOpen; }, 60s));
    // The pile's end polls the data button, which draws once more.
    const int beforePoll = ppt.DrawCount();
    EXPECT_TRUE(waitUntil([&] { return ppt.DrawCount() > beforePoll; }));
    const TDraw_Line& force = *graph.mpPPTGraph->mLines.front();
    EXPECT_GE(force.mUpperExtent, 500) << "the whole 6 m pile is on the estimation surface";
}
