// The estimation report preview beside a real graph window: the graph window
// opens another file while the preview is hidden, freeing the record the
// preview showed and rebuilding the estimation; a language change and a
// resize of the hidden preview touch nothing of it (AddressSanitizer would
// tell), and the next opening shows and prints the new record.
#include "core/files/PilxWriter.h"
#include "core/graph/DataLines.h"
#include "core/platform/Catalogue.h"
#include "core/soil/FigureList.h"
#include "support/GeneratedPile.h"
#include "support/GraphWindowSetup.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/print/KsWinPPTAnalPrev.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

class PptReportBesideGraph : public ::testing::Test {
protected:
    PptReportBesideGraph()
    {
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        mGraph->mfSetLanguage(kLangEnglish);
        graph_window_setup::layOut(*mGraph, 1280, 800);
        EXPECT_TRUE(LoadFigureList(mSoil, figureListFileName(kLangEnglish)));
    }

    QString writePile(const QString& name, int depthCm)
    {
        auto pile = generated_pile::makePile(depthCm);
        TNVOXSetup settings;
        settings.SetDefault(0);
        TPIn_Histogram log;
        EXPECT_TRUE(LoadFigureList(log, figureListFileName(kLangEnglish)));
        generated_pile::addBoreholeLog(log);
        const QString path = mDir.filePath(name);
        QString error;
        EXPECT_TRUE(::mfWritePilx(path, pile.get(), settings, &log, &error)) << qPrintable(error);
        return path;
    }

    std::unique_ptr<TKsWin_PPTAnalyzePreview> makePreview()
    {
        TKsWin_Graph* graph = mGraph.get();
        PptReportFeed feed{[graph] { return static_cast<const TDraw_Graph*>(graph->mpPPTGraph.get()); },
                           [graph] { return graph->mpPileData.get(); }};
        auto printer = std::make_unique<RecordingPrinter>();
        mPrinter = printer.get();
        auto preview = std::make_unique<TKsWin_PPTAnalyzePreview>(&mMain, feed, &mSoil, &mSetup, &mMain,
                                                                  mDialogs, std::move(printer));
        preview->setGeometry(0, 0, 1000, 800);
        return preview;
    }

    QTemporaryDir mDir;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 0;
    ScriptedDialogs mDialogs;
    std::unique_ptr<TKsWin_Graph> mGraph;
    // The printer of the last preview made, owned by that preview.
    RecordingPrinter* mPrinter = nullptr;
};

TEST_F(PptReportBesideGraph, HiddenPreviewAcrossAFileChangeAndALanguageChange)
{
    const QString deep = writePile(QStringLiteral("deep.pilx"), 4500);
    const QString shallow = writePile(QStringLiteral("shallow.pilx"), 1500);
    mGraph->mfOpenStartupFile(deep);
    ASSERT_TRUE(mGraph->mpPileData);
    auto preview = makePreview();
    preview->show();
    preview->mfSetLanguage(kLangEnglish);
    EXPECT_EQ(preview->mfPageCount(), 3);
    preview->mbtPrint->click();
    EXPECT_EQ(mPrinter->title, QStringLiteral("deep.pilx"));
    EXPECT_EQ(mPrinter->sheets.size(), 3u);
    preview->hide();
    const int redraws = preview->RedrawCount();

    // The new record is told from the old one by what it holds: a freed
    // record's address may well be handed out again for the next one.
    const int deepDepth = mGraph->mpPileData->GetMaxDepth();
    mGraph->mfOpenStartupFile(shallow);
    ASSERT_TRUE(mGraph->mpPileData);
    ASSERT_EQ(mGraph->mpPileData->mFilePath, shallow);
    const int shallowDepth = mGraph->mpPileData->GetMaxDepth();
    ASSERT_LT(shallowDepth, deepDepth);
    preview->mfSetLanguage(kLangJapanese);
    preview->resize(900, 700);
    EXPECT_EQ(preview->RedrawCount(), redraws);
    EXPECT_EQ(preview->mbtClose->text(), catalogueText(kLangJapanese, 2614));

    preview->show();
    EXPECT_EQ(preview->RedrawCount(), redraws + 1);
    EXPECT_EQ(preview->mfRecordDepth(), shallowDepth);
    EXPECT_EQ(preview->mfPageCount(), 1);
    EXPECT_EQ(preview->HeldLineCount(), 0u);
    preview->mbtPrint->click();
    EXPECT_EQ(mPrinter->title, QStringLiteral("shallow.pilx"));
    EXPECT_EQ(mPrinter->sheets.size(), 1u);
    preview->hide();
}

} // namespace
