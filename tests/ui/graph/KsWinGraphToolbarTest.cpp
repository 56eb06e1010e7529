// The graph window's tool bar, drop menu, line panel and legend: where the
// layout puts them, what each button does, and what the drop menu offers.
#include "core/app/MsgBoxLayout.h"
#include "core/comm/CommConfig.h"
#include "core/data/PInData.h"
#include "core/files/PilxWriter.h"
#include "core/graph/DataLines.h"
#include "core/graph/GraphTexts.h"
#include "core/platform/CaptionFit.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "support/GraphWindowSetup.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/comm/PinFileDownLoad.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/FitLabel.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/widgets/KsWinMsgStatus.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace talvero;

namespace {

// Records the posted messages that reach it.
class Receiver : public QWidget {
public:
    std::vector<unsigned> ids;

protected:
    // Posted events reach this handler only when the queue is flushed, for instance by
    // QApplication::sendPostedEvents, so a test must flush before it reads ids.
    void customEvent(QEvent* event) override
    {
        if (const TMsgEvent* msg = asMsgEvent(event))
            ids.push_back(msg->Id());
    }
};

// A graph window in English on a main window of its own, with the lines the
// main window gives it, in a user folder of its own.
class GraphToolBar : public ::testing::Test {
protected:
    // The window is handed the fixture's setup, soil histogram, status lists and link mode by
    // address. Tests change mSetup and mLinkMode directly and then expect the window to act on the
    // new values. Dialogs the window opens are answered by whatever mDialogs has queued.
    GraphToolBar()
    {
        // The main window gets its size before the graph window is built on it.
        mMain.resize(1920, 1080);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        // Both graphs receive their lines before the title and language are set, so those calls
        // see the full set of lines.
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        // The initialize test expects this base title in the main window's title, as "T - ( *.pilx
        // )".
        mGraph->mfSetBaseTitle(QStringLiteral("T"));
        mGraph->mfSetLanguage(kLangEnglish);
    }

    // Shorthand for the window under test; mGraph is set in the constructor and never reset.
    TKsWin_Graph& g() { return *mGraph; }
    // Builds a path inside the temporary folder without creating any file there.
    QString path(const char* name) const { return mDir.filePath(QString::fromLatin1(name)); }

    // Writes a record of `rows` units and returns its path. Unit i is added with i*100 and i*500,
    // and item 500 gets 30+i, so the default five rows carry 30 to 34.
    QString writePile(const char* name, int rows = 5)
    {
        TNVOXSetup settings;
        settings.SetDefault(0);
        TPIn_Data record;
        record.mPilerName = QStringLiteral("PX");
        record.mPilerNumber = QStringLiteral("12");
        for (int i = 0; i < rows; ++i) {
            record.AddUnit(i * 100, i * 500);
            EXPECT_TRUE(record.GetLastUnit()->SetItemValue(500, 30 + i));
            // ApplyLoadedUnit's result is discarded; only the SetItemValue call is checked.
            static_cast<void>(record.ApplyLoadedUnit());
        }
        QString error;
        // EXPECT rather than ASSERT, so a failed write reports its error text and the path is
        // still returned; a later open of that path then fails.
        EXPECT_TRUE(::mfWritePilx(path(name), &record, settings, nullptr, &error)) << qPrintable(error);
        return path(name);
    }

    // Swaps in a fresh record before loading, then marks the window saved whether or not the load
    // succeeded. No save question comes up afterwards unless a test calls mfSetSaved(false).
    bool open(const QString& file)
    {
        g().mpPileData = std::make_unique<TPIn_Data>();
        const bool loaded = g().mfLoadFile(file, mSetup, mSoil, g().mpPileData, true);
        g().mfSetSaved(true);
        return loaded;
    }

    // Answers the next box with a button and keeps its text.
    void answer(MsgButton button)
    {
        // Queues a handler for the next dialog mDialogs sees. Successive answer calls answer
        // successive boxes, as in Yes for the question and then No for the save question.
        mDialogs.then([this, button](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            // A failed ASSERT here returns only from the lambda; the test goes on without the box
            // being answered.
            ASSERT_NE(box, nullptr);
            // Only the first label's text is kept; tests search it for the question they expect.
            mBoxTexts << box->mLbl1->text();
            box->Button(button)->click();
        });
    }

    // Members are built in declaration order and destroyed in reverse. The user folder and
    // temporary folder therefore exist before the window, and mGraph is destroyed before mMain,
    // mSetup and the other objects it was given the addresses of.
    ScopedUserFolder mUser;
    QTemporaryDir mDir;
    ScriptedDialogs mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    // The menu test uses 0 for no link, 1 for USB, 2 for relay and 3 for COM.
    int mLinkMode = 0;
    std::unique_ptr<TKsWin_Graph> mGraph;
    QStringList mBoxTexts;
};

// The panel's geometry is relative to its parent: the tool bar, the drop bar or the line panel.
QRect panelOf(const TKsBtn* b)
{
    return b->GetPanel()->geometry();
}

// Delivers a press at local point (2, 2) synchronously, with no matching release. The pressed
// button is also given as the only held button.
void press(QWidget* w, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Whether the button shows the picture of its state from the picture base.
bool showsPictures(const TKsBtn* b, const char* base)
{
    // Picks the _Push file when the button is down and the _Pull file when it is up. The result is
    // false when no picture label is shown or the file does not load.
    const QLabel* shown = b->CurrentPicture();
    const QString file = pathBeside(
        resourceFolder(), QStringLiteral("bmp/") + QLatin1String(base)
                              + (b->IsDown() ? QStringLiteral("_Push.png") : QStringLiteral("_Pull.png")));
    const QImage expected(file);
    // The expected image is converted to the shown pixmap's format so that a format difference
    // alone does not fail the comparison.
    return shown != nullptr && !expected.isNull()
           && shown->pixmap().toImage() == expected.convertToFormat(shown->pixmap().toImage().format());
}

} // namespace

TEST_F(GraphToolBar, LayoutPlacesEveryControlForTheWindowSize)
{
    // Hidden, a resize changes nothing; showing lays the window out.
    const QRect designed = g().mpnToolBar->geometry();
    g().resize(1920, 1080);
    g().FormResize();
    EXPECT_EQ(g().mpnToolBar->geometry(), designed);

    // layOut shows the window at the given size, and only then does the layout run.
    graph_window_setup::layOut(g(), 1920, 1080);
    const int bar = g().msbGraph->width();
    // The tool bar is 75 high at 1920x1080; its buttons are 67 high at y 4, leaving 4 pixels above
    // and below.
    EXPECT_EQ(g().mpnToolBar->geometry(), QRect(0, 0, 1920, 75));
    EXPECT_EQ(g().mpnGrpShow->geometry(), QRect(0, 882, 1920, 198));
    // 882 - 75 = 807: the graph fills the space between the tool bar and the line panel, less the
    // scroll bar's width on the right.
    EXPECT_EQ(g().mpnGraph->geometry(), QRect(0, 75, 1920 - bar, 807));
    EXPECT_EQ(panelOf(g().mpBtnStart), QRect(4, 4, 209, 67));
    EXPECT_EQ(panelOf(g().mpBtnChange), QRect(534, 4, 209, 67));
    EXPECT_EQ(panelOf(g().mpBtnMenu), QRect(1706, 4, 209, 67));
    // The caption label begins 41 pixels into the 209-wide panel of the Start button.
    EXPECT_EQ(g().mpBtnStart->GetCaptionLabel()->geometry(), QRect(41, 0, 167, 73));
    EXPECT_EQ(g().miCaptionHeight, 31);
    // The drop bar opens near Menu (x 1706) and reaches down to y 590.
    EXPECT_EQ(g().mpnDropBar->geometry(), QRect(1699, 2, 231, 588));
    // Drop buttons are placed relative to the drop bar; button 1 sits at y 74, below button 0.
    EXPECT_EQ(panelOf(g().mpDropBtns[1]), QRect(11, 74, 209, 67));
    EXPECT_EQ(panelOf(g().mpLineBtns[5]), QRect(387, 68, 379, 60));
    EXPECT_EQ(g().mpColorSamples[5]->geometry(), QRect(709, 83, 30, 30));
    EXPECT_EQ(panelOf(g().mpBtnNotes), QRect(1536, 68, 379, 60));
    EXPECT_EQ(panelOf(g().mpBtnLayerR), QRect(1601, 133, 60, 60));
    EXPECT_EQ(g().mlbTime->geometry(), QRect(0, 0, 1920 - bar, 198));
    // The status line stands on the line panel from the first depth axis on.
    const int depthAxis = g().mfLayoutColumns().depth1.right;
    // The status line is 45 high, ends at the line panel's top (882), and spans from the depth
    // axis to the scroll bar.
    EXPECT_EQ(g().mpnMsg->geometry(), QRect(depthAxis, 882 - 45, 1920 - depthAxis - bar, 45));
    EXPECT_EQ(g().mlbMsg->geometry(), QRect(0, 0, g().mpnMsg->width(), 45));

    // The legend, when shown, over the line panel left of Notes.
    g().mpBtnNotes->Click();
    ASSERT_TRUE(g().mpnLegend->isVisible());
    // The legend rises from 817, 65 pixels above the line panel, and its width of 1536 ends at the
    // left edge of Notes.
    EXPECT_EQ(g().mpnLegend->geometry(), QRect(0, 817, 1536, 262));
    EXPECT_EQ(g().mpnLgdCol[4]->geometry(), QRect(528, 83, 30, 30));
    EXPECT_EQ(g().mlbLgdName[4]->geometry(), QRect(579, 67, 442, 64));

    // The design size in Japanese, comparison layout: curve toggles on top.
    g().mpBtnNotes->Click();
    g().mfSetLanguage(kLangJapanese);
    g().mfSetGraphMode(kComparisonGraphMode);
    // At 861x665 the tool bar shrinks to 33 and the caption height to 14, against 75 and 31 at
    // 1920x1080.
    graph_window_setup::layOut(g(), 861, 665);
    EXPECT_EQ(g().mpnToolBar->geometry(), QRect(0, 0, 861, 33));
    EXPECT_EQ(g().mpnGrpShow->geometry(), QRect(0, 577, 861, 88));
    EXPECT_EQ(panelOf(g().mpBtnCurveTime), QRect(345, 0, 170, 26));
    EXPECT_EQ(panelOf(g().mpLineBtns[0]), QRect(1, 30, 170, 26));
    EXPECT_EQ(g().mpnDropBar->geometry(), QRect(762, 1, 102, 255));
    EXPECT_EQ(g().miCaptionHeight, 14);
    g().mpBtnNotes->Click();
    // The legend still starts above the line panel here (548 against 577), and it is 689 wide.
    EXPECT_EQ(g().mpnLegend->geometry(), QRect(0, 548, 689, 116));
    EXPECT_EQ(g().mlbLgdName[5]->geometry(), QRect(374, 58, 311, 28));
}

TEST_F(GraphToolBar, PortugueseElapsedTimeCaptionIsSmallerThanTheOthers)
{
    g().mfSetLanguage(kLangPortuguese);
    graph_window_setup::layOut(g(), 1280, 800);
    // The wait-button caption sets the reference size; the water toggle must match it, and only
    // the elapsed-time caption may be smaller.
    const int others = g().mpBtnNGrp->CaptionFont().pixelSize();
    EXPECT_LT(g().mpBtnTime->CaptionFont().pixelSize(), others);
    EXPECT_EQ(g().mpBtnWatQ->CaptionFont().pixelSize(), others);
}

TEST_F(GraphToolBar, StartAndStopAskTheMainWindow)
{
    // Stands in for the main window so that the messages posted to it can be counted.
    Receiver main;
    g().mhMainWnd = &main;
    g().mpBtnStart->Click();
    g().mpBtnStop->Click();
    // The clicks post their messages, so nothing arrives until the queue is flushed here. The ids
    // must be in click order: Start, then Stop.
    QApplication::sendPostedEvents(&main);
    EXPECT_EQ(main.ids, (std::vector<unsigned>{WM_USER + 224, WM_USER + 227}));
}

TEST_F(GraphToolBar, LayoutAndStripTogglesCloseTheLegendAndAxisTogglesGoToTheSettings)
{
    graph_window_setup::layOut(g(), 1280, 800);
    auto openLegend = [&] {
        g().mpBtnNotes->Click();
        ASSERT_TRUE(g().mpnLegend->isVisible());
    };

    openLegend();
    // The count taken before the layout toggle shows that the click itself causes a redraw.
    const int redraws = g().RedrawCount();
    g().mpBtnChange->Click();
    EXPECT_EQ(g().miGraphMode, kComparisonGraphMode);
    // In the comparison layout the axis toggles are disabled and the force curve toggle appears.
    EXPECT_FALSE(g().mpBtnTime->IsEnabled());
    EXPECT_FALSE(g().mpBtnWatQ->IsEnabled());
    EXPECT_TRUE(g().mpBtnCurveForce->IsVisible());
    EXPECT_FALSE(g().mpnLegend->isVisible());
    EXPECT_FALSE(g().mpBtnNotes->IsDown());
    EXPECT_GT(g().RedrawCount(), redraws);
    g().mpBtnChange->Click();
    EXPECT_EQ(g().miGraphMode, kItemGraphMode);
    EXPECT_TRUE(g().mpBtnTime->IsEnabled());

    // The legend is reopened before each strip toggle because the previous click closed it.
    for (TKsBtn* strip : {g().mpBtnGram, g().mpBtnNGrp}) {
        openLegend();
        strip->Click();
        EXPECT_TRUE(strip->IsDown());
        EXPECT_FALSE(g().mpnLegend->isVisible());
        EXPECT_FALSE(g().mpBtnNotes->IsDown());
    }
    // The column check shows that the redraw after the strip clicks took the pressed toggles into
    // account.
    EXPECT_NE(g().mfLayoutColumns().nValue, kUnusedColumn) << "the redraw reads the strip toggles";

    // Each axis toggle flips only its own flag in mSetup. The second time click clears
    // ShowTimeAxis and leaves ShowWaterAxis set.
    g().mpBtnTime->Click();
    EXPECT_TRUE(mSetup.ShowTimeAxis);
    g().mpBtnWatQ->Click();
    EXPECT_TRUE(mSetup.ShowWaterAxis);
    g().mpBtnTime->Click();
    EXPECT_FALSE(mSetup.ShowTimeAxis);
    EXPECT_TRUE(mSetup.ShowWaterAxis);
}

TEST_F(GraphToolBar, MenuOffersTheCommandsTheLinkAndTheRecordAllow)
{
    graph_window_setup::layOut(g(), 1280, 800);
    const QString pilx = writePile("pile.pilx");
    // One row per menu state: the link mode, the record's file, and whether Download, Save and
    // Binding are enabled.
    struct Case {
        const char* name;
        int link;
        QString file; // empty: no current record
        bool download, save, binding;
    };
    const Case cases[] = {
        {"no link, no record", 0, {}, false, false, false},
        {"USB", 1, {}, true, false, false},
        {"relay", 2, {}, true, false, false},
        {"COM", 3, {}, false, false, false},
        {"a current file", 0, pilx, false, true, true},
        {"a description file", 1, path("pile.pild"), true, true, false},
        {"a file that is gone", 0, path("gone.pilx"), false, false, false},
    };
    // Creates an empty description file, so that it exists; the QFile temporary closes it at the
    // end of the statement. "gone.pilx" is never created.
    QFile(path("pile.pild")).open(QIODevice::WriteOnly);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mLinkMode = c.link;
        // A null record means there is no current record.
        g().mpPileData.reset();
        if (!c.file.isEmpty()) {
            g().mpPileData = std::make_unique<TPIn_Data>();
            g().mpPileData->mFilePath = c.file;
        }
        // The menu is built when it opens, so each case's link and record are read here.
        g().mpBtnMenu->Click();
        ASSERT_TRUE(g().mpnDropBar->isVisible());
        EXPECT_EQ(g().mpDropBtns[6]->IsEnabled(), c.download);
        EXPECT_EQ(g().mpDropBtns[2]->IsEnabled(), c.save);
        EXPECT_EQ(g().mpDropBtns[7]->IsEnabled(), c.binding);
        // Buttons 0, 1, 3, 4 and 5 are enabled in every case, whatever the link or record.
        for (int always : {0, 1, 3, 4, 5})
            EXPECT_TRUE(g().mpDropBtns[always]->IsEnabled()) << always;
        // Menu again closes it, and so does the drop menu's own Menu.
        g().mpBtnMenu->Click();
        EXPECT_FALSE(g().mpnDropBar->isVisible());
        g().mpBtnMenu->Click();
        // Drop button 0 closes the drop bar in the same way a second click on Menu does.
        g().mpDropBtns[0]->Click();
        EXPECT_FALSE(g().mpnDropBar->isVisible());
    }
}

TEST_F(GraphToolBar, LeavingTheDropPanelClosesItButMovingOntoItsButtonsDoesNot)
{
    // With the main window at the origin, the mapping to global coordinates used below stays
    // predictable.
    mMain.move(0, 0);
    graph_window_setup::layOut(g(), 1280, 800);
    g().mpBtnMenu->Click();
    const QRect panel = g().mpnDropBar->geometry();
    // Drop button geometry is relative to the panel, so the panel's top-left is added to get the
    // point in window coordinates.
    const QPoint onButton = panel.topLeft() + panelOf(g().mpDropBtns[3]).center();
    QCursor::setPos(g().mapToGlobal(onButton));
    // Where setPos does not move the pointer, the position check cannot be made, so the test is
    // skipped.
    if (g().mapFromGlobal(QCursor::pos()) != onButton)
        GTEST_SKIP() << "this platform does not move the pointer";
    // With the pointer still over a drop button, the leave event is ignored and the bar stays
    // open.
    g().DropMenuMouseLeave();
    EXPECT_TRUE(g().mpnDropBar->isVisible());
    // Its edge counts as outside.
    QCursor::setPos(g().mapToGlobal(QPoint(panel.left(), panel.center().y())));
    // The leave handler of a drop button applies the same rule as the panel's: a pointer on the
    // panel's edge closes the bar.
    g().mpDropBtns[3]->OnMouseLeave(g().mpDropBtns[3]);
    EXPECT_FALSE(g().mpnDropBar->isVisible());
}

TEST_F(GraphToolBar, LineButtonsShowTheirLinesInTheLayoutsOwnList)
{
    graph_window_setup::layOut(g(), 1280, 800);
    // Line button i stands for entry i of SelI in the item layout and of SelC in the comparison
    // layout; ChkI and ChkC hold the lines that are drawn.
    mSetup.SelI = {500, 502, 406};
    mSetup.ChkI = {500, 502, 406};
    mSetup.SelC = {600, 604, 501};
    mSetup.ChkC = {600, 604, 501};
    g().mpPileData = std::make_unique<TPIn_Data>();
    g().mfRedraw();
    // The balloon is added after the redraw, so only the toggle can remove it.
    g().mpPileData->mBalloons[0].push_back(TBalloon{});

    // Item graph: "ChkI" changes, the balloons go, button 1 is selected.
    g().mpLineBtns[1]->Click();
    EXPECT_EQ(mSetup.ChkI, (QList<int>{500, 406}));
    EXPECT_EQ(mSetup.ChkC, (QList<int>{600, 604, 501}));
    EXPECT_TRUE(g().mpPileData->mBalloons[0].empty());
    EXPECT_EQ(g().mpBtnLayerL->Tag, 1);
    EXPECT_TRUE(showsPictures(g().mpLineBtns[1], "Selected"));
    EXPECT_TRUE(showsPictures(g().mpLineBtns[0], "Default"));
    // The caption of a line that is not drawn is greyed.
    const auto captionColour = [](const TKsBtn* b) {
        return b->GetCaptionLabel()->palette().color(QPalette::WindowText);
    };
    EXPECT_NE(captionColour(g().mpLineBtns[1]), captionColour(g().mpLineBtns[0]));
    EXPECT_EQ(captionColour(g().mpLineBtns[0]), QColor(Qt::black));
    g().mpLineBtns[1]->Click();
    // Checking a line again appends its id at the end instead of restoring its place: {500, 406,
    // 502}.
    EXPECT_EQ(mSetup.ChkI, (QList<int>{500, 406, 502}));
    EXPECT_EQ(captionColour(g().mpLineBtns[1]), QColor(Qt::black));

    // Comparison layout: only "ChkC" changes, the balloons stay.
    g().mpBtnChange->Click();
    g().mpPileData->mBalloons[1].push_back(TBalloon{});
    // Button 2 in the comparison layout is SelC[2], which is 501. ChkI and the balloons of graph 1
    // stay as they were.
    g().mpLineBtns[2]->Click();
    EXPECT_EQ(mSetup.ChkC, (QList<int>{600, 604}));
    EXPECT_EQ(mSetup.ChkI, (QList<int>{500, 406, 502}));
    EXPECT_EQ(g().mpPileData->mBalloons[1].size(), 1u);
    EXPECT_EQ(g().mpBtnLayerL->Tag, 2);

    // A selected index past the lines falls back to the last one; with no
    // lines no button is selected.
    g().mpBtnLayerL->Tag = 5;
    g().mfUpdateLegendButtons();
    EXPECT_EQ(g().mpBtnLayerL->Tag, 2);
    // With SelC empty there are no lines, so no button shows the selected picture.
    mSetup.SelC.clear();
    g().mfUpdateLegendButtons();
    for (TKsBtn* b : g().mpLineBtns)
        EXPECT_TRUE(showsPictures(b, "Default"));
}

// The text a caption label draws, fitted into where it draws it.
struct Drawn {
    CaptionFit fit;
    QRect area;
};

// designPixels: the label's own font size, which fitting never exceeds.
void expectWhole(const Drawn& d, const QString& full, int designPixels, const std::string& where)
{
    // The measurements use the fitted font, not the label's design font.
    const QFontMetrics metrics(d.fit.font);
    EXPECT_FALSE(d.fit.cut) << where;
    // Wrapping may break at spaces, so all spaces are removed before the shown lines are compared
    // with the full caption.
    EXPECT_EQ(d.fit.lines.join(QLatin1Char(' ')).remove(QLatin1Char(' ')),
              QString(full).remove(QLatin1Char(' ')))
        << where;
    // The floor is the smaller of kCaptionFloorPixels and the design size, so a label designed
    // below the floor is held only to its own size.
    EXPECT_GE(QFontInfo(d.fit.font).pixelSize(), std::min(kCaptionFloorPixels, designPixels)) << where;
    // Height is checked on the centred bounding rectangle of the whole shown text; width is
    // checked line by line below.
    const QRect drawn = metrics.boundingRect(d.area, Qt::AlignCenter, d.fit.shownText());
    EXPECT_LE(drawn.height(), d.area.height()) << where;
    for (const QString& line : d.fit.lines)
        EXPECT_LE(metrics.horizontalAdvance(line), d.area.width())
            << where << " \"" << line.toStdString() << "\"";
}

// Every caption of the tool bar, the line panel and the legend shows whole,
// no smaller than the floor, and no two line buttons show the same text, in
// every language on the two common screens.
TEST_F(GraphToolBar, CaptionsShowWholeAndTellTheLinesApart)
{
    // Font substitutions are registered first so that every language's captions are measured with
    // fonts that can draw them.
    registerFontSubstitutions();
    for (const int language : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            for (const int mode : {kItemGraphMode, kComparisonGraphMode}) {
                g().mfSetLanguage(language);
                g().mfSetGraphMode(mode);
                graph_window_setup::layOut(g(), size.width(), size.height());
                // Notes is set down before its handler runs, so the handler opens the legend.
                g().mpBtnNotes->SetDown(true);
                g().mfNotesClick(g().mpBtnNotes);
                // The redraw fills the legend names that are checked below.
                g().mfRedraw();
                const auto where = [&](const QString& caption) {
                    return QStringLiteral("language %1 size %2x%3 mode %4 \"%5\"")
                        .arg(language)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(mode)
                        .arg(caption)
                        .toStdString();
                };
                std::vector<TKsBtn*> buttons = {g().mpBtnStart, g().mpBtnStop, g().mpBtnChange,
                                                g().mpBtnGram,  g().mpBtnNGrp, g().mpBtnTime,
                                                g().mpBtnWatQ,  g().mpBtnMenu, g().mpBtnNotes};
                // The curve toggles are checked only in the comparison layout.
                if (mode == kComparisonGraphMode) {
                    for (TKsBtn* b : {g().mpBtnCurveForce, g().mpBtnCurveTorque, g().mpBtnCurveTime})
                        buttons.push_back(b);
                }
                QStringList shownLines;
                // Only visible line buttons are checked; a shown text repeated among them fails,
                // naming where it happened.
                for (TKsBtn* b : g().mpLineBtns) {
                    if (!b->IsVisible())
                        continue;
                    buttons.push_back(b);
                    const QString shown = b->ShownCaption().shownText();
                    EXPECT_FALSE(shownLines.contains(shown)) << where(shown);
                    shownLines << shown;
                }
                // At least two lines must be visible for the distinctness check to mean anything.
                EXPECT_GE(shownLines.size(), 2);
                for (TKsBtn* b : buttons) {
                    // Every caption label checked here is treated as a FitLabel so that its fit
                    // area can be read.
                    const auto* label = static_cast<const FitLabel*>(b->GetCaptionLabel());
                    expectWhole({b->ShownCaption(), label->fitArea()}, b->Caption(),
                                QFontInfo(label->font()).pixelSize(), where(b->Caption()));
                }
                for (const FitLabel* label : g().mlbLgdName) {
                    if (label->isVisible())
                        expectWhole({label->shownText(), label->fitArea()}, label->text(),
                                    QFontInfo(label->font()).pixelSize(), where(label->text()));
                }
                // Notes is down at this point, so this click closes the legend before the next
                // combination starts.
                g().mpBtnNotes->Click();
            }
        }
    }
}

TEST_F(GraphToolBar, AColourSampleTogglesItsButtonOnALeftPressOnly)
{
    graph_window_setup::layOut(g(), 1280, 800);
    mSetup.SelI = {500, 502};
    mSetup.ChkI = {500, 502};
    g().mfRedraw();
    press(g().mpColorSamples[1], Qt::RightButton);
    EXPECT_EQ(mSetup.ChkI, (QList<int>{500, 502}));
    press(g().mpColorSamples[1], Qt::LeftButton);
    EXPECT_EQ(mSetup.ChkI, (QList<int>{500}));
    EXPECT_FALSE(g().mpLineBtns[1]->IsDown());
}

TEST_F(GraphToolBar, TheLegendFollowsNotesAndClosesOnAPressElsewhere)
{
    graph_window_setup::layOut(g(), 1280, 800);
    // Three lines are in use, so legend entries 0 to 2 show and entry 3 stays hidden.
    mSetup.SelI = {500, 502, 406};
    g().mfRedraw();
    g().mpBtnNotes->Click();
    ASSERT_TRUE(g().mpnLegend->isVisible());
    // The legend builder shows the entries of the lines in use.
    g().mfRedraw();
    EXPECT_TRUE(g().mlbLgdName[2]->isVisible());
    EXPECT_FALSE(g().mlbLgdName[3]->isVisible());
    // Entry 1 carries the catalogue caption of item 502, which is SelI[1].
    EXPECT_EQ(g().mlbLgdName[1]->text(), catalogueText(kLangEnglish, TNVOXSetup::ItemCaptionId(502)));

    // A press on the legend keeps it; on the image, a panel or the window closes it.
    press(g().mpnLegend, Qt::LeftButton);
    EXPECT_TRUE(g().mpnLegend->isVisible());
    // Each target below is pressed with the legend open, and each press must close it and raise
    // Notes.
    const std::vector<QWidget*> elsewhere = {g().mimGraph,   g().mpnToolBar, g().mlbTime,
                                             g().mpnGrpShow, g().mpnMsg,     &g()};
    for (QWidget* w : elsewhere) {
        // The previous press closed the legend, so Notes reopens it first.
        if (!g().mpnLegend->isVisible())
            g().mpBtnNotes->Click();
        press(w, Qt::LeftButton);
        EXPECT_FALSE(g().mpnLegend->isVisible()) << w->metaObject()->className();
        EXPECT_FALSE(g().mpBtnNotes->IsDown());
    }

    // Losing the focus closes it as well.
    g().mpBtnNotes->Click();
    // The focus-loss handler closes the legend and raises Notes.
    g().mpnLegendExit();
    EXPECT_FALSE(g().mpnLegend->isVisible());
    EXPECT_FALSE(g().mpBtnNotes->IsDown());
    // Hiding an already hidden legend leaves Notes up.
    g().mfLegendHide();
    EXPECT_FALSE(g().mpBtnNotes->IsDown()) << "a closed legend stays closed";
}

TEST_F(GraphToolBar, CurveTogglesLayTheWindowOutAgain)
{
    graph_window_setup::layOut(g(), 1280, 800);
    // The curve toggles exist only in the comparison layout.
    g().mpBtnChange->Click();
    const int redraws = g().RedrawCount();
    // The torque toggle is down in this layout, so one click raises it. Without the torque curve,
    // no torque unit caption is given.
    g().mpBtnCurveTorque->Click();
    EXPECT_FALSE(g().mpBtnCurveTorque->IsDown());
    EXPECT_GT(g().RedrawCount(), redraws);
    EXPECT_EQ(g().mfTorqueUnitCaption(), QString()) << "without the torque curve no torque unit";
}

TEST_F(GraphToolBar, TheStatusPopupStaysInsideTheMainWindow)
{
    mMain.move(100, 100);
    graph_window_setup::layOut(g(), 1280, 800);
    // The main window's client area in screen coordinates; the popup's position is compared
    // against it.
    const QRect client(mMain.mapToGlobal(QPoint(0, 0)), mMain.size());
    g().mpPopup = std::make_unique<TKsWin_MsgSta>(&g());
    const QSize size = g().mpPopup->size();
    struct Case {
        QPoint at;
        QPoint expected;
    };
    // A popup 40 above the top comes down to 8 below it, and one 30 left of the edge moves onto
    // the edge. Against the right and bottom edges it stops 5 pixels inside; a popup already
    // inside does not move.
    const Case cases[] = {
        {client.topLeft() + QPoint(50, -40), client.topLeft() + QPoint(50, 8)},
        {client.topLeft() + QPoint(-30, 60), client.topLeft() + QPoint(0, 60)},
        {client.topRight() + QPoint(-10, 60), QPoint(client.right() - size.width() - 5, client.top() + 60)},
        {client.bottomLeft() + QPoint(40, -10),
         QPoint(client.left() + 40, client.bottom() - size.height() - 5)},
        {client.topLeft() + QPoint(200, 200), client.topLeft() + QPoint(200, 200)},
    };
    for (const Case& c : cases) {
        g().mpPopup->move(c.at);
        // FormResize is the call that brings the popup back inside the client area.
        g().FormResize();
        EXPECT_EQ(g().mpPopup->pos(), c.expected) << c.at.x() << "," << c.at.y();
    }
}

// The popup of an acquisition that starts stands below the tool bar, so
// that Water Flow and Menu stay within reach while it shows.
TEST_F(GraphToolBar, TheReceivingPopupCoversNoButton)
{
    registerFontSubstitutions();
    for (const int language : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            g().mfSetLanguage(language);
            graph_window_setup::layOut(g(), size.width(), size.height());
            // As the first live frame makes it.
            g().mpPopup = std::make_unique<TKsWin_MsgSta>(&g());
            g().mpPopup->mfSetLanguage(language);
            g().mpPopup->mfPlaceTopRight(g().mfPopupArea());
            g().mfShowStatusPopup(g().mpPopup.get(), catalogueText(language, 2064));
            const QRect popup = g().mpPopup->geometry();
            for (const TKsBtn* b : {g().mpBtnStart, g().mpBtnStop, g().mpBtnChange, g().mpBtnGram,
                                    g().mpBtnNGrp, g().mpBtnTime, g().mpBtnWatQ, g().mpBtnMenu}) {
                // Button rectangles are mapped to screen coordinates because the popup's geometry
                // is compared in screen coordinates, as in the previous test's case table.
                const QRect button(b->GetPanel()->mapToGlobal(QPoint(0, 0)), b->GetPanel()->size());
                EXPECT_FALSE(popup.intersects(button))
                    << language << " " << size.width() << " " << b->Caption().toStdString();
            }
            const QRect graph(g().mpnGraph->mapToGlobal(QPoint(0, 0)), g().mpnGraph->size());
            // The popup must also lie wholly within the graph panel.
            EXPECT_TRUE(graph.contains(popup)) << language << " " << size.width();
            g().mpPopup->hide();
        }
    }
}

TEST_F(GraphToolBar, InitializeAnsweredNoOrCancelledChangesNothing)
{
    graph_window_setup::layOut(g(), 1280, 800);
    ASSERT_TRUE(open(writePile("pile.pilx")));
    mSetup.PrjName = QStringLiteral("Site");
    // A soil layer is added so that clearing the soil can be observed.
    TPIn_Histogram::AddHGUnit(mSoil.Layers(), 0.0, 2.0, 0, 0, 1, QString(), true);
    // Kept to show that a cancelled initialize keeps the very same record object.
    TPIn_Data* record = g().mpPileData.get();

    answer(MsgButton::No);
    g().mpDropBtns[4]->Click();
    ASSERT_EQ(mBoxTexts.size(), 1);
    // The first box is the initialize question; answering No ends the command.
    EXPECT_TRUE(mBoxTexts[0].contains(QStringLiteral("Do you want to initialize the press-in data?")));
    // Marked unsaved so that a Yes to initialize is followed by the save question.
    g().mfSetSaved(false);
    answer(MsgButton::Yes);    // initialize
    answer(MsgButton::Cancel); // the save question
    g().mpDropBtns[4]->Click();
    // Cancel at the save question keeps the record, the project name and the soil layer.
    EXPECT_EQ(g().mpPileData.get(), record);
    EXPECT_EQ(mSetup.PrjName, QStringLiteral("Site"));
    EXPECT_EQ(mSoil.Layers().size(), 1u);

    // Yes and No to saving: everything of the pile goes.
    g().mvPPTValues = {1.0, 2.0};
    mSetup.Survey = QStringLiteral("Survey");
    answer(MsgButton::Yes);
    answer(MsgButton::No);
    g().mpDropBtns[4]->Click();
    // Yes to initialize and No to saving: the record is dropped and the setup, soil and PPT values
    // are cleared.
    EXPECT_FALSE(g().mpPileData);
    EXPECT_TRUE(mSetup.PrjName.isEmpty());
    EXPECT_TRUE(mSetup.Survey.isEmpty()) << "the PPT parameters are reset too";
    EXPECT_TRUE(mSoil.Layers().empty());
    EXPECT_TRUE(g().mvPPTValues.empty());
    // The title falls back to the base title with an empty file pattern.
    EXPECT_EQ(mMain.windowTitle(), QStringLiteral("T - ( *.pilx )"));
    EXPECT_EQ(g().mlbTime->text(), QStringLiteral("00:00:00"));
    // After initializing, the window counts as saved.
    EXPECT_TRUE(g().mbSaved);
    for (const auto& line : g().mpGraph->mLines) {
        // Only lines with ids below 600 are checked for empty points.
        if (line->ItemId() < 600) {
            EXPECT_TRUE(line->mPoints.empty()) << line->ItemId();
        }
    }
    EXPECT_FALSE(g().mpnDropBar->isVisible());
}

TEST_F(GraphToolBar, BindingAppendsTheChosenFileToTheCurrentRecord)
{
    graph_window_setup::layOut(g(), 1280, 800);
    const QString second = writePile("second.pilx", 3);

    // Without a record nothing is bound.
    mDialogs.thenFile(second);
    g().mpDropBtns[7]->Click();
    // With no current record, nothing is bound and the record stays null.
    EXPECT_FALSE(g().mpPileData);

    ASSERT_TRUE(open(writePile("first.pilx")));
    // Cancelled at the save question: no file is asked for.
    g().mfSetSaved(false);
    answer(MsgButton::Cancel);
    g().mpDropBtns[7]->Click();
    // The cancelled save question leads to no file dialog.
    EXPECT_EQ(mDialogs.fileDialogs.size(), 1u);
    g().mfSetSaved(true);

    mDialogs.thenFile(path("gone.pilx"));
    g().mpDropBtns[7]->Click();
    // A chosen file that does not exist leaves the five units unchanged.
    EXPECT_EQ(g().mpPileData->GetCount(), 5);

    mDialogs.thenFile(second);
    g().mpDropBtns[7]->Click();
    // 5 + 3 = 8 units once the second pile is bound.
    EXPECT_EQ(g().mpPileData->GetCount(), 8);
    // The second pile goes on where the first ended.
    EXPECT_EQ(g().mpPileData->mUnits[5]->mTime, 400);
    // The file dialog's filter comes from catalogue entry 2209 in the window's language.
    EXPECT_EQ(mDialogs.fileDialogs.back().filter, catalogueText(kLangEnglish, 2209));
    EXPECT_FALSE(g().mpnDropBar->isVisible());
}

TEST_F(GraphToolBar, DownloadOpensTheDialogWithTheSettingsReadAgain)
{
    // Written to the comm file so the download path reads it again. The first field comes back as
    // the USB timeout 250, and the third to sixth fields come back as the relay address 10.0.0.7.
    const CommFileTexts texts = {QStringLiteral("250"),  QStringLiteral("3"),    QStringLiteral("10"),
                                 QStringLiteral("0"),    QStringLiteral("0"),    QStringLiteral("7"),
                                 QStringLiteral("9000"), QStringLiteral("4096"), QStringLiteral("120"),
                                 QStringLiteral("60"),   QStringLiteral("10"),   QStringLiteral("5"),
                                 QStringLiteral("127"),  QStringLiteral("0"),    QStringLiteral("0"),
                                 QStringLiteral("1"),    QStringLiteral("3306"), QStringLiteral("DB")};
    ASSERT_TRUE(writeCommFile(commConfigPath(), texts));
    // Relay link; the dialog should open with speed index 1.
    mLinkMode = 2;
    graph_window_setup::layOut(g(), 1280, 800);
    // The download dialog is shown modally; the thread's download messages
    // that reach the window meanwhile are passed on to it.
    mDialogs.then([this](QDialog& d) {
        auto* dialog = qobject_cast<TfrmPinFileDownLoad*>(&d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(g().mpDownload, &d);
        EXPECT_EQ(dialog->SpeedIndex(), 1) << "middle speed on the relay link";
        EXPECT_EQ(commFieldText(g().mrCommConfig.mUsbTimeOut), QStringLiteral("250"));
        // The message is posted, not sent, so it is handled only during processEvents; two rounds
        // are run before the dialog's status text is checked.
        ASSERT_TRUE(PostMessage(&g(), WM_MC_DISCONNECTED, 0, 0));
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(dialog->mPnlStat->text(), catalogueText(kLangEnglish, 247));
    });
    g().mpBtnMenu->Click();
    g().mpDropBtns[6]->Click();
    // Exactly one dialog was shown, with this title.
    EXPECT_EQ(mDialogs.titles, QStringList{QStringLiteral("Download the press-in data")});
    // The pointer to the dialog is cleared once the dialog closes.
    EXPECT_EQ(g().mpDownload, nullptr);
    EXPECT_EQ(commFieldText(g().mrCommConfig.mRelayIp), QStringLiteral("10.0.0.7"));
    EXPECT_FALSE(g().mpnDropBar->isVisible());
}
