// The estimation window's Print opens the estimation report preview over
// it: the graph window's record, the main window's controls off while it
// shows, its language and size following, and the screen commands hiding it.
#include "core/platform/Catalogue.h"
#include "support/GeneratedPile.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/app/KsWinMain.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/print/KsWinPPTAnalPrev.h"
#include "ui/soil/KsWinPPTAnal.h"
#include "ui/widgets/KsBtn.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

TEST(MainWindowPPTReport, PrintOfTheEstimationWindowOpensTheReport)
{
    ScopedUserFolder user;
    {
        QFile f(user.filePath(QStringLiteral("4150504D4F4445")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Mode]\r\nLNG=EN\r\nCOM=ttyS3\r\n");
    }
    ScriptedDialogs dialogs;
    TKsWin_Main w({QStringLiteral("x.txt")}, dialogs);
    w.show();
    w.mfSetUiState(2);
    TKsWin_Graph* graph = w.Graph();
    graph->mPrinterFactory = [] { return std::make_unique<RecordingPrinter>(); };
    graph->mpPileData = generated_pile::makePile(4500);
    w.mfShowPPTAnalyze();
    TKsWin_PPTAnalyze* ppt = w.PPTAnalyze();
    ASSERT_TRUE(ppt->isVisible());

    ppt->mbtDropPrint->Click();
    QApplication::sendPostedEvents(&w);
    auto* preview = ppt->findChild<TKsWin_PPTAnalyzePreview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->geometry(), ppt->rect());
    EXPECT_EQ(preview->mbtPrint->text(), QStringLiteral("Print"));
    EXPECT_EQ(preview->mfPageCount(), 3);
    EXPECT_EQ(w.CurrentUiState(), 4);
    ppt->resize(ppt->width() - 100, ppt->height() - 50);
    EXPECT_EQ(preview->geometry(), ppt->rect());

    w.mfShowGraphScreen();
    QApplication::sendPostedEvents(&w);
    EXPECT_TRUE(preview->isHidden());
    EXPECT_EQ(w.CurrentUiState(), 2);

    // Another record, and a language change while the preview is hidden.
    graph->mpPileData = generated_pile::makePile(1200);
    w.mfSetLanguage(kLangJapanese);
    EXPECT_EQ(preview->mbtPrint->text(), catalogueText(kLangJapanese, 2613));
    w.mfShowPPTAnalyze();
    ppt->mbtDropPrint->Click();
    EXPECT_EQ(ppt->findChildren<TKsWin_PPTAnalyzePreview*>().size(), 1);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->mfPageCount(), 1);
    EXPECT_EQ(preview->mfRecordDepth(), graph->mpPileData->GetMaxDepth());

    // Without a record the print list is empty: one empty page.
    preview->mbtClose->click();
    graph->mpPileData.reset();
    ppt->mbtDropPrint->Click();
    EXPECT_EQ(preview->mfRecordDepth(), 0);
    EXPECT_FALSE(preview->msbPageNumUP->isEnabled());
    preview->mbtClose->click();
    QApplication::sendPostedEvents(&w);
    EXPECT_EQ(w.CurrentUiState(), 2);
    w.mfSetUiState(0);
    w.mfExit();
}

} // namespace
