// The graph window's reference and comparison piles: loaded from the files
// the settings name without touching the user's settings, made a reference
// by a long press, and drawn beside a loaded pile.
#include "core/app/MsgBoxLayout.h"
#include "core/data/PInData.h"
#include "core/files/PilxWriter.h"
#include "core/graph/CompareData.h"
#include "core/graph/DataLines.h"
#include "core/graph/GraphTexts.h"
#include "core/graph/TickSteps.h"
#include "core/platform/Catalogue.h"
#include "core/soil/FigureList.h"
#include "support/GeneratedPile.h"
#include "support/GraphWindowSetup.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/graph/KsWinGraph.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace talvero;

namespace {

// A graph window in English, shown at 1280 x 800 on a main window of its
// own, with the lines the main window gives it.
class GraphCompare : public ::testing::Test {
protected:
    GraphCompare()
    {
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        mGraph->mfSetBaseTitle(QStringLiteral("T"));
        mGraph->mfSetLanguage(kLangEnglish);
        graph_window_setup::layOut(*mGraph, 1280, 800);
    }

    TKsWin_Graph& g() { return *mGraph; }
    QString path(const QString& name) const { return mDir.filePath(name); }

    // A pile of ten samples whose force is in the thousands of `base`; the
    // settings stored in the file differ from the user's.
    QString writePile(const QString& name, int base)
    {
        TNVOXSetup settings;
        settings.SetDefault(0);
        settings.PrjName = QStringLiteral("From file");
        settings.XEn_CA = 4321;
        settings.SelC = {502};
        TPIn_Data record;
        for (int i = 0; i < 10; ++i) {
            record.AddUnit(i * 10, i * 100);
            EXPECT_TRUE(record.GetLastUnit()->SetItemValue(500, base * 1000 + i));
            static_cast<void>(record.ApplyLoadedUnit());
        }
        TPIn_Histogram soil;
        TPIn_Histogram::AddHGUnit(soil.Layers(), 0.0, 9.0, 0, 0, 3, QString(), true);
        QString error;
        EXPECT_TRUE(::mfWritePilx(path(name), &record, settings, &soil, &error)) << qPrintable(error);
        return path(name);
    }

    TDraw_Line& line(int itemId) { return *findLine(*g().mpGraph, itemId); }
    // The pile a line shows: the thousands of its force, 0 when empty.
    int pileOf(int itemId)
    {
        const auto& points = line(itemId).mPoints;
        return points.empty() ? 0 : points.front().mValue / 1000;
    }

    // The line button of the comparison layout that shows the id.
    TKsBtn* buttonOf(int itemId)
    {
        for (TKsBtn* b : g().mpLineBtns) {
            if (b->IsVisible() && b->Tag == itemId)
                return b;
        }
        return nullptr;
    }

    // A press of 2.5 s on the button.
    static void longPress(TKsBtn* b)
    {
        std::uint32_t now = 1000;
        b->MsClock = [&now] { return now; };
        b->OnHitMouseDown(Qt::LeftButton, Qt::NoModifier, 1, 1);
        now += 2500;
        b->OnHitMouseUp(Qt::LeftButton, Qt::NoModifier, 1, 1);
    }

    // Answers the next box with a button and keeps what it offered.
    void answer(MsgButton button)
    {
        mDialogs.then([this, button](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            mBoxTexts << box->mLbl1->text();
            mRef2Offered << !box->mBtnRef2->isHidden();
            EXPECT_FALSE(box->mBtnRef1->isHidden());
            EXPECT_EQ(box->mBtnRef1->text(), QStringLiteral("REF. Line1"));
            box->Button(button)->click();
        });
    }

    // The comparison layout with the piles' buttons.
    void showComparisons()
    {
        mSetup.SelC = {600, 601, 604, 605, 606, 607, 608, 500};
        mSetup.ChkC = mSetup.SelC;
        g().mfSetGraphMode(kComparisonGraphMode);
        g().FormResize();
    }

    ScopedUserFolder mUser;
    QTemporaryDir mDir;
    ScriptedDialogs mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 0;
    std::unique_ptr<TKsWin_Graph> mGraph;
    QStringList mBoxTexts;
    QList<bool> mRef2Offered;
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

TEST_F(GraphCompare, AReloadAfterASettingsChangeKeepsTheUsersSettings)
{
    // The user's own settings, borehole log and pile.
    mSetup.PrjName = QStringLiteral("Mine");
    mSetup.XEn_CA = 777;
    mSetup.SelC = {604, 605, 500};
    mSetup.LinesC[0]->mColour = 0x123456;
    TPIn_Histogram::AddHGUnit(mSoil.Layers(), 0.0, 2.0, 0, 0, 1, QString(), true);
    g().mpPileData = std::make_unique<TPIn_Data>();
    TPIn_Data* current = g().mpPileData.get();
    const TNVOXSetup before = mSetup;

    // The settings window named two comparison files; the graph loads them.
    mSetup.CompData =
        namedPiles({writePile(QStringLiteral("a.pilx"), 2), writePile(QStringLiteral("b.pilx"), 3)});
    g().mfLoadCompareData();

    EXPECT_EQ(pileOf(604), 2);
    EXPECT_EQ(pileOf(605), 3);
    EXPECT_EQ(mSetup.CompData[1]->GetCount(), 10);
    EXPECT_EQ(mSetup.PrjName, before.PrjName);
    EXPECT_EQ(mSetup.XEn_CA, before.XEn_CA);
    EXPECT_EQ(mSetup.SelC, before.SelC);
    EXPECT_EQ(mSetup.LinesC[0]->mColour, 0x123456);
    EXPECT_EQ(mSoil.Layers().size(), 1u);
    EXPECT_EQ(g().mpPileData.get(), current);
    EXPECT_EQ(mMain.windowTitle(), QString()) << "the caption names the user's pile, not these";
    EXPECT_EQ(mDialogs.shown(), 0);
    EXPECT_FALSE(g().mpProgressBox);

    // Changed again: the new file replaces the old one's lines.
    mSetup.CompData = namedPiles({writePile(QStringLiteral("c.pilx"), 4)});
    g().mfLoadCompareData();
    EXPECT_EQ(pileOf(604), 4);
    EXPECT_EQ(mSetup.PrjName, before.PrjName);
}

TEST_F(GraphCompare, ThreeComparisonFilesWithOneFailing)
{
    const QString c1 = writePile(QStringLiteral("c1.pilx"), 1);
    const QString c2 = writePile(QStringLiteral("c2.pilx"), 2);
    const QString c3 = writePile(QStringLiteral("c3.pilx"), 3);
    mSetup.CompData = namedPiles({c1, c2, c3});
    g().mfLoadCompareData();
    ASSERT_EQ(pileOf(604), 1);
    ASSERT_EQ(pileOf(605), 2);
    ASSERT_EQ(pileOf(606), 3);

    // The second file goes, and the first pile becomes the reference: the
    // list moves up, and COMP. 1 now names the file that is gone. Its line
    // must not go on showing the first pile.
    ASSERT_TRUE(QFile::remove(c2));
    showComparisons();
    answer(MsgButton::Ref1);
    longPress(buttonOf(604));
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_EQ(pileFileNames(mSetup.BaseData), (QStringList{c1}));
    EXPECT_EQ(pileFileNames(mSetup.CompData), (QStringList{c2, c3}));
    EXPECT_EQ(pileOf(600), 1);
    EXPECT_EQ(pileOf(604), 0) << "the failed file's line is empty";
    for (int id : comparisonLineIds(0))
        EXPECT_TRUE(line(id).mPoints.empty()) << id;
    EXPECT_EQ(pileOf(605), 3);
    EXPECT_EQ(mSetup.CompData[0]->mFilePath, c2) << "the failed file keeps its place";
    EXPECT_EQ(mDialogs.shown(), 1) << "no message for a failed comparison file";
}

TEST_F(GraphCompare, ALongPressMakesAComparisonPileAReference)
{
    const QString r1 = writePile(QStringLiteral("r1.pilx"), 9);
    QStringList comps;
    for (int k = 1; k <= 4; ++k)
        comps << writePile(QStringLiteral("c%1.pilx").arg(k), k);
    mSetup.BaseData = namedPiles({r1});
    mSetup.CompData = namedPiles(comps);
    g().mfLoadCompareData();
    showComparisons();
    TKsBtn* third = buttonOf(606);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Caption(), QStringLiteral("COMP. 3"));
    ASSERT_TRUE(third->TimedToggle);

    // A short press toggles the line as usual and asks nothing.
    third->Click();
    EXPECT_FALSE(mSetup.ChkC.contains(606));

    // Cancel changes nothing.
    answer(MsgButton::Cancel);
    longPress(third);
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(
        mBoxTexts[0].contains(QStringLiteral("Do you want to extract a Comparison Data as reference line?")));
    EXPECT_TRUE(mRef2Offered[0]) << "with a reference pile both lines are offered";
    EXPECT_EQ(pileFileNames(mSetup.BaseData), (QStringList{r1}));
    EXPECT_EQ(pileFileNames(mSetup.CompData), comps);
    EXPECT_EQ(pileOf(606), 3);

    // "REF. Line2": the third pile joins R1; the others move up.
    answer(MsgButton::Ref2);
    longPress(third);
    EXPECT_EQ(pileFileNames(mSetup.BaseData), (QStringList{r1, comps[2]}));
    EXPECT_EQ(pileFileNames(mSetup.CompData), (QStringList{comps[0], comps[1], comps[3]}));
    EXPECT_EQ(pileOf(600), 9);
    EXPECT_EQ(pileOf(601), 3);
    EXPECT_EQ(pileOf(628), 0) << "elapsed-time points carry the time, not the force";
    EXPECT_FALSE(line(628).mPoints.empty());
    EXPECT_EQ(pileOf(604), 1);
    EXPECT_EQ(pileOf(605), 2);
    EXPECT_EQ(pileOf(606), 4);
    EXPECT_EQ(mSetup.BaseData[1]->GetCount(), 10) << "the records were read again";

    // Now only three comparison piles: COMP. 4 has none and asks nothing.
    g().FormResize();
    longPress(buttonOf(607));
    EXPECT_EQ(mDialogs.shown(), 2);

    // Switched off by the main window: nothing either.
    g().mfSetCompareEnabled(false);
    longPress(buttonOf(604));
    EXPECT_EQ(mDialogs.shown(), 2);

    // A reference button takes no long press.
    g().mfSetCompareEnabled(true);
    longPress(buttonOf(600));
    EXPECT_EQ(mDialogs.shown(), 2);
}

TEST_F(GraphCompare, WithoutReferencesOnlyLineOneIsOffered)
{
    mSetup.CompData =
        namedPiles({writePile(QStringLiteral("c1.pilx"), 1), writePile(QStringLiteral("c2.pilx"), 2)});
    g().mfLoadCompareData();
    showComparisons();
    answer(MsgButton::Ref1);
    longPress(buttonOf(605));
    ASSERT_EQ(mRef2Offered.size(), 1);
    EXPECT_FALSE(mRef2Offered[0]);
    EXPECT_EQ(pileFileNames(mSetup.BaseData), (QStringList{path(QStringLiteral("c2.pilx"))}));
    EXPECT_EQ(pileFileNames(mSetup.CompData), (QStringList{path(QStringLiteral("c1.pilx"))}));
    EXPECT_EQ(pileOf(600), 2);
    EXPECT_EQ(pileOf(604), 1);
}

TEST_F(GraphCompare, RendersALoadedPileWithTwoComparisonPiles)
{
    // A 30 m pile opened from its file, two earlier piles beside it (one in
    // softer, one in harder ground), at 1920 x 1080 as a site engineer sees
    // the window.
    ASSERT_TRUE(LoadFigureList(mSoil, figureListFileName(kLangEnglish)));
    auto writeGenerated = [&](const QString& name, int depthCm, int percent) {
        auto pile = generated_pile::makePile(depthCm);
        for (const auto& u : pile->mUnits) {
            for (int id : {500, 502})
                static_cast<void>(u->SetItemValue(id, u->GetItemValue(id) * percent / 100));
        }
        TNVOXSetup settings;
        settings.SetDefault(0);
        settings.PrjName = QStringLiteral("Riverside wall");
        TPIn_Histogram log;
        ASSERT_TRUE(LoadFigureList(log, figureListFileName(kLangEnglish)));
        generated_pile::addBoreholeLog(log);
        QString error;
        ASSERT_TRUE(::mfWritePilx(path(name), pile.get(), settings, &log, &error)) << qPrintable(error);
    };
    writeGenerated(QStringLiteral("P-031.pilx"), 3000, 100);
    writeGenerated(QStringLiteral("P-030.pilx"), 2900, 82);
    writeGenerated(QStringLiteral("P-029.pilx"), 3100, 118);
    g().mfOpenStartupFile(path(QStringLiteral("P-031.pilx")));
    ASSERT_TRUE(g().mpPileData);
    // The user's choices after the file brought its own settings.
    mSetup.CompData = namedPiles({path(QStringLiteral("P-030.pilx")), path(QStringLiteral("P-029.pilx"))});
    mSetup.SelC = {604, 605, 501, 503};
    mSetup.ChkC = {604, 605};
    mSetup.XEn_CA = 1000;
    mSetup.XEn_CB = 100;
    updateTickSteps(mSetup);
    g().mfLoadCompareData();
    g().mfSetStatusText(2155);
    graph_window_setup::layOut(g(), 1920, 1080);
    g().mpBtnGram->Click();
    g().mpBtnChange->Click();
    ASSERT_EQ(g().miGraphMode, kComparisonGraphMode);
    EXPECT_FALSE(line(604).mPoints.empty());
    EXPECT_FALSE(line(605).mPoints.empty());
    keep(g().grab().toImage(), "graph-window-comparison.png");

    // The pile's own lines and its legend in the item graph.
    g().mpBtnChange->Click();
    g().mpBtnTime->Click();
    g().mpBtnNotes->Click();
    keep(g().grab().toImage(), "graph-window-item-legend.png");

    // The drop menu open over a current file.
    g().mpBtnNotes->Click();
    g().mpBtnMenu->Click();
    keep(g().grab().toImage(), "graph-window-menu.png");
    EXPECT_TRUE(g().mpDropBtns[7]->IsEnabled());

    // The comparison layout in Japanese at the window's design size.
    g().mpBtnMenu->Click();
    g().mfSetLanguage(kLangJapanese);
    g().mpBtnChange->Click();
    graph_window_setup::layOut(g(), 1280, 800);
    keep(g().grab().toImage(), "graph-window-comparison-japanese.png");
}
