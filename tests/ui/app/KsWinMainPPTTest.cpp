// The main window and its estimated-ground-condition window: made hidden
// with the main window's language, shown from the menu in the display the
// acquisition state asks for, refused for a description file, switched by
// the user-interface states, kept drawing from the live frames of a
// simulated machine through the real graph window, and filled in every
// display by a pile of the simulator's estimation kind.
#include "core/app/UiState.h"
#include "core/data/PInData.h"
#include "core/graph/SoilDrawing.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/soil/PInHistogram.h"
#include "support/EstimationPile.h"
#include "support/LinkedMainWindow.h"
#include "ui/app/KsWinMain.h"
#include "ui/app/KsWinMenuBar.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/soil/KsWinPPTAnal.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QFile>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>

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

// Pixels inside one rectangle of the estimation window's image, off its
// frame, that match.
int pixelsIn(const TKsWin_PPTAnalyze& ppt, PptRect which, const std::function<bool(QRgb)>& match)
{
    const EdgeRect r = ppt.mfGraphRects()[which];
    const QImage& image = ppt.mimAnal->bitmap();
    int n = 0;
    for (int y = r.top + 3; y < r.bottom - 3; ++y)
        for (int x = r.left + 3; x < r.right - 3; ++x)
            n += match(image.pixel(x, y)) ? 1 : 0;
    return n;
}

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
    const int drawnBefore = ppt.DrawCount();
    graph.mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return samples() == 60; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ppt.DisplayMode, kPptVantor);
    EXPECT_EQ(ppt.DrawCount(), drawnBefore) << "hidden, it is not drawn";
    // The force line the graph window's live pass extends reaches the data.
    EXPECT_GT(graph.mpPPTGraph->mLines.front()->mPoints.size(), 0u);

    // Shown while acquiring: Vantor, buttons off, drawn.
    rig.w().MenuBar()->mBtns[kMenuEstimation]->Click();
    EXPECT_FALSE(ppt.isHidden());
    EXPECT_FALSE(ppt.mbtSwitchDisplay->IsEnabled());
    EXPECT_EQ(ppt.mpnBigLabel->text(), catalogueText(rig.w().LanguageBase(), 6010).prepend(QLatin1Char(' '))
                                           + QStringLiteral(" (")
                                           + catalogueText(rig.w().LanguageBase(), 6013) + QLatin1Char(')'));
    const int drawnWhenShown = ppt.DrawCount();
    const int samplesWhenShown = samples();

    rig.machine.release();
    ASSERT_TRUE(waitUntil([&] { return graph.mbSaved && !graph.mbRecordOpen; }, 60s));
    // The frames drew it, never more than once a frame.
    EXPECT_GT(ppt.DrawCount(), drawnWhenShown);
    EXPECT_LE(ppt.DrawCount() - drawnWhenShown, samples() - samplesWhenShown + 1);
    // The pile's end polls the data button, which draws once more.
    const int beforePoll = ppt.DrawCount();
    EXPECT_TRUE(waitUntil([&] { return ppt.DrawCount() > beforePoll; }));
    const TDraw_Line& force = *graph.mpPPTGraph->mLines.front();
    EXPECT_GE(force.mUpperExtent, 500) << "the whole 6 m pile is on the estimation surface";
}

// A pile of the simulator's estimation kind, recorded over the piler's
// terminal with the tubular pile the README's walk-through sets up: at its
// end the standard estimation (soil behaviour index and N value), the power
// method and the rotary estimation hold values from near the top of the pile
// to near its bottom, without a gap and inside the window's N axis, and each
// display of the window draws them.
TEST(LivePPT, TheSimulatorsEstimationPileFillsEveryEstimateTheWindowShows)
{
    SimOptions options;
    options.rateHz = 400;
    constexpr int kDepthMm = 6000;
    Rig rig(Via::Com, options, {estimationPile(kDepthMm)});
    TNVOXSetup& settings = rig.w().SetupDataRef();
    estimation_pile::setSimulatedTubularPile(settings);
    rig.w().resize(1400, 900);
    rig.w().show();
    rig.connect();
    TKsWin_Graph& graph = *rig.w().Graph();
    graph.mpBtnStart->Click();
    ASSERT_TRUE(waitUntil([&] { return graph.mbSaved && !graph.mbRecordOpen; }, 60s));

    // Depths and values of the estimates are kept x 100.
    const int top = 100 * 100;                      // 1 m
    const int bottom = (kDepthMm / 10 - 100) * 100; // 1 m above the toe
    const int axisEnd = settings.XEn_Sp * 100;
    const TPIn_Histogram& soil = rig.w().SoilColumn();
    const struct {
        const char* name;
        int block;
    } estimates[] = {
        {"standard", kStandardNBlock},
        {"power method", kBrisantNBlock},
        {"rotary", kVantorNBlock},
    };
    for (const auto& e : estimates) {
        SCOPED_TRACE(e.name);
        const HGUnitList& n = soil.blocks[static_cast<std::size_t>(e.block)].second;
        const auto positive = [](const TPIn_HGUnit& u) { return u.value > 0; };
        const auto first = std::find_if(n.begin(), n.end(), positive);
        if (first == n.end()) {
            ADD_FAILURE() << "no N value";
            continue;
        }
        const auto last = std::find_if(n.rbegin(), n.rend(), positive).base() - 1;
        EXPECT_LE(first->depth, top);
        EXPECT_GE(last->depth, bottom);
        for (auto u = first; u <= last; ++u) {
            EXPECT_GT(u->value, 0) << "a gap at " << u->depth;
            EXPECT_LE(u->value, axisEnd) << "beyond the N axis at " << u->depth;
        }
    }
    // The soil behaviour index tells the soft clay above 3 m from the sand below.
    const TDraw_Line& index = *graph.mpPPTGraph->mLines[kPptSoilIndexLine];
    std::set<int> classes;
    for (const TLineData& p : index.mPoints) {
        if (p.mValue > 0)
            classes.insert(estimatedClass(p.mValue));
    }
    EXPECT_GE(classes.size(), 2u);

    // Opened once the acquisition has been stopped, the window shows the
    // standard estimation; the display switch leads to the power method and
    // then to the rotary one.
    graph.mpBtnStop->Click();
    ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiConnected; }));
    TKsWin_PPTAnalyze& ppt = *rig.w().PPTAnalyze();
    rig.w().MenuBar()->mBtns[kMenuEstimation]->Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(ppt.DisplayMode, kPptStandard);
    std::set<QRgb> classColours;
    for (const TPIn_Figure& f : soil.figures) {
        if (f.kind == TPIn_Figure::PptColourClass)
            classColours.insert(colourOf(f.colour).rgb());
    }
    const QRgb estimate = colourOf(PptColours{}.estimate).rgb();
    const auto isEstimate = [estimate](QRgb p) { return p == estimate; };
    EXPECT_GT(pixelsIn(ppt, kColumn3, [&](QRgb p) { return classColours.count(p) != 0; }), 1000)
        << "soil classes";
    EXPECT_GT(pixelsIn(ppt, kColumn4, isEstimate), 100) << "standard N values";
    for (int mode : {kPptBrisant, kPptVantor}) {
        ppt.mbtSwitchDisplay->Click();
        QCoreApplication::processEvents();
        ASSERT_EQ(ppt.DisplayMode, mode);
        EXPECT_GT(pixelsIn(ppt, kColumn4, isEstimate), 100) << "N values of display " << mode;
    }
}
