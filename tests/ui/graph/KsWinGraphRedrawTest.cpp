#include "ui/graph/KsWinGraph.h"

#include "core/data/PInData.h"
#include "core/graph/DataLines.h"
#include "core/graph/GraphAxes.h"
#include "core/graph/GraphTexts.h"
#include "core/graph/TickSteps.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/platform/RepeatingTimer.h"
#include "core/soil/FigureList.h"
#include "support/GeneratedPile.h"
#include "support/GraphWindowSetup.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/app/KsBtn.h"
#include "ui/graph/GraphImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

using namespace talvero;

namespace {

// A graph window laid out at a client size, its surface holding the
// settings record's item lines and then its comparison lines, as the main
// window fills it.
class GraphRedraw : public ::testing::Test {
protected:
    TKsWin_Graph& make(int width = 1920, int height = 1080, int language = 10000)
    {
        mMain.resize(width, height);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        TKsWin_Graph& g = *mGraph;
        for (const LineList* lines : {&mSetup.LinesI, &mSetup.LinesC}) {
            for (const auto& definition : *lines)
                g.mpGraph->mLines.push_back(std::make_shared<TDraw_Line>(definition));
        }
        g.mfSetLanguage(language);
        mSizes = graph_window_setup::layOut(g, width, height);
        return g;
    }

    // The current record of the window: a generated pile with its lines built.
    TPIn_Data& openPile(TKsWin_Graph& g, int depthCm)
    {
        g.mpPileData = generated_pile::makePile(depthCm);
        for (const auto& line : g.mpGraph->mLines) {
            if (line->ItemId() < 600)
                line->Build(*g.mpPileData);
        }
        return *g.mpPileData;
    }

    const QImage& image(const TKsWin_Graph& g) const { return g.mimGraph->bitmap(); }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 0;
    std::unique_ptr<TKsWin_Graph> mGraph;
    graph_window_setup::Sizes mSizes;
};

// Saves the image where TALVERO_RENDER_DIR names, to be looked at.
void keep(const QImage& image, const char* name)
{
    const QByteArray folder = qgetenv("TALVERO_RENDER_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

TEST_F(GraphRedraw, RendersAGeneratedPile)
{
    TKsWin_Graph& g = make();
    ASSERT_TRUE(LoadFigureList(mSoil, figureListFileName(10000)));
    generated_pile::addBoreholeLog(mSoil);
    openPile(g, 4000);
    mSetup.XSt_It = 0;
    mSetup.XEn_It = 1000;
    mSetup.YEn = 4500;
    mSetup.ShowTimeAxis = true;
    updateTickSteps(mSetup);
    g.mpBtnGram->SetDown(true);
    g.mpBtnNGrp->SetDown(true);
    g.mfRedraw();
    keep(image(g), "item-graph-40m.png");

    mSetup.ShowTimeAxis = false;
    mSetup.ShowWaterAxis = true;
    mSetup.YSt = 1500;
    mSetup.YEn = 2500;
    g.mfRedraw();
    keep(image(g), "item-graph-water-15-25m.png");

    g.mfSetGraphMode(kComparisonGraphMode);
    mSetup.YSt = 0;
    mSetup.YEn = 4500;
    mSetup.XEn_CA = 1000;
    mSetup.XEn_CB = 100;
    updateTickSteps(mSetup);
    g.mfRedraw();
    keep(image(g), "comparison-40m.png");
}
