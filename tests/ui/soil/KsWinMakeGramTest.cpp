// The borehole-log editor: its captions and pattern names per language, the
// depth window under zoom, wheel and scroll bar, the drop menu, the lists and
// the .dps files opened and saved through it.
#include "ui/soil/KsWinMakeGram.h"

#include "core/app/MsgBoxLayout.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/platform/Folders.h"
#include "core/platform/TextFile.h"
#include "core/soil/FigureList.h"
#include "core/soil/PInHistogram.h"
#include "support/FailingSaveCalls.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/graph/GraphImage.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

using Gram = TKsWin_MakeGram;

QString figureName(const TPIn_Histogram& column, int id, int kind)
{
    const int i = column.FindFigure(id, kind);
    return i < 0 ? QStringLiteral("<none>") : column.figures[static_cast<std::size_t>(i)].name;
}

// Reads the whole file, or gives "<unreadable>" when it cannot be opened, so a missing file never
// compares equal to expected contents.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The members are built in declaration order, so the user folder, the scripted dialogs and the
// column all exist before mEditor is built with them, and the editor is destroyed first.
class Editor : public ::testing::Test {
protected:
    // The editor has no parent widget; it works on mColumn and asks every question through
    // mDialogs, so each test scripts the answers.
    Editor() : mEditor(nullptr, &mColumn, mDialogs) {}

    // Shown at a size, in a language.
    void open(int width, int height, int languageBase = kLangEnglish)
    {
        // The language is set before the first layout. processEvents lets pending show and resize
        // events run before a test reads geometry.
        mEditor.mfSetLanguage(languageBase);
        mEditor.resize(width, height);
        mEditor.show();
        QApplication::processEvents();
    }

    // Builds a two-layer column: Fill from 0 to 3.5 m and Sand from 3.5 to 9 m, the latter with a
    // two-line comment. It adds N values at 1.15 m (7) and 2.15 m (not penetrated), and one water
    // level at 2.35 m. The block's column kind is set to 12 before the units go in.
    void addLog()
    {
        mColumn.blocks[0].columnKind = 12;
        TPIn_Histogram::AddHGUnit(mColumn.Layers(), 0, 3.5, 0, 0, 1000, QStringLiteral("Fill"), true);
        TPIn_Histogram::AddHGUnit(mColumn.Layers(), 3.5, 9, 0, 0, 1002, QStringLiteral("Sand"), true);
        mColumn.Layers().back().commentLines = QStringList{QStringLiteral("Medium dense\r\nwith shells")};
        TPIn_Histogram::AddHGUnit(mColumn.NValues(), 1.15, 7, 0, 0, 0, QString(), false);
        TPIn_Histogram::AddHGUnit(mColumn.NValues(), 2.15, TPIn_Histogram::kNotPenetrated, 0, 0, 0, QString(),
                                  false);
        TPIn_Histogram::AddHGUnit(mColumn.WaterLevels(), 2.35, 0, 0, 0, 0, QString(), false);
    }

    // Depth span of the visible window, in the same hundredths of a metre as top and bottom; 8000
    // is the 80 m floor.
    int span() { return mEditor.DepthWindow().span; }

    // One notch over the figure, or over the scroll bar.
    void wheel(int delta, QWidget* over = nullptr)
    {
        QWidget* target = over ? over : mEditor.mScrlBoxFigure->viewport();
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    TPIn_Histogram mColumn;
    Gram mEditor;
};

} // namespace

// Before any language is set, the captions are placeholders (the save button reads "2"). The
// window already covers 0 to 20 m at 200 percent zoom.
TEST_F(Editor, StartsHiddenWithPlaceholdersAndTheButtonStatesOfTheLayout)
{
    EXPECT_FALSE(mEditor.isVisible());
    EXPECT_EQ(mEditor.Zoom(), 200);
    EXPECT_EQ(mEditor.DepthWindow(), (LogDepthWindow{0, 2000, 2000}));
    EXPECT_EQ(mEditor.mkbMenu->Caption(), QString());
    EXPECT_EQ(mEditor.mkbButtons[Gram::kSave]->Caption(), QStringLiteral("2"));
    EXPECT_EQ(mEditor.mlbWatLNow->text(), QStringLiteral("(--.--)"));
    EXPECT_TRUE(mEditor.modOpenDlg.folder == boreholeLogFolder());
    EXPECT_TRUE(QFileInfo(boreholeLogFolder()).isDir());
    EXPECT_EQ(mEditor.msdSaveDlg.defaultSuffix, QStringLiteral("dps"));
    // Button indices are ordered so that everything up to kClearWatL, plus kNotPenetrated, starts
    // enabled. The two special buttons and kBackWatL start hidden.
    for (int i = 0; i < Gram::kButtonCount; ++i) {
        const TKsBtn* b = mEditor.mkbButtons[static_cast<std::size_t>(i)];
        const bool hidden = i == Gram::kBackWatL || i == Gram::kSpecialSoil || i == Gram::kSpecialWatL;
        EXPECT_EQ(b->IsVisible(), !hidden) << i;
        EXPECT_EQ(b->IsEnabled(), i <= Gram::kClearWatL || i == Gram::kNotPenetrated) << i;
        EXPECT_FALSE(b->ToggleMode) << i;
    }
}

TEST_F(Editor, EveryLanguageSetsTheCaptionsAndKeepsTheHiddenButtonsHidden)
{
    // One catalogue id per button index, in order. A 0 means the caption stays empty, and repeated
    // ids give several buttons the same caption.
    const int ids[] = {5209, 2555, 2559, 2551, 2552, 2553, 2554, 2565, 2565, 2565,
                       2567, 2567, 2567, 0,    2261, 0,    2568, 2569, 2570};
    // The same editor is switched through four languages in turn, so each pass checks a language
    // change on an editor already shown, not only a first setup.
    for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        open(1400, 800, base);
        EXPECT_EQ(mEditor.LanguageBase(), base);
        EXPECT_EQ(mEditor.mpnBigLabel->text(), QLatin1Char(' ') + catalogueText(base, 5830));
        EXPECT_EQ(mEditor.mkbMenu->Caption(), catalogueText(base, 5209));
        for (int i = 0; i < Gram::kButtonCount; ++i)
            EXPECT_EQ(mEditor.mkbButtons[static_cast<std::size_t>(i)]->Caption(),
                      ids[i] == 0 ? QString() : catalogueText(base, ids[i]))
                << base << " button " << i;
        // The caption is a label of its own over the pictures, shown with or without them.
        const TKsBtn* open = mEditor.mkbButtons[Gram::kOpen];
        EXPECT_EQ(open->GetCaptionLabel()->text(), catalogueText(base, 2555));
        EXPECT_TRUE(open->GetCaptionLabel()->isVisibleTo(open->GetPanel()));
        for (int hidden : {Gram::kBackWatL, Gram::kSpecialSoil, Gram::kSpecialWatL})
            EXPECT_FALSE(mEditor.mkbButtons[static_cast<std::size_t>(hidden)]->IsVisible()) << base;
        EXPECT_EQ(mEditor.mlbSoilST_Edit->text(), catalogueText(base, 2560));
        EXPECT_EQ(mEditor.mlbWatL->text(), catalogueText(base, 2566));
        EXPECT_EQ(mEditor.mlbMag->text(), catalogueText(base, 6051) + QStringLiteral("(%)"));
        EXPECT_EQ(mEditor.msdSaveDlg.title, catalogueText(base, 2255));
        EXPECT_EQ(mEditor.modOpenDlg.title, catalogueText(base, 2256));
        EXPECT_EQ(mEditor.modOpenDlg.filter, catalogueText(base, 2257));
        EXPECT_EQ(mEditor.mlbSoil->font().family(), languageFontFamily(base));
        // Chinese texts of the input groups are 12 pixels high.
        EXPECT_EQ(mEditor.Places().fonts.group, base == kLangChinese ? 12 : base == kLangJapanese ? 18 : 17);
    }
}

// The first switch copies the English list whole. The test then edits the user's colour classes
// and checks that the next switch renames only the base soils.
TEST_F(Editor, ALanguageChangeRenamesThePatternsAndKeepsTheUsersColourClasses)
{
    // Nothing loaded yet: the switch loads the language's list as it is.
    open(1400, 800, kLangEnglish);
    TPIn_Histogram english;
    ASSERT_TRUE(LoadFigureList(english, QStringLiteral("bmplist_en.txt")));
    ASSERT_EQ(mColumn.figures.size(), english.figures.size());
    EXPECT_EQ(figureName(mColumn, 7, TPIn_Figure::BaseSoil), QStringLiteral("Sand"));

    // Colour class 1002 is the one addLog's Sand layer uses; its name and colour are changed here
    // so the Japanese switch must keep both.
    const int sandClass = mColumn.FindFigure(1002, TPIn_Figure::ColourClass);
    ASSERT_GE(sandClass, 0);
    mColumn.figures[static_cast<std::size_t>(sandClass)].name = QStringLiteral("Beach sand");
    mColumn.figures[static_cast<std::size_t>(sandClass)].colour = 0x00FFFF;
    const int pptClass = mColumn.FindFigure(1013, TPIn_Figure::PptColourClass);
    ASSERT_GE(pptClass, 0);
    mColumn.figures[static_cast<std::size_t>(pptClass)].colour = 0x123456;

    mEditor.mfSetLanguage(kLangJapanese);
    TPIn_Histogram japanese;
    ASSERT_TRUE(LoadFigureList(japanese, QStringLiteral("bmplist_jp.txt")));
    EXPECT_EQ(figureName(mColumn, 7, TPIn_Figure::BaseSoil), figureName(japanese, 7, TPIn_Figure::BaseSoil));
    EXPECT_NE(figureName(mColumn, 7, TPIn_Figure::BaseSoil), QStringLiteral("Sand"));
    EXPECT_EQ(figureName(mColumn, 1002, TPIn_Figure::ColourClass), QStringLiteral("Beach sand"));
    EXPECT_EQ(
        mColumn.figures[static_cast<std::size_t>(mColumn.FindFigure(1002, TPIn_Figure::ColourClass))].colour,
        0x00FFFF);
    EXPECT_EQ(mColumn.figures[static_cast<std::size_t>(mColumn.FindFigure(1013, TPIn_Figure::PptColourClass))]
                  .colour,
              0x123456);
    // Every colour class keeps what it had: a name in the list may be the user's.
    EXPECT_EQ(figureName(mColumn, 1000, TPIn_Figure::ColourClass),
              figureName(english, 1000, TPIn_Figure::ColourClass));
}

// The scroll bar's range is 0 to 8000 minus the span, in 100 steps (1 m). The wheel moves the top
// one step per notch, both over the figure and over the bar.
TEST_F(Editor, TheDepthWindowFollowsZoomWheelAndScrollBarWithinEightyMetres)
{
    open(1400, 800);
    const LogFigureColumns c = mEditor.mfCalcColumns();
    const int body = c.body.bottom - c.body.top;
    ASSERT_EQ(span(), logDepthSpan(body, 200));
    QScrollBar* bar = mEditor.msbFigure;
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 8000 - span());
    EXPECT_EQ(bar->singleStep(), 100);

    wheel(-120);
    wheel(-120);
    EXPECT_EQ(mEditor.DepthWindow().top, 200);
    EXPECT_EQ(bar->value(), 200);
    // One notch up over the scroll bar takes the top from 200 back to 100, so the bar handles the
    // wheel the same way as the figure.
    wheel(120, bar);
    EXPECT_EQ(mEditor.DepthWindow().top, 100);
    wheel(120);
    wheel(120);
    EXPECT_EQ(mEditor.DepthWindow().top, 0);

    // Scrolled to the bottom, then zoomed out: 80 m stays at the bottom edge.
    bar->setValue(bar->maximum());
    EXPECT_EQ(mEditor.DepthWindow().bottom, 8000);
    wheel(-120);
    EXPECT_EQ(mEditor.DepthWindow().bottom, 8000);
    mEditor.medMag->setText(QStringLiteral("100"));
    mEditor.medMagKeyPress();
    EXPECT_EQ(mEditor.Zoom(), 100);
    const int wider = span();
    EXPECT_EQ(wider,
              logDepthSpan(mEditor.mfCalcColumns().body.bottom - mEditor.mfCalcColumns().body.top, 100));
    EXPECT_EQ(mEditor.DepthWindow(), (LogDepthWindow{8000 - wider, 8000, wider}));
    EXPECT_EQ(bar->maximum(), 8000 - wider);
    EXPECT_EQ(bar->value(), 8000 - wider);

    // The arrows and the box stay within 100 and 200 percent.
    mEditor.mudMagClick(false);
    EXPECT_EQ(mEditor.Zoom(), 100);
    mEditor.mudMagClick(true);
    EXPECT_EQ(mEditor.Zoom(), 101);
    EXPECT_EQ(mEditor.medMag->text(), QStringLiteral("101"));
    mEditor.medMag->setText(QStringLiteral("x"));
    mEditor.medMagKeyPress();
    EXPECT_EQ(mEditor.Zoom(), 100);
    mEditor.medMag->setText(QStringLiteral("450"));
    mEditor.medMagKeyPress();
    EXPECT_EQ(mEditor.Zoom(), 200);
    EXPECT_EQ(mEditor.medMag->text(), QStringLiteral("200"));
}

// Zoom is set to 100 before the first show. The 4000-pixel body would span more than 80 m, so the
// window is cut to 0–8000 and the scroll bar has no range.
TEST_F(Editor, ABodyTallerThanEightyMetresShowsTheWholeLogFromTheTop)
{
    mEditor.medMag->setText(QStringLiteral("100"));
    mEditor.medMagKeyPress();
    open(1400, 4000);
    EXPECT_EQ(mEditor.DepthWindow(), (LogDepthWindow{0, 8000, 8000}));
    EXPECT_EQ(mEditor.msbFigure->maximum(), 0);
    EXPECT_EQ(mEditor.msbFigure->value(), 0);
}

// At 1600 pixels the figure is wider than 600 with no horizontal bar. At the gram panel's width
// plus 400, both the panel and its bitmap stay at 600 wide and a horizontal bar is forced on.
TEST_F(Editor, ANarrowWindowKeepsTheFigureSixHundredWideAndScrollsItSideways)
{
    open(1600, 800);
    EXPECT_GT(mEditor.mpnFigure->width(), 600);
    EXPECT_EQ(mEditor.mScrlBoxFigure->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    open(mEditor.mpnGramEdit->width() + 400, 800);
    EXPECT_EQ(mEditor.mpnFigure->width(), 600);
    EXPECT_EQ(mEditor.mimFigure->bitmap().width(), 600);
    EXPECT_EQ(mEditor.mScrlBoxFigure->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(Editor, TheFigureAndTheListsShowTheColumn)
{
    // The German locale makes the lists use a decimal comma, e.g. 3.5 m shows as "3,50".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    addLog();
    open(1400, 800);
    // Row 0 of each list has zero height, so the first layer is row 1 and addLog's Sand layer is
    // row 2. The soil list keeps 51 rows however few layers there are.
    EXPECT_EQ(mEditor.msgSoilList->rowCount(), 51);
    EXPECT_EQ(mEditor.msgSoilList->rowHeight(0), 0);
    EXPECT_EQ(mEditor.msgSoilList->item(2, 0)->text(), QStringLiteral("3,50"));
    EXPECT_EQ(mEditor.msgSoilList->item(2, 1)->text(), QStringLiteral("9,00"));
    EXPECT_EQ(mEditor.msgSoilList->item(2, 2)->text(), mColumn.GetLayerText(1, kLangEnglish));
    EXPECT_EQ(mEditor.msgNValList->item(2, 1)->text(), QStringLiteral("N/P"));
    EXPECT_EQ(mEditor.mlbWatLNow->text(), QStringLiteral("(2,35)"));
    EXPECT_TRUE(mEditor.mkbButtons[Gram::kDelWatL]->IsEnabled());
    // One top text and one bottom text per layer of addLog's two layers.
    ASSERT_EQ(mEditor.mTextTop.size(), 2u);
    ASSERT_EQ(mEditor.mTextBottom.size(), 2u);

    // The second layer's colour class fills its part of the soil column.
    const LogFigureColumns c = mEditor.mfCalcColumns();
    const LogDepthWindow& w = mEditor.DepthWindow();
    // 600 is 6 m, inside the 3.5–9 m Sand layer. The pixel at the middle of the soil column at
    // that depth must have the colour of colour class 1002.
    const int y = TDraw_Graph::ValueToPixel(600, w.top, w.bottom, c.body.top, c.body.bottom - c.body.top);
    const int sand = mColumn.FindFigure(1002, TPIn_Figure::ColourClass);
    ASSERT_GE(sand, 0);
    EXPECT_EQ(mEditor.mimFigure->bitmap().pixel((c.soil.left + c.soil.right) / 2, y),
              colourOf(mColumn.figures[static_cast<std::size_t>(sand)].colour).rgb());

    // Sixty N values at 0.5 m steps grow the N list to 61 rows (row 0 plus one per value). The
    // soil list stays at 51 rows, with row 1 holding no item.
    mColumn.Clear(0);
    for (int i = 0; i < 60; ++i)
        TPIn_Histogram::AddHGUnit(mColumn.NValues(), i * 0.5, i, 0, 0, 0, QString(), false);
    mEditor.mfDraw();
    EXPECT_EQ(mEditor.msgSoilList->rowCount(), 51);
    EXPECT_EQ(mEditor.msgSoilList->item(1, 0), nullptr);
    EXPECT_EQ(mEditor.msgNValList->rowCount(), 61);
    // With no water level, the label shows a localized placeholder and the delete-water button is
    // disabled.
    EXPECT_EQ(mEditor.mlbWatLNow->text(), QStringLiteral("(-,--)"));
    EXPECT_FALSE(mEditor.mkbButtons[Gram::kDelWatL]->IsEnabled());
    // The default locale goes back to C so later tests format numbers with a point.
    QLocale::setDefault(QLocale(QLocale::C));
}

TEST_F(Editor, MenuOpensAndClosesTheDropMenuAndFileCommandsHideIt)
{
    open(1400, 800);
    EXPECT_FALSE(mEditor.mpnDropBar->isVisible());
    mEditor.mkbMenu->Click();
    EXPECT_TRUE(mEditor.mpnDropBar->isVisible());
    mEditor.mkbButtons[Gram::kDropMenu]->Click();
    EXPECT_FALSE(mEditor.mpnDropBar->isVisible());
    mEditor.mkbMenu->Click();
    // The scripted file dialog answers with no file. Even such a cancelled open or save hides the
    // drop menu.
    mDialogs.thenFile(QString());
    mEditor.mkbButtons[Gram::kOpen]->Click();
    EXPECT_FALSE(mEditor.mpnDropBar->isVisible());
    mEditor.mkbMenu->Click();
    mDialogs.thenFile(QString());
    mEditor.mkbButtons[Gram::kSave]->Click();
    EXPECT_FALSE(mEditor.mpnDropBar->isVisible());
    // Its right edge is the editor's.
    EXPECT_EQ(mEditor.mpnDropBar->geometry().right(), mEditor.width() - 1);
}

TEST_F(Editor, LeavingTheDropMenuHidesItOnlyWhenThePointerIsOutside)
{
    open(1400, 800);
    mEditor.mkbMenu->Click();
    const QRect bar = mEditor.mpnDropBar->geometry();
    // The real pointer is moved before the leave handler runs, because the handler decides by
    // where the pointer is, not by the event.
    QCursor::setPos(mEditor.mapToGlobal(bar.center()));
    mEditor.DropMenuMouseLeave();
    EXPECT_TRUE(mEditor.mpnDropBar->isVisible());
    // On the left edge counts as outside.
    QCursor::setPos(mEditor.mapToGlobal(QPoint(bar.left(), bar.center().y())));
    mEditor.DropMenuMouseLeave();
    EXPECT_FALSE(mEditor.mpnDropBar->isVisible());
}

TEST_F(Editor, ALogSavedAndOpenedThroughTheEditorComesBackSorted)
{
    open(1400, 800);
    addLog();
    // Out of order, as a file may hold them.
    TPIn_Histogram::AddHGUnit(mColumn.NValues(), 0.5, 3, 0, 0, 0, QString(), false);
    const TPIn_Histogram saved = mColumn;
    const QString path = QDir(boreholeLogFolder()).filePath(QStringLiteral("site.dps"));
    mDialogs.thenFile(path);
    mEditor.mkbButtons[Gram::kSave]->Click();
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_EQ(mDialogs.fileDialogs.size(), 1u);
    EXPECT_TRUE(mDialogs.fileDialogs[0].save);
    EXPECT_EQ(mDialogs.fileDialogs[0].title, catalogueText(kLangEnglish, 2255));

    // The column is cleared and the soil edit box filled, so the open must both reload the column
    // and empty the box.
    mColumn.Clear(0);
    mEditor.medSoilST->setText(QStringLiteral("1"));
    mDialogs.thenFile(path);
    mEditor.mkbButtons[Gram::kOpen]->Click();
    EXPECT_TRUE(mEditor.isEnabled());
    EXPECT_EQ(mEditor.medSoilST->text(), QString());
    EXPECT_EQ(mEditor.modOpenDlg.folder, boreholeLogFolder());
    ASSERT_EQ(mColumn.Layers().size(), saved.Layers().size());
    for (std::size_t i = 0; i < saved.Layers().size(); ++i) {
        EXPECT_EQ(mColumn.Layers()[i].depth, saved.Layers()[i].depth);
        EXPECT_EQ(mColumn.Layers()[i].value, saved.Layers()[i].value);
        EXPECT_EQ(mColumn.Layers()[i].baseId, saved.Layers()[i].baseId);
        EXPECT_EQ(mColumn.Layers()[i].descriptionLines, saved.Layers()[i].descriptionLines);
    }
    // After reopening, the N values come back sorted by depth in hundredths of a metre: 0.5, 1.15
    // and 2.15 m.
    const std::vector<int> depths = {50, 115, 215};
    ASSERT_EQ(mColumn.NValues().size(), depths.size());
    for (std::size_t i = 0; i < depths.size(); ++i)
        EXPECT_EQ(mColumn.NValues()[i].depth, depths[i]);
    ASSERT_EQ(mColumn.WaterLevels().size(), 1u);
    EXPECT_EQ(mColumn.WaterLevels()[0].depth, 235);
    // Row 1 of the N list now holds the 0.5 m value, formatted in whatever default locale is
    // current.
    EXPECT_EQ(mEditor.msgNValList->item(1, 0)->text(), QLocale().toString(0.5, 'f', 2));
}

// A borehole-log file that cannot be read whole is never shown as if it
// were: the damaged-file box names the file and the line where reading
// stopped, and the column holds what was read before the damage (or stays
// as it was when nothing could be read), so that a save over the file is
// never made unknowingly.
TEST_F(Editor, ADamagedFileIsNamedWithTheLineWhereReadingStopped)
{
    open(1400, 800);
    addLog();
    TextWriter writer;
    mColumn.WriteDimg(&writer);
    // Drops the three-byte byte-order mark the writer puts first, so the bytes match a file the
    // editor saved.
    const QByteArray whole = writer.bytes().sliced(3); // as the editor saves it: no byte-order mark
    // secondN locates the text of addLog's second N value and secondLayer the line of the 3.5–9 m
    // layer. Both must be found for the cut and edit offsets to mean anything.
    const qsizetype secondN = whole.indexOf("215,99999");
    const qsizetype secondLayer = whole.indexOf("350,900");
    ASSERT_GT(secondN, 0);
    ASSERT_GT(secondLayer, 0);
    QByteArray badNumber = whole;
    // Overwrites "215" with "2z5" so the depth on that line is no longer a number.
    badNumber.replace(secondN, 3, "2z5");
    const struct {
        const char* what;
        QByteArray bytes;
        int line; // 0: no line was read
        std::size_t layers;
        std::size_t nValues;
    } cases[] = {
        {"a bad number", badNumber, static_cast<int>(whole.left(secondN).count('\n')) + 1, 2, 1},
        {"cut inside the second layer", whole.left(secondLayer + 5),
         static_cast<int>(whole.left(secondLayer).count('\n')) + 1, 1, 0},
        // The column the user had stays: nothing of the file could be read.
        {"bytes that are no text", QByteArray("\x82\x0a\xff\xfe\x81", 5), 0, 1, 0},
    };
    const QString path = QDir(boreholeLogFolder()).filePath(QStringLiteral("damaged.dps"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        mColumn.Clear(0);
        // Each case starts from a one-layer "Mine" column, so the no-text case can show that the
        // column was left as it was.
        TPIn_Histogram::AddHGUnit(mColumn.Layers(), 0, 1, 0, 0, 1000, QStringLiteral("Mine"), true);
        QString shown;
        mDialogs.thenFile(path);
        // The scripted handler insists on a message box with Close visible, keeps its label text
        // and closes it.
        mDialogs.then([&](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->Button(MsgButton::Close)->isVisibleTo(box));
            shown = box->mLbl1->text();
            box->Button(MsgButton::Close)->click();
        });
        // shown() counts only the message boxes, not the file dialog, since the whole-file open
        // below leaves it unchanged.
        const int before = mDialogs.shown();
        mEditor.mkbButtons[Gram::kOpen]->Click();
        EXPECT_EQ(mDialogs.shown(), before + 1);
        const QStringList texts = shown.split(QLatin1Char('\n'));
        ASSERT_GE(texts.size(), 2) << shown.toStdString();
        EXPECT_EQ(texts[0], catalogueText(kLangEnglish, 2002));
        EXPECT_EQ(texts[1], QDir::toNativeSeparators(path));
        // value(2) is empty when the message has only two lines, which is what a case with no line
        // read expects.
        EXPECT_EQ(texts.value(2),
                  c.line > 0 ? QStringLiteral("Reading stopped at line %1.").arg(c.line) : QString());
        EXPECT_EQ(mColumn.Layers().size(), c.layers);
        EXPECT_EQ(mColumn.NValues().size(), c.nValues);
        EXPECT_TRUE(mEditor.isEnabled());
    }

    // A whole file opens without a word.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(whole);
    }
    const int before = mDialogs.shown();
    mDialogs.thenFile(path);
    mEditor.mkbButtons[Gram::kOpen]->Click();
    EXPECT_EQ(mDialogs.shown(), before);
    EXPECT_EQ(mColumn.Layers().size(), 2u);
    EXPECT_EQ(mColumn.NValues().size(), 2u);
}

// A file read into the column is an edit of the column's pile, also when it
// proves damaged and what came before the damage replaced the column; only a
// file of which nothing could be read left the column as it was.
TEST_F(Editor, AReadThatReplacedTheColumnIsToldAsAnEditEvenWhenTheFileWasDamaged)
{
    open(1400, 800);
    addLog();
    TextWriter writer;
    mColumn.WriteDimg(&writer);
    const QByteArray whole = writer.bytes().sliced(3);
    QByteArray badNumber = whole;
    badNumber.replace(whole.indexOf("215,99999"), 3, "2z5");
    const struct {
        const char* what;
        QByteArray bytes;
        bool damaged;
        bool told;
    } cases[] = {
        {"a whole file", whole, false, true},
        {"a bad number", badNumber, true, true},
        {"cut inside the second layer", whole.left(whole.indexOf("350,900") + 5), true, true},
        {"bytes that are no text", QByteArray("\x82\x0a\xff\xfe\x81", 5), true, false},
    };
    int edits = 0;
    // Counts every report that the column was edited during one open.
    mEditor.OnColumnEdited = [&edits] { ++edits; };
    const QString path = QDir(boreholeLogFolder()).filePath(QStringLiteral("read.dps"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        mColumn.Clear(0);
        TPIn_Histogram::AddHGUnit(mColumn.Layers(), 0, 1, 0, 0, 1000, QStringLiteral("Mine"), true);
        mDialogs.thenFile(path);
        // Only the damaged cases queue a close click for the message box that the open is expected
        // to show.
        if (c.damaged)
            mDialogs.then(
                [](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Close)->click(); });
        const int shown = mDialogs.shown();
        edits = 0;
        mEditor.mkbButtons[Gram::kOpen]->Click();
        EXPECT_EQ(mDialogs.shown(), shown + (c.damaged ? 1 : 0));
        EXPECT_EQ(edits, c.told ? 1 : 0);
        // The column is still the lone "Mine" layer exactly when no edit was reported. A cut file
        // leaves one layer too, but that layer is the file's Fill, not Mine.
        EXPECT_EQ(mColumn.Layers().size() == 1
                      && mColumn.Layers()[0].descriptionLines.value(0) == QStringLiteral("Mine"),
                  !c.told);
    }
}

TEST_F(Editor, AFailedSaveIsShownWithItsReasonAndKeepsTheOldFile)
{
    open(1400, 800);
    addLog();
    const QString path = QDir(boreholeLogFolder()).filePath(QStringLiteral("kept.dps"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file's contents must survive the failed save byte for byte.
        old.write("//DIMG FILE VER0.0\r\n");
    }
    QString shown;
    unsigned closeShown = 0;
    mDialogs.thenFile(path);
    mDialogs.then([&](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        shown = box->mLbl1->text();
        closeShown = box->Button(MsgButton::Close)->isVisibleTo(box) ? 1 : 0;
        box->Button(MsgButton::Close)->click();
    });
    {
        // While this object is in scope, the save's rename step fails with ENOSPC. The block ends
        // it before the checks run.
        const FailingSaveCalls failing(FailingSaveCalls::Step::Rename, ENOSPC);
        mEditor.mkbButtons[Gram::kSave]->Click();
    }
    EXPECT_EQ(mDialogs.shown(), 1);
    // The message starts with catalogue text 60 and carries the system's text for ENOSPC, so the
    // user sees the reason.
    EXPECT_TRUE(shown.startsWith(catalogueText(kLangEnglish, 60))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << shown.toStdString();
    EXPECT_EQ(closeShown, 1u);
    EXPECT_EQ(contents(path), QByteArray("//DIMG FILE VER0.0\r\n"));
    EXPECT_TRUE(mEditor.isVisible());
}

TEST_F(Editor, QuestionsAnswerYesOnlyForYes)
{
    open(1400, 800);
    // Scripted answers are used in order, one per dialog: Yes to the question gives true, No to
    // the alert gives false, and a rejected question gives false.
    mDialogs.then([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::Yes)->click(); });
    mDialogs.then([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::No)->click(); });
    mDialogs.then([](QDialog& d) { d.reject(); });
    EXPECT_TRUE(mEditor.mfAskQuestion(QStringLiteral("q"), QString()));
    EXPECT_FALSE(mEditor.mfAskAlert(QStringLiteral("a"), QString()));
    EXPECT_FALSE(mEditor.mfAskQuestion(QStringLiteral("q"), QString()));
}
