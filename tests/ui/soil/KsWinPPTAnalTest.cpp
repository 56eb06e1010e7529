// The estimated-ground-condition window beside a real graph window: display
// modes and texts, the drawing of a pile the graph window's estimation pass
// filled, the result file saved from the drop menu, the legend, Print.
#include "ui/soil/KsWinPPTAnal.h"

#include "core/app/MsgBoxLayout.h"
#include "core/graph/DataLines.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/ppt/PptPasses.h"
#include "core/soil/FigureList.h"
#include "core/soil/PInHistogram.h"
#include "support/EstimationPile.h"
#include "support/FailingSaveCalls.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

using namespace talvero;

namespace {

// Builds a left-button event at the widget's centre, with local and matching global positions, and
// delivers it synchronously with sendEvent, so the widget's handler has run by the time this
// returns.
void sendMouse(QWidget* w, QEvent::Type type)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Sends only the press, with no release; a handler that acts on the key press, such as Return in a
// line edit, sees it at once.
void sendKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Each test gets a fresh graph window and estimation window wired to the same setup, soil
// histogram and dialogs. The windows sit in unique_ptrs declared after the objects passed to them,
// so they are destroyed first and never outlive mMain, mSetup, mSoil or the status lists.
class PptWindow : public ::testing::Test {
protected:
    PptWindow()
    {
        mMain.resize(1400, 900);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        // The colour classes that the legend and drawing tests look up by id come from this list;
        // a failed load is reported, but the fixture still builds.
        EXPECT_TRUE(LoadFigureList(mSoil, figureListFileName(kLangEnglish)));
        // Lines are added to both graphs before the estimation window is made over the PPT graph,
        // and before loadPile builds them.
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        mWindow = std::make_unique<TKsWin_PPTAnalyze>(&mMain, mGraph->mpPPTGraph.get(), &mSoil, &mSetup,
                                                      mGraph.get(), mDialogs);
        // Only the graph window's data and graphs are used, so it stays hidden.
        mGraph->hide();
    }

    void open(int languageBase = kLangEnglish)
    {
        mMain.show();
        mWindow->mfSetLanguage(languageBase);
        // Tests start from this 1400 x 900 geometry; texts checked afterwards follow the language
        // set just before, English by default.
        mWindow->setGeometry(0, 0, 1400, 900);
        mWindow->show();
    }

    // A 40 m pile in the graph window, with the estimation pass the graph
    // window runs when it opens a file.
    void loadPile()
    {
        // 4000 is the 40 m length, in the same units as DepthEnd, which the drawing test expects
        // to be 4000; YEn_PA is set to match, so the axis ends at the pile's foot.
        estimation_pile::setTubularPile(mSetup, 4000);
        mSetup.YEn_PA = 4000;
        mGraph->mpPileData = estimation_pile::makePile(4000);
        // Only lines whose id is below 600 are built from the pile here; the pass below reads the
        // graphs and fills the PPT graph and mvPPTValues, which the estimation window draws.
        for (const auto& line : mGraph->mpGraph->mLines) {
            if (line->ItemId() < 600)
                line->Build(*mGraph->mpPileData);
        }
        runFullPptPass(PptPassCause::FileOpened, *mGraph->mpPileData, mSetup, mSoil, *mGraph->mpGraph,
                       *mGraph->mpPPTGraph, mGraph->mvPPTValues);
    }

    // Pixel checks read this bitmap, so they see only what the last draw painted.
    const QImage& image() const { return mWindow->mimAnal->bitmap(); }

    // Counts matching pixels inside a graph rectangle shrunk by 3 pixels on each side, so frame
    // lines on its border are not counted; for left 10 and right 110, x runs from 13 to 106, which
    // is 94 columns.
    int countIn(PptRect which, const std::function<bool(QRgb)>& match) const
    {
        const EdgeRect r = mWindow->mfGraphRects()[which];
        int n = 0;
        for (int y = r.top + 3; y < r.bottom - 3; ++y)
            for (int x = r.left + 3; x < r.right - 3; ++x)
                n += match(image().pixel(x, y)) ? 1 : 0;
        return n;
    }

    // An exact RGB match, so blended edge pixels of another shade are not counted.
    int colourIn(PptRect which, std::int32_t colour) const
    {
        const QRgb rgb = colourOf(colour).rgb();
        return countIn(which, [rgb](QRgb p) { return p == rgb; });
    }

    // Legend entry i corresponds to the colour class with id 1010 + i, as the legend tests use
    // them.
    int classIndex(int id) const { return mSoil.FindFigure(id, TPIn_Figure::PptColourClass); }
    // Returns a reference into mSoil.figures, so a test that edits it changes the class the window
    // reads.
    TPIn_Figure& cls(int id) { return mSoil.figures[static_cast<std::size_t>(classIndex(id))]; }

    // A legend square shows its class colour as the Window colour of its palette.
    std::int32_t squareColour(int i) const
    {
        return colourValue(
            mWindow->mpnLgdCol[static_cast<std::size_t>(i)]->palette().color(QPalette::Window));
    }

    // A file that cannot be opened reads as an empty array, so a missing file compares unequal to
    // any non-empty content written earlier.
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The tests build their save paths under this folder.
    ScopedUserFolder mUser;
    // Answers queued with thenFile, thenColour and then are used in the order the dialogs are
    // asked for.
    ScriptedDialogs mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 0;
    std::unique_ptr<TKsWin_Graph> mGraph;
    std::unique_ptr<TKsWin_PPTAnalyze> mWindow;
};

} // namespace

TEST_F(PptWindow, DisplayModesCycleWithTheirTitlesButtonsAndLegend)
{
    open();
    EXPECT_EQ(mWindow->mpnBigLabel->text(), QStringLiteral(" Estimated Ground Condition (Standard)"));
    EXPECT_TRUE(mWindow->mbtValueGraph->IsVisible());
    EXPECT_TRUE(mWindow->mpnLegend->isVisible());
    const struct {
        const char* title;
        const char* column2;
        const char* column4;
        bool standard;
    } steps[] = {
        {" Estimated Ground Condition (Brisant)", "Torque", "Estimated N Value", false},
        {" Estimated Ground Condition (Vantor)", "Torque", "Estimated N Value", false},
        {" Estimated Ground Condition (Standard)", "Press-in Time", "Estimated N Value", true},
    };
    int mode = 0;
    for (const auto& step : steps) {
        mWindow->mbtSwitchDisplay->Click();
        // Clicks step the mode from 0 Standard to 1 Brisant, to 2 Vantor and back to 0, since (2 +
        // 1) % 3 is 0. The window keeps its mode equal to the setup's PptMode, and only Standard
        // shows the value button and the legend.
        mode = (mode + 1) % 3;
        EXPECT_EQ(mWindow->DisplayMode, mode);
        EXPECT_EQ(mSetup.PptMode, mode);
        EXPECT_EQ(mWindow->mpnBigLabel->text(), QString::fromUtf8(step.title));
        EXPECT_EQ(mWindow->ColumnTitles[0], QStringLiteral("Press-in Force"));
        EXPECT_EQ(mWindow->ColumnTitles[1], QString::fromUtf8(step.column2));
        EXPECT_EQ(mWindow->ColumnTitles[3], QString::fromUtf8(step.column4));
        EXPECT_EQ(mWindow->mbtValueGraph->IsVisible(), step.standard);
        EXPECT_EQ(mWindow->mpnLegend->isVisible(), step.standard);
    }

    // The value button names what it switches to and keeps the choice
    // through a language change.
    mWindow->mbtValueGraph->Click();
    // After the click the setup shows qc, while the button's caption names the N value it would
    // switch back to.
    EXPECT_EQ(mSetup.PptDisplaySwitch, kPptShowQc);
    EXPECT_EQ(mWindow->mbtValueGraph->Caption(), QStringLiteral("Estimated N Value"));
    EXPECT_EQ(mWindow->ColumnTitles[3], QStringLiteral("Estimated qc Value"));
    // The expected texts are fetched from the catalogue by the same ids, so the check follows the
    // catalogue rather than fixed strings.
    mWindow->mfSetLanguage(kLangJapanese);
    EXPECT_EQ(mWindow->mbtValueGraph->Caption(), catalogueText(kLangJapanese, 6015));
    EXPECT_EQ(mWindow->ColumnTitles[3], catalogueText(kLangJapanese, 6023));
}

TEST_F(PptWindow, TheTitleEndsBeforeTheHeaderButtons)
{
    open();
    for (int width : {1400, 900, 700}) {
        mWindow->resize(width, 900);
        const QFontMetrics fm(mWindow->mpnBigLabel->font());
        // The title must fit within 95 percent of the distance to the value button's left edge;
        // with the button at 800 that is 760 pixels. std::max keeps the bound at least 1 if the
        // button reaches the left edge.
        const int room = static_cast<int>(0.95 * mWindow->Places().valueGraph.button.left());
        EXPECT_LE(fm.horizontalAdvance(mWindow->mpnBigLabel->text()), std::max(room, 1)) << width;
    }
}

TEST_F(PptWindow, DrawsThePileInEachModeAndRedrawsOnceForManyRequests)
{
    loadPile();
    open();
    mWindow->mfDraw();
    // Column 4 is drawn in blue in every mode, while column 3 is painted in the class colours only
    // in Standard, as the check after the switch shows.
    EXPECT_GT(colourIn(kColumn4, 0x0000FF), 100);
    std::set<QRgb> classes;
    for (const TPIn_Figure& f : mSoil.figures)
        if (f.kind == TPIn_Figure::PptColourClass)
            classes.insert(colourOf(f.colour).rgb());
    EXPECT_GT(countIn(kColumn3, [&](QRgb p) { return classes.count(p) != 0; }), 1000);
    // The depth window covers the 40 m axis and the steps were written.
    EXPECT_EQ(mWindow->DepthStart, 0);
    EXPECT_EQ(mWindow->DepthEnd, 4000);
    EXPECT_EQ(mSetup.XSc_Sp, 10);

    mWindow->mbtSwitchDisplay->Click();
    EXPECT_EQ(countIn(kColumn3, [&](QRgb p) { return classes.count(p) != 0; }), 0);
    EXPECT_GT(colourIn(kColumn4, 0x0000FF), 100);

    // Five requests made before events run collapse into one draw; events are processed twice so
    // that a second draw queued from the first pass would still show up in the count.
    const int before = mWindow->DrawCount();
    for (int i = 0; i < 5; ++i)
        mWindow->mfScheduleDraw();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(mWindow->DrawCount(), before + 1);
}

TEST_F(PptWindow, ScrollingKeepsTheUsersWindowAndLiveCallsFollowTheData)
{
    loadPile();
    mSetup.YSt_PA = 0;
    mSetup.YEn_PA = 2000;
    mSetup.AutoRng_PA = false;
    mSetup.AutoScr_PA = false;
    open();
    ASSERT_TRUE(mWindow->msbAnal->isEnabled());
    // With automatic range and scroll off, the window keeps the user's span of 2000: a scroll to
    // 1200 shows 1200 to 3200.
    mWindow->msbAnal->setValue(1200);
    EXPECT_EQ(mWindow->DepthStart, 1200);
    EXPECT_EQ(mWindow->DepthEnd, 3200);
    // A resize redraws at the user's place.
    mWindow->resize(1300, 900);
    EXPECT_EQ(mWindow->DepthStart, 1200);
    // From outside a redraw the window goes back to the axis start, or
    // follows the deepest data when asked to.
    mWindow->mfSetScrollRange();
    EXPECT_EQ(mWindow->DepthStart, 0);
    mSetup.AutoScr_PA = true;
    mWindow->mfSetScrollRange();
    // With AutoScr_PA on, the window ends 100 below the upper extent of the first PPT line.
    EXPECT_EQ(mWindow->DepthEnd, mGraph->mpPPTGraph->mLines.front()->mUpperExtent + 100);
}

TEST_F(PptWindow, SaveAsWritesTheResultFileAndSaveFollowsIt)
{
    loadPile();
    open();
    mWindow->mbtMenu->Click();
    EXPECT_TRUE(mWindow->mpnDropBar->isVisible());
    EXPECT_FALSE(mWindow->mbtDropSave->IsEnabled()); // nothing saved yet

    const QString path = QDir(mUser.path()).filePath(QStringLiteral("estimate.csv"));
    // The file dialog's answer is queued before the click that asks for it.
    mDialogs.thenFile(path);
    mWindow->mbtDropSaveAs->Click();
    EXPECT_FALSE(mWindow->mpnDropBar->isVisible());
    EXPECT_EQ(mWindow->CsvPath, path);
    const QByteArray written = contents(path);
    EXPECT_FALSE(written.isEmpty());

    mWindow->mbtMenu->Click();
    EXPECT_TRUE(mWindow->mbtDropSave->IsEnabled());
    // The file is removed first, so the comparison shows that Save rewrote it at CsvPath with no
    // dialog answer queued.
    QFile::remove(path);
    mWindow->mbtDropSave->Click();
    EXPECT_EQ(contents(path), written);

    // A cancelled Save as keeps the name.
    mDialogs.thenFile(QString());
    mWindow->mbtDropSaveAs->Click();
    EXPECT_EQ(mWindow->CsvPath, path);
    // Without a pile Save is off.
    mGraph->mpPileData.reset();
    mWindow->mbtMenu->Click();
    mWindow->mbtMenu->Click();
    EXPECT_FALSE(mWindow->mbtDropSave->IsEnabled());
}

TEST_F(PptWindow, ASaveThatFailsSaysWhyAndKeepsTheOldFile)
{
    loadPile();
    open();
    const QString path = QDir(mUser.path()).filePath(QStringLiteral("estimate.csv"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    QString shown;
    bool alertShown = false;
    mDialogs.thenFile(path);
    // The message box is answered by reading its text and whether its Close button is visible,
    // then closing it.
    mDialogs.then([&](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        shown = box->mLbl1->text();
        alertShown = box->Button(MsgButton::Close)->isVisibleTo(box);
        box->Button(MsgButton::Close)->click();
    });
    {
        // While this object lives, the save's write step fails with ENOSPC; it goes out of scope
        // before the old file is read back.
        const FailingSaveCalls failing(FailingSaveCalls::Step::Write, ENOSPC);
        mWindow->mbtDropSaveAs->Click();
    }
    EXPECT_EQ(mDialogs.shown(), 1);
    // The message starts with catalogue text 60 and carries the system's text for the error code.
    EXPECT_TRUE(shown.startsWith(catalogueText(kLangEnglish, 60))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << shown.toStdString();
    EXPECT_TRUE(alertShown);
    EXPECT_EQ(contents(path), QByteArray("old\r\n"));
}

TEST_F(PptWindow, LegendRecolourChangesTheBandsAndRefusesAColourInUse)
{
    loadPile();
    open();
    for (int i = 0; i < 6; ++i) {
        // Squares and names follow classes 1010 to 1015 in order.
        EXPECT_EQ(squareColour(i), cls(1010 + i).colour) << i;
        EXPECT_EQ(mWindow->mlbLgdName[static_cast<std::size_t>(i)]->text(), cls(1010 + i).name) << i;
    }
    // The class that paints most of the column takes a new colour.
    int busiest = 0;
    // most starts at -1 and the comparison is strict, so ties keep the lower index, and index 0
    // wins when no class paints anything, which the assert below rejects.
    int most = -1;
    for (int i = 0; i < 6; ++i) {
        const int n = colourIn(kColumn3, cls(1010 + i).colour);
        if (n > most) {
            most = n;
            busiest = i;
        }
    }
    ASSERT_GT(most, 0);
    const std::int32_t old = cls(1010 + busiest).colour;
    mDialogs.thenColour(QColor(0, 200, 0));
    // This recolour goes through the real event path; the later ones call the handler directly.
    sendMouse(mWindow->mpnLgdCol[static_cast<std::size_t>(busiest)], QEvent::MouseButtonDblClick);
    // QColor(0, 200, 0) is stored as 0x00C800, and the column is redrawn at once, so every pixel
    // of the old colour now shows the new one and the count is unchanged.
    EXPECT_EQ(cls(1010 + busiest).colour, 0x00C800);
    EXPECT_EQ(squareColour(busiest), 0x00C800);
    EXPECT_EQ(colourIn(kColumn3, old), 0);
    EXPECT_EQ(colourIn(kColumn3, 0x00C800), most);

    // Another square's colour is refused; the square's own is accepted.
    const int other = (busiest + 2) % 6;
    QString shown;
    mDialogs.thenColour(colourOf(0x00C800));
    mDialogs.then([&](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        shown = box->mLbl1->text();
        box->Button(MsgButton::Close)->click();
    });
    const std::int32_t otherColour = cls(1010 + other).colour;
    // 0x00C800 now belongs to the busiest class, so the window shows the message and keeps this
    // class's colour.
    mWindow->mpnLgdColDblClick(mWindow->mpnLgdCol[static_cast<std::size_t>(other)]);
    EXPECT_TRUE(shown.startsWith(catalogueText(kLangEnglish, 2527))) << shown.toStdString();
    EXPECT_EQ(cls(1010 + other).colour, otherColour);
    mDialogs.thenColour(colourOf(otherColour));
    // Choosing the square's own colour raises no message and leaves the colour as it was.
    mWindow->mpnLgdColDblClick(mWindow->mpnLgdCol[static_cast<std::size_t>(other)]);
    EXPECT_EQ(cls(1010 + other).colour, otherColour);
    // A cancelled dialog changes nothing.
    mDialogs.thenColour(std::nullopt);
    mWindow->mpnLgdColDblClick(mWindow->mpnLgdCol[static_cast<std::size_t>(other)]);
    EXPECT_EQ(cls(1010 + other).colour, otherColour);
}

TEST_F(PptWindow, LegendNamesAreEditedInPlaceAndKeptInTheClasses)
{
    open();
    QLabel* label1 = mWindow->mlbLgdName[1];
    QLineEdit* edit1 = mWindow->medLgdName[1];
    // A press on a name hides the label and shows its edit box in its place.
    sendMouse(label1, QEvent::MouseButtonPress);
    EXPECT_TRUE(edit1->isVisible());
    EXPECT_FALSE(label1->isVisible());
    edit1->setText(QStringLiteral("Loose sand"));
    // Clicking another name stores the open one and opens that one.
    mWindow->mlbLgdNameClick(mWindow->mlbLgdName[3]);
    EXPECT_FALSE(edit1->isVisible());
    EXPECT_EQ(label1->text(), QStringLiteral("Loose sand"));
    EXPECT_EQ(cls(1011).name, QStringLiteral("Loose sand"));
    QLineEdit* edit3 = mWindow->medLgdName[3];
    EXPECT_TRUE(edit3->isVisible());
    EXPECT_EQ(edit3->text(), mWindow->mlbLgdName[3]->text());
    edit3->setText(QStringLiteral("Silt"));
    // Return also stores the name and closes the edit, just as opening another name does.
    sendKey(edit3, Qt::Key_Return);
    EXPECT_EQ(cls(1013).name, QStringLiteral("Silt"));
    EXPECT_FALSE(edit3->isVisible());

    // Showing the window again reads the names back from the classes.
    cls(1013).name = QStringLiteral("Clayey silt");
    mWindow->hide();
    mWindow->show();
    EXPECT_EQ(mWindow->mlbLgdName[3]->text(), QStringLiteral("Clayey silt"));
}

TEST_F(PptWindow, AListWithOnlySomeClassesFillsOnlyTheirEntries)
{
    open();
    mWindow->mlbLgdName[4]->setText(QStringLiteral("kept"));
    // Only classes 1010 to 1012 remain, so mfLoadLegend fills entries 0 to 2 and leaves entries 3
    // to 5 as they were.
    std::erase_if(mSoil.figures,
                  [](const TPIn_Figure& f) { return f.kind == TPIn_Figure::PptColourClass && f.id > 1012; });
    cls(1012).name = QStringLiteral("third");
    mWindow->mfLoadLegend();
    EXPECT_EQ(mWindow->mlbLgdName[2]->text(), QStringLiteral("third"));
    EXPECT_EQ(mWindow->mlbLgdName[4]->text(), QStringLiteral("kept"));
    // An entry without its class can be renamed on screen; nothing is written.
    const std::size_t before = mSoil.figures.size();
    mWindow->mlbLgdNameClick(mWindow->mlbLgdName[4]);
    mWindow->medLgdName[4]->setText(QStringLiteral("renamed"));
    // Entry 4 has no class, so its label changes, but no class is added to the list.
    mWindow->medLgdNameExit(mWindow->medLgdName[4]);
    EXPECT_EQ(mWindow->mlbLgdName[4]->text(), QStringLiteral("renamed"));
    EXPECT_EQ(mSoil.figures.size(), before);
}

TEST_F(PptWindow, PrintHandsTheCurrentPileOrNoneToThePreview)
{
    open();
    int opened = 0;
    // OnPrint is counted on each Print click, whether or not a pile is loaded.
    mWindow->OnPrint = [&] { ++opened; };
    mWindow->mbtMenu->Click();
    mWindow->mbtDropPrint->Click();
    EXPECT_FALSE(mWindow->mpnDropBar->isVisible());
    // With no pile the list is empty, but the preview still opens.
    EXPECT_TRUE(mWindow->PrintList.empty());
    loadPile();
    // The drop bar closed after the first Print; Click still reaches the button directly.
    mWindow->mbtDropPrint->Click();
    ASSERT_EQ(mWindow->PrintList.size(), 1u);
    EXPECT_EQ(mWindow->PrintList.front(), mGraph->mpPileData.get());
    EXPECT_EQ(opened, 2);
}
