/*
 * Exercises TKsWin_Main inside a temporary user folder, with every dialog answered by script. It
 * covers the first-start language choice, the reading, damage reporting and rewriting of the
 * settings files, and the opening of a file named on the command line only after the first paint.
 * It also checks that the UI-state table switches the menu and toolbar buttons, and how the menu
 * bar, graph window and status panel are laid out and switched. The exit paths save, keep or
 * refuse an unsaved pile. The fixture writes the [Mode] file and reads its LNG value back; press()
 * builds message-box answers. Every test ends with mfExit, and a Cancel that keeps the window open
 * is followed by a later mfExit.
 */
#include "ui/app/KsWinMain.h"
#include "core/app/UiState.h"
#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/PildWriter.h"
#include "core/files/PilxWriter.h"
#include "core/files/SectionReader.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/IniFile.h"
#include "core/platform/MessageIds.h"
#include "core/platform/Version.h"
#include "core/soil/PInHistogram.h"
#include "support/PileFiles.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/app/KsWinMenuBar.h"
#include "ui/app/KsWinStatus.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <optional>

using namespace talvero;

namespace {
// A user folder of its own, so the settings files the window writes land in a
// temporary folder, and dialogs answered by script.
class MainWindowFolder : public ::testing::Test {
protected:
    // Joins a Latin-1 name onto the scoped user folder, so every file the tests read or write
    // stays inside that temporary folder.
    QString path(const char* name) const { return mUser.filePath(QString::fromLatin1(name)); }

    // Writes a [Mode] section with the given LNG code and COM=ttyS3. With this file present the
    // constructor takes the language from it instead of asking. The ASSERT leaves only this helper
    // on failure.
    void writeAppMode(const char* language)
    {
        QFile f(path("4150504D4F4445"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Mode]\r\nLNG=") + language + "\r\nCOM=ttyS3\r\n");
    }

    // Reads LNG back through IniFile. If the file cannot be loaded it returns a marker that no
    // language code equals, so a missing file fails the comparison.
    QString storedLanguage() const
    {
        IniFile ini;
        if (!ini.load(path("4150504D4F4445")))
            return QStringLiteral("<unreadable>");
        return ini.readString(QStringLiteral("Mode"), QStringLiteral("LNG"), QString());
    }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
};

// Presses a message box's button.
ScriptedDialogs::Answer press(MsgButton button)
{
    // The returned answer fails if the dialog is not a TKsWin_Msg. ASSERT_NE returns from the
    // lambda, so a null box is never clicked.
    return [button](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        box->Button(button)->click();
    };
}
} // namespace

TEST_F(MainWindowFolder, FirstStartAsksForTheLanguage)
{
    QStringList items;
    // The answer records every combo item, picks index 2 and clicks the first QPushButton found in
    // the dialog.
    mDialogs.then([&](QDialog& d) {
        auto* combo = d.findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // Index 2 is "中文"; the checks below expect it to become base 20000 and to be stored as
        // "CH".
        combo->setCurrentIndex(2);
        auto* ok = d.findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    EXPECT_EQ(mDialogs.titles, QStringList{QStringLiteral("Select Language")});
    EXPECT_EQ(items, (QStringList{QStringLiteral("日本語"), QStringLiteral("English"), QStringLiteral("中文"),
                                  QStringLiteral("Português")}));
    EXPECT_TRUE(w.StartAccepted());
    EXPECT_EQ(w.LanguageBase(), 20000);
    EXPECT_EQ(w.SetupData().LanguageBase, 20000);

    // The choice is in the application-mode file at once, so that a first
    // session ended by a crash does not ask again; the close writes it too.
    EXPECT_EQ(storedLanguage(), QStringLiteral("CH"));
    w.mfExit();
    EXPECT_EQ(storedLanguage(), QStringLiteral("CH"));
}

TEST_F(MainWindowFolder, FirstStartCancelledEndsWithoutWritingAnything)
{
    // Rejecting the language dialog must leave the user folder without a single file, neither from
    // the constructor nor from the destructor at the end of the inner scope.
    mDialogs.then([](QDialog& d) { d.reject(); });
    {
        TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
        EXPECT_EQ(mDialogs.shown(), 1);
        EXPECT_FALSE(w.StartAccepted());
    }
    EXPECT_EQ(QDir(mUser.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(MainWindowFolder, LaterStartsTakeTheStoredLanguageWithoutAsking)
{
    // "PT" maps to base 20000 + 10000 = 30000, and the status window takes the same base without
    // any dialog.
    writeAppMode("PT");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    EXPECT_TRUE(w.StartAccepted());
    EXPECT_EQ(w.LanguageBase(), 30000);
    EXPECT_EQ(w.Status()->LanguageBase(), 30000);
    EXPECT_EQ(mDialogs.shown(), 0);
    w.mfExit();
}

TEST_F(MainWindowFolder, StartLoadsThePatternListOfTheLanguageBeforeTheDefaultLog)
{
    writeAppMode("EN");
    // A default log that renames a colour class: it applies over the list.
    QFile log(path("536F696C"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    // One colour class, 1002, is renamed "Beach sand" with colour 65535. Base-soil figure 7 keeps
    // its pattern-list name "Sand" while class 1002 takes the log's name and colour, which shows
    // the log is applied over the list of the language.
    log.write("//DIMG FILE VER0.0\r\n//COLOR CLASS\r\nDC,6\r\n1002,65535,Beach sand\r\n");
    log.close();
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    const TPIn_Histogram& soil = w.SoilColumn();
    const int sand = soil.FindFigure(7, TPIn_Figure::BaseSoil);
    // FindFigure gives a negative index when the figure is missing, so the index is checked before
    // it is used.
    ASSERT_GE(sand, 0);
    EXPECT_EQ(soil.figures[static_cast<std::size_t>(sand)].name, QStringLiteral("Sand"));
    const int renamed = soil.FindFigure(1002, TPIn_Figure::ColourClass);
    ASSERT_GE(renamed, 0);
    EXPECT_EQ(soil.figures[static_cast<std::size_t>(renamed)].name, QStringLiteral("Beach sand"));
    EXPECT_EQ(soil.figures[static_cast<std::size_t>(renamed)].colour, 65535);
    w.mfExit();
}

TEST_F(MainWindowFolder, OnlyExitCloses)
{
    writeAppMode("EN");
    // The modification time taken here shows later that a refused close wrote nothing to the mode
    // file.
    const QDateTime before = QFileInfo(path("4150504D4F4445")).lastModified();
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    // The frame is asked for a title bar with the minimize and maximize boxes
    // and no close box (the window manager hides it where it honours that).
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    // close() returns false: the close event is refused, the window stays shown and no file is
    // rewritten; only mfExit ends the program.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QFileInfo(path("4150504D4F4445")).lastModified(), before);

    w.mfExit();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(storedLanguage(), QStringLiteral("EN"));
    // After mfExit, each of these three files exists in the user folder.
    for (const char* name : {"5365747570", "505054736575", "536F696C"})
        EXPECT_TRUE(QFile::exists(path(name))) << name;
}

TEST_F(MainWindowFolder, LanguageButtonCyclesThroughTheFourLanguages)
{
    writeAppMode("JP");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    // Starting from JP (base 0), five presses give 10000, 20000, 30000, 0 and 10000 again. The
    // last one is stored as "EN", so the cycle maps JP=0, EN=10000, CH=20000, PT=30000.
    const int expected[] = {10000, 20000, 30000, 0, 10000};
    for (int base : expected) {
        w.mfNextLanguage();
        EXPECT_EQ(w.LanguageBase(), base);
        EXPECT_EQ(w.SetupData().LanguageBase, base);
    }
    w.mfExit();
    EXPECT_EQ(storedLanguage(), QStringLiteral("EN"));
}

namespace {

// A file named on the command line is opened once the shown window is on the
// screen; a few rounds of events take it there and through the open.
void showAndSettle(QWidget& window)
{
    window.show();
    // Twenty rounds of processEvents is a fixed allowance for the show, the first paint and the
    // queued open that follows it.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST_F(MainWindowFolder, PressInFileOnTheCommandLineAsksForThePortNextTime)
{
    struct Case {
        const char* arg;
        const char* comLine;
        bool askComPort;
    };
    // The .pilx and upper-case .PILD arguments with no COM line set AskComPort. A COM line in the
    // mode file clears it. A .txt argument is not treated as a press-in file.
    const Case cases[] = {
        {"/data/p1.pilx", "", true},
        {"/data/p1.PILD", "", true},
        {"/data/p1.pilx", "COM=ttyS3\r\n", false},
        {"/data/p1.txt", "", false},
    };
    // The files do not exist: opening one shows the damaged-file box.
    mDialogs.always(press(MsgButton::Close));
    for (const Case& c : cases) {
        QFile f(path("4150504D4F4445"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Mode]\r\nLNG=EN\r\n") + c.comLine);
        f.close();
        const int shownBefore = mDialogs.shown();
        TKsWin_Main w({QString::fromLatin1(c.arg)}, mDialogs);
        showAndSettle(w);
        EXPECT_EQ(w.AskComPort(), c.askComPort) << c.arg << " " << c.comLine;
        // A .txt argument shows no box; each other argument shows exactly the one damaged-file
        // box.
        EXPECT_EQ(mDialogs.shown() - shownBefore, QByteArray(c.arg).endsWith(".txt") ? 0 : 1) << c.arg;
        EXPECT_FALSE(w.Graph()->mpPileData) << c.arg;
        w.mfExit();
    }
}

// The file is opened once the window has been painted, so that the window
// and the progress box show while a large file is read.
TEST_F(MainWindowFolder, APressInFileOnTheCommandLineIsOpenedAfterTheWindowIsPainted)
{
    writeAppMode("EN");
    const QString file = path("start.pilx");
    writeFourRowPile(file);

    TKsWin_Main w({file}, mDialogs);
    TKsWin_Graph* graph = w.Graph();
    // One round of events before show() must not open the file: the open waits for the window to
    // be on screen.
    QCoreApplication::processEvents();
    EXPECT_FALSE(graph->mpPileData) << "opened before the window was shown";

    // Whether the pile was there when the window was first painted.
    struct FirstPaint : QObject {
        QWidget* window = nullptr;
        TKsWin_Graph* graph = nullptr;
        std::optional<bool> pileAtFirstPaint;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            // The has-value check keeps the first paint only; later paints do not overwrite the
            // answer.
            if (event->type() == QEvent::Paint && widget && widget->window() == window && !pileAtFirstPaint)
                pileAtFirstPaint = graph->mpPileData != nullptr;
            return false;
        }
    } paint;
    paint.window = &w;
    paint.graph = graph;
    // It is installed on the application rather than on the window, so that paints of child
    // widgets reach the filter too.
    qApp->installEventFilter(&paint);
    showAndSettle(w);
    qApp->removeEventFilter(&paint);
    ASSERT_TRUE(paint.pileAtFirstPaint.has_value()) << "the window was painted";
    EXPECT_FALSE(*paint.pileAtFirstPaint);
    ASSERT_TRUE(graph->mpPileData);
    EXPECT_EQ(graph->mpPileData->GetCount(), 4);
    // The caption names the opened file between "( " and " )" after the application name and
    // version.
    EXPECT_EQ(w.windowTitle(), QApplication::applicationName()
                                   + QStringLiteral(" Version " TALVERO_VERSION " - ( ") + file
                                   + QStringLiteral(" )"));
    // The time label is filled from the four-row pile that writeFourRowPile wrote.
    EXPECT_EQ(graph->mlbTime->text(), QStringLiteral("00:01:30"));
    EXPECT_EQ(mDialogs.shown(), 0);
    w.mfExit();
}

TEST_F(MainWindowFolder, ALogChosenAtTheStartNoticeStaysOnTheScreenOverTheFileNamedOnTheCommandLine)
{
    writeAppMode("EN");
    const QString file = path("start.pilx");
    writeFourRowPile(file);
    // A log of seven rows left by a crash.
    TPIn_Data logged;
    for (int i = 0; i < 7; ++i)
        logged.AddUnit(i * 10, i * 100);
    const QString log = path("20240305060708TMPDATA");
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each row is written as its CSV line with CRLF endings, one line per unit.
        for (int i = 0; i < logged.GetCount(); ++i)
            f.write((logged.GetCsvLine(i) + QStringLiteral("\r\n")).toUtf8());
    }

    // The first answer takes the offer of the crash log; thenFile gives that log's path to the
    // file chooser that follows.
    mDialogs.then(press(MsgButton::Yes));
    mDialogs.thenFile(log);
    TKsWin_Main w({file}, mDialogs);
    showAndSettle(w);
    TKsWin_Graph* graph = w.Graph();
    ASSERT_TRUE(graph->mpPileData);
    // The log's seven rows, not the command-line file's four, end up in the graph window, and they
    // count as not yet saved.
    EXPECT_EQ(graph->mpPileData->GetCount(), 7);
    EXPECT_FALSE(graph->mbSaved);
    EXPECT_EQ(mDialogs.shown(), 1);

    // Exit then asks about the log's pile, as for any pile not yet saved.
    mDialogs.then(press(MsgButton::No));
    w.mfExit();
    EXPECT_EQ(mDialogs.shown(), 2);
    // Answering No at exit leaves the log file in place.
    EXPECT_TRUE(QFile::exists(log));
}

TEST_F(MainWindowFolder, ClosingOffersToSaveAnUnsavedRecord)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    TKsWin_Graph* graph = w.Graph();
    // The pile is set directly into the graph window with a path in the user folder.
    // mfSetSaved(false) makes Exit ask about it.
    graph->mpPileData = std::make_unique<TPIn_Data>();
    graph->mpPileData->AddUnit(0, 0);
    graph->mpPileData->mFilePath = path("kept.pilx");
    graph->mfSetSaved(false);

    // Cancel keeps the program open and writes nothing of the close.
    mDialogs.then(press(MsgButton::Cancel));
    w.mfExit();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(path("kept.pilx")));
    EXPECT_FALSE(QFile::exists(path("5365747570")));

    // Yes saves both files and closes.
    mDialogs.then(press(MsgButton::Yes));
    w.mfExit();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFile::exists(path("kept.pilx")));
    EXPECT_TRUE(QFile::exists(path("kept.pild")));
    EXPECT_TRUE(graph->mbSaved);
}

TEST_F(MainWindowFolder, CaptionCarriesTheVersion)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    EXPECT_EQ(TKsWin_Main::mfGetVersion(), QStringLiteral(TALVERO_VERSION));
    // The version string has four dot-separated parts.
    EXPECT_EQ(TKsWin_Main::mfGetVersion().split(QLatin1Char('.')).size(), 4);
    // With no file open, the caption shows "*.pilx" where a file path would go.
    EXPECT_EQ(w.windowTitle(),
              QApplication::applicationName() + QStringLiteral(" Version " TALVERO_VERSION " - ( *.pilx )"));
    w.mfExit();
}

TEST_F(MainWindowFolder, LanguageReachesEveryWindow)
{
    writeAppMode("JP");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    TKsWin_MenuBar* menu = w.MenuBar();
    // Slot 10 carries catalogue text 5890, which is "Exit" at base 10000 as checked below.
    EXPECT_EQ(menu->mBtns[10]->Caption(), catalogueText(0, 5890));
    // From JP (0) the four presses visit every base once. At each step the menu bar, the status
    // windows, the graph window and the core's language all follow.
    for (int base : {10000, 20000, 30000, 0}) {
        w.mfNextLanguage();
        EXPECT_EQ(menu->LanguageBase(), base);
        EXPECT_EQ(menu->mBtns[10]->Caption(), catalogueText(base, 5890)) << base;
        EXPECT_EQ(w.Status()->LanguageBase(), base);
        EXPECT_EQ(w.StatusBox()->LanguageBase(), base);
        EXPECT_EQ(w.SecondBox()->LanguageBase(), base);
        EXPECT_EQ(w.Graph()->miLang, base);
        EXPECT_EQ(w.Graph()->mpBtnStart->Caption(), catalogueText(base, 5200)) << base;
        EXPECT_EQ(coreLanguage(), base) << "the reasons of the core";
    }
    EXPECT_EQ(catalogueText(10000, 5890), QStringLiteral("Exit"));
    w.mfExit();
}

TEST_F(MainWindowFolder, UserInterfaceStatesSwitchTheMenu)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    TKsWin_MenuBar* menu = w.MenuBar();
    TKsWin_Graph* graph = w.Graph();
    for (int state = 0; state <= 4; ++state) {
        // The drop bar is shown before each state change, to prove that every mfSetUiState call
        // hides it again.
        graph->mpnDropBar->show();
        w.mfSetUiState(state);
        // States 0 to 4 lie inside the table, so uiStateRules gives a value here and it can be
        // taken without a check.
        const UiStateRules rules = *uiStateRules(state);
        EXPECT_EQ(graph->isEnabled(), rules.graphEnabled) << state;
        EXPECT_EQ(graph->acceptDrops(), rules.graphAcceptsDrops) << state;
        EXPECT_EQ(graph->mpBtnStart->IsEnabled(), rules.startButton) << state;
        EXPECT_EQ(graph->mpBtnStop->IsEnabled(), rules.stopButton) << state;
        EXPECT_EQ(graph->mpBtnMenu->IsEnabled(), rules.menuButtons) << state;
        EXPECT_EQ(graph->mbCompareEnabled, rules.compareEnabled) << state;
        EXPECT_TRUE(graph->mpnDropBar->isHidden()) << state;
        EXPECT_EQ(menu->mBtns[0]->IsEnabled(), rules.menuConnectSlot) << state;
        for (int slot : kMenuScreenSlots)
            EXPECT_EQ(menu->mBtns[slot]->IsEnabled(), rules.menuScreenSlots) << state << " slot " << slot;
        EXPECT_EQ(menu->mBtns[10]->IsEnabled(), rules.menuExitSlot) << state;
        EXPECT_EQ(w.Status()->isEnabled(), rules.statusAndGramEnabled) << state;
    }
    // Only Exit is usable while a preview is open, and its closing brings back
    // the state before it.
    w.mfSetUiState(2);
    // WM_KS_PREVIEW_SHOWN is posted and delivered by sendPostedEvents. That moves the window to
    // state 4, in which slot 1 is off and slot 10 stays on.
    ASSERT_TRUE(PostMessage(&w, WM_KS_PREVIEW_SHOWN));
    QApplication::sendPostedEvents(&w);
    EXPECT_EQ(w.CurrentUiState(), 4);
    EXPECT_FALSE(menu->mBtns[1]->IsEnabled());
    EXPECT_TRUE(menu->mBtns[10]->IsEnabled());
    // WM_KS_PREVIEW_CLOSED brings back state 2, the state before the preview, and slot 1 comes on
    // again.
    ASSERT_TRUE(PostMessage(&w, WM_KS_PREVIEW_CLOSED));
    QApplication::sendPostedEvents(&w);
    EXPECT_EQ(w.CurrentUiState(), 2);
    EXPECT_TRUE(menu->mBtns[1]->IsEnabled());

    // A state outside the table changes no switch, but still closes the
    // graph window's drop panel.
    w.mfSetUiState(1);
    graph->mpnDropBar->show();
    w.mfSetUiState(9);
    EXPECT_FALSE(menu->mBtns[10]->IsEnabled());
    EXPECT_FALSE(graph->mpBtnMenu->IsEnabled());
    EXPECT_TRUE(graph->mpnDropBar->isHidden());
    w.mfSetUiState(0);
    w.mfExit();
}

TEST_F(MainWindowFolder, ToolBarButtonsFollowTheUserInterfaceStateAndTheLayout)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    TKsWin_Graph* g = w.Graph();
    // Start, Stop, Graph, Soil, SPT-N, Elapsed Time, Water Flow, Menu, and
    // the window itself.
    struct Row {
        int state;
        int layout;
        std::array<bool, 8> buttons;
        bool window;
    };
    // Per the table, layout 1 turns off Elapsed Time and Water Flow. State 1 disables the whole
    // graph window. Start is on only in state 2 and Stop only in state 3. Menu is off in states 1,
    // 3 and 4.
    const Row rows[] = {
        {0, 0, {false, false, true, true, true, true, true, true}, true},
        {0, 1, {false, false, true, true, true, false, false, true}, true},
        {1, 0, {false, false, true, true, true, true, true, false}, false},
        {2, 0, {true, false, true, true, true, true, true, true}, true},
        {2, 1, {true, false, true, true, true, false, false, true}, true},
        {3, 0, {false, true, true, true, true, true, true, false}, true},
        {3, 1, {false, true, true, true, true, false, false, false}, true},
        {4, 0, {false, false, true, true, true, true, true, false}, true},
    };
    for (const Row& r : rows) {
        // The layout is set before the state, so the state change is checked against that layout.
        g->mfSetGraphMode(r.layout);
        g->mpnDropBar->show();
        w.mfSetUiState(r.state);
        const std::array<TKsBtn*, 8> bar = {g->mpBtnStart, g->mpBtnStop, g->mpBtnChange, g->mpBtnGram,
                                            g->mpBtnNGrp,  g->mpBtnTime, g->mpBtnWatQ,   g->mpBtnMenu};
        for (std::size_t i = 0; i < bar.size(); ++i)
            EXPECT_EQ(bar[i]->IsEnabled(), r.buttons[i])
                << "state " << r.state << ", layout " << r.layout << ", button " << i;
        EXPECT_EQ(g->isEnabled(), r.window) << r.state;
        EXPECT_TRUE(g->mpnDropBar->isHidden()) << r.state;
    }
    w.mfSetUiState(0);
    w.mfExit();
}

TEST_F(MainWindowFolder, StartUpLoadsTheComparisonPilesOfTheSettings)
{
    writeAppMode("EN");
    TPIn_Data record;
    for (int i = 0; i < 4; ++i) {
        record.AddUnit(i * 300, i * 400);
        // Each row gets item 500 set to 700 + i; SetItemValue must accept the item for the file to
        // carry it.
        EXPECT_TRUE(record.GetLastUnit()->SetItemValue(500, 700 + i));
    }
    TNVOXSetup settings;
    settings.SetDefault(0);
    ASSERT_TRUE(mfWritePilx(path("ref.pilx"), &record, settings, nullptr));
    ASSERT_TRUE(mfWritePilx(path("comp.pilx"), &record, settings, nullptr));
    // These records carry only a file path. Start-up must load the rows from that path, which the
    // counts of 4 below confirm.
    settings.BaseData = {std::make_shared<TPIn_Data>()};
    settings.BaseData[0]->mFilePath = path("ref.pilx");
    settings.CompData = {std::make_shared<TPIn_Data>()};
    settings.CompData[0]->mFilePath = path("comp.pilx");
    ASSERT_TRUE(settings.SaveIni(path("5365747570")));

    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    const TNVOXSetup& s = w.SetupData();
    ASSERT_EQ(s.CompData.size(), 1);
    EXPECT_EQ(s.CompData[0]->GetCount(), 4);
    EXPECT_EQ(s.BaseData[0]->GetCount(), 4);
    for (int id : {600, 604}) {
        const auto& lines = w.Graph()->mpGraph->mLines;
        const auto line =
            std::find_if(lines.begin(), lines.end(), [id](const auto& l) { return l->ItemId() == id; });
        ASSERT_NE(line, lines.end());
        EXPECT_FALSE((*line)->mPoints.empty()) << id;
    }
    w.mfExit();
}

TEST_F(MainWindowFolder, MenuButtonsRunTheirCommands)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    TKsWin_MenuBar* menu = w.MenuBar();
    EXPECT_FALSE(menu->mpnDrop->isVisible());
    // Slot 0 opens the drop panel, slot 8 moves the language from EN (10000) to 20000, and slot 10
    // exits.
    menu->mBtns[0]->Click();
    EXPECT_TRUE(menu->mpnDrop->isVisible());
    menu->mBtns[8]->Click();
    EXPECT_EQ(w.LanguageBase(), 20000);
    menu->mBtns[10]->Click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowFolder, MenuBarTakesTheFullHeightAndResumeLaysOutAgain)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    w.resize(1200, 1000);
    QApplication::processEvents();
    ASSERT_EQ(w.size(), QSize(1200, 1000));
    TKsWin_MenuBar* menu = w.MenuBar();
    // At 1200 by 1000 the menu bar sits at the left, 149 wide and the full height. The Exit
    // button's top is at 909.
    EXPECT_EQ(menu->geometry(), QRect(0, 0, 149, 1000));
    EXPECT_EQ(menu->mBtns[10]->Top(), 909);

    // The menu bar is squeezed on purpose, so that only a new layout can give it back its full
    // height.
    menu->setGeometry(0, 0, 10, 10);
    w.mfOnPowerBroadcast(4); // suspend: nothing
    EXPECT_EQ(menu->height(), 10);
    w.mfOnPowerBroadcast(7); // resume
    EXPECT_EQ(menu->geometry(), QRect(0, 0, 149, 1000));
    w.mfExit();
}

TEST_F(MainWindowFolder, StartUpGivesTheGraphWindowItsLinesTitleAndPlace)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    TKsWin_Graph* graph = w.Graph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->parentWidget(), &w);
    EXPECT_FALSE(graph->isHidden());
    EXPECT_EQ(graph->miLang, 10000);
    // The graph window points at the main window's own NowSts and SetSts lists rather than holding
    // lists of its own.
    EXPECT_EQ(graph->mpNowItems, &w.NowSts);
    EXPECT_EQ(graph->mpSetItems, &w.SetSts);
    EXPECT_EQ(graph->msBaseTitle,
              QApplication::applicationName() + QStringLiteral(" Version " TALVERO_VERSION));

    // Copies of the line definitions: the item lines, then the comparison
    // lines; the PPT lines on the PPT surface.
    const TNVOXSetup& s = w.SetupData();
    const auto& lines = graph->mpGraph->mLines;
    // The graph holds the item lines first, then the comparison lines, in the settings' order.
    // SharedDef is compared by pointer with each definition in the settings.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(s.LinesI.size() + s.LinesC.size()));
    for (qsizetype i = 0; i < s.LinesI.size(); ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)]->SharedDef(), s.LinesI[i]) << i;
    for (qsizetype i = 0; i < s.LinesC.size(); ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(s.LinesI.size() + i)]->SharedDef(), s.LinesC[i]) << i;
    ASSERT_EQ(graph->mpPPTGraph->mLines.size(), static_cast<std::size_t>(s.LinesPPT.size()));
    EXPECT_EQ(s.LinesPPT.size(), 15);
    EXPECT_EQ(graph->mpPPTGraph->mLines.front()->ItemId(), 700);

    // The graph window fills the screen area right of the menu bar.
    w.show();
    w.resize(1200, 900);
    QApplication::processEvents();
    // The graph window takes the area right of the menu bar, over the full height.
    EXPECT_EQ(graph->geometry(), QRect(w.MenuBar()->width(), 0, 1200 - w.MenuBar()->width(), 900));

    // Its swipe left or right switches to the machine condition and back.
    graph->acChangeWindow->trigger();
    EXPECT_TRUE(graph->isHidden());
    graph->acChangeWindow->trigger();
    EXPECT_FALSE(graph->isHidden());
    w.mfExit();
}

TEST_F(MainWindowFolder, ExitSavesTheLivePileThroughTheGraphWindowOrStaysOpen)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    TKsWin_Graph* graph = w.Graph();
    ASSERT_NE(graph, nullptr);
    // A live pile of three samples, begun on 31 January 2024 at 14:30:05, not
    // yet saved and not yet named.
    graph->mpPileData = std::make_unique<TPIn_Data>();
    // The start time counts days since 30 December 1899 plus the fraction of a day: 14:30:05 is
    // 52205 s, or about 0.6042 of 86400. That gives the expected name 20240131143005.pilx.
    graph->mpPileData->mStartDateTime =
        QDate(1899, 12, 30).daysTo(QDate(2024, 1, 31)) + (14 * 3600 + 30 * 60 + 5) / 86400.0;
    for (int depthMm : {0, 100, 200})
        graph->mpPileData->AddUnit(depthMm, depthMm);
    graph->mfSetSaved(false);
    graph->mbLiveUnwritten = true;

    // Data flowing in a running pile: the user is asked, answers Yes, and the
    // pile is stopped and saved before the close. The data folder cannot be
    // made (a file stands in its place), so the save fails first.
    w.mAcquisition = {true, true, false, false, true};
    const QString folder = dataFolder();
    // The data folder is removed and a plain file is made at its path, so creating the folder for
    // the save fails.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString expected = folder + QStringLiteral("/20240131143005.pilx");

    // The pile that could not be saved is named with the reason (the
    // description file is written first, so its name is the one shown);
    // Cancel keeps the program open.
    QString shownError;
    mDialogs.then(press(MsgButton::Yes));
    // The second box shows the save failure. The test keeps its text and answers Cancel.
    mDialogs.then([&](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        shownError = box->mLbl1->text();
        box->Button(MsgButton::Cancel)->click();
    });
    w.mfExit();
    EXPECT_TRUE(w.isVisible()) << "a pile that could not be saved keeps the program open";
    // The error names the .pild path derived by pildFileName and begins with catalogue text 90 in
    // English.
    EXPECT_TRUE(shownError.contains(pildFileName(expected))) << qPrintable(shownError);
    EXPECT_TRUE(shownError.startsWith(catalogueText(kLangEnglish, 90))) << qPrintable(shownError);
    EXPECT_FALSE(graph->mbSaved);
    // mbNoEndPopup is set even though the save failed.
    EXPECT_TRUE(graph->mbNoEndPopup) << "the user chose to quit: no end-of-acquisition popup";
    EXPECT_FALSE(QFile::exists(path("5365747570"))) << "nothing of the close ran";

    // The blocking file is swapped for a real folder; the next Exit, answered Yes, saves and
    // closes.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    mDialogs.then(press(MsgButton::Yes));
    w.mfExit();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(graph->mbSaved);
    EXPECT_EQ(graph->mpPileData->mFilePath, expected);
    EXPECT_EQ(w.windowTitle(), QApplication::applicationName()
                                   + QStringLiteral(" Version " TALVERO_VERSION " - ( ") + expected
                                   + QStringLiteral(" )"));

    // What was written is the pile.
    const PressInFormat format = DetectPressInFormat(expected);
    std::unique_ptr<TPIn_Data> back = std::make_unique<TPIn_Data>();
    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Histogram soil;
    ASSERT_TRUE(mfReadSectionFormat(format.fileToRead, format.dataMode, format.formatVersion, settings, soil,
                                    back, expected, false));
    EXPECT_EQ(back->GetCount(), 3);
    EXPECT_TRUE(QFile::exists(pildFileName(expected)));
}

TEST_F(MainWindowFolder, ExitBetweenPilesWritesNothingMoreOfASavedPile)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    TKsWin_Graph* graph = w.Graph();
    graph->mpPileData = std::make_unique<TPIn_Data>();
    // The path is never written before Exit; the test checks that it still does not exist
    // afterwards.
    graph->mpPileData->mFilePath = mUser.filePath(QStringLiteral("ended.pilx"));
    graph->mfSetSaved(true);
    // Waiting for the data button: stopped and closed without a question.
    w.mAcquisition = {true, false, true, false, true};
    w.mfExit();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(mDialogs.shown(), 0);
    EXPECT_FALSE(QFile::exists(graph->mpPileData->mFilePath)) << "an ended pile was saved at its end";
}

TEST_F(MainWindowFolder, ASettingsFileThatCannotBeWrittenIsNamedAtClose)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    // A folder where the settings file belongs, made while the program runs,
    // cannot be replaced by a file.
    ASSERT_TRUE(QDir(mUser.path()).mkdir(QStringLiteral("5365747570")));
    QString shown;
    mDialogs.then([&](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        shown = box->mLbl1->text();
        // Ok is the only answer offered; the close goes on after it.
        box->Button(MsgButton::Ok)->click();
    });
    w.mfExit();
    EXPECT_FALSE(w.isVisible()) << "settings are no reason to stay open";
    EXPECT_TRUE(shown.contains(path("5365747570"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("The file could not be saved."))) << qPrintable(shown);
    // The mode file is still written after the settings file failed.
    EXPECT_EQ(storedLanguage(), QStringLiteral("EN")) << "the other files are still written";
}

// The reason a save was refused is in the user's language, as the box
// around it is: only the system's own reason is as the system gives it.
TEST_F(MainWindowFolder, ARefusedSaveIsToldInTheChosenLanguage)
{
    const struct {
        const char* code;
        int base;
    } languages[] = {{"JP", kLangJapanese}, {"CH", kLangChinese}, {"PT", kLangPortuguese}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.code);
        writeAppMode(l.code);
        TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
        EXPECT_EQ(coreLanguage(), l.base);
        w.show();
        // A folder where the settings file belongs cannot be replaced by a file.
        ASSERT_TRUE(QDir(mUser.path()).mkdir(QStringLiteral("5365747570")));
        QString shown;
        mDialogs.then([&](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            shown = box->mLbl1->text();
            box->Button(MsgButton::Ok)->click();
        });
        w.mfExit();
        EXPECT_TRUE(shown.contains(catalogueText(l.base, 60))) << qPrintable(shown);
        EXPECT_TRUE(
            shown.contains(catalogueText(l.base, 65).arg(path("5365747570"), qt_error_string(EISDIR))))
            << qPrintable(shown);
        EXPECT_FALSE(shown.contains(QStringLiteral("Cannot write"))) << qPrintable(shown);
        // Removing the directory lets the next round's mkdir succeed; each round builds a new
        // window with its own language.
        ASSERT_TRUE(QDir(mUser.path()).rmdir(QStringLiteral("5365747570")));
    }
}

// A settings file that cannot be decoded is named at start with the copy of
// its bytes; the close then writes the defaults in its place and the copy
// stays.
TEST_F(MainWindowFolder, AnUnreadableSettingsFileIsNamedAtStartAndKeptBeforeExit)
{
    writeAppMode("EN");
    // The explicit length 16 keeps the final byte: "[Dr]\r\nYEn=700\r\n" is 15 bytes, and a lone
    // 0x82 is not valid UTF-8 on its own.
    const QByteArray damaged("[Dr]\r\nYEn=700\r\n\x82", 16);
    {
        QFile f(path("5365747570"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(damaged), damaged.size());
    }
    QString shown;
    mDialogs.then([&](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        shown = box->mLbl1->text();
        box->Button(MsgButton::Ok)->click();
    });
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    EXPECT_EQ(mDialogs.shown(), 1);
    // The copy of the damaged bytes sits beside the file, with ".damaged" added to its name.
    const QString copy = path("5365747570") + QStringLiteral(".damaged");
    EXPECT_TRUE(shown.startsWith(catalogueText(kLangEnglish, 72))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(copy)) << qPrintable(shown);
    w.mfExit();
    // The dialog count stays at 1, so Exit reported no failure.
    EXPECT_EQ(mDialogs.shown(), 1) << "nothing failed at close";
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    IniFile written;
    // The file written in place of the damaged one at Exit loads as an ini file.
    EXPECT_TRUE(written.load(path("5365747570")));
}

// A default borehole log cut short and communication settings that cannot
// be decoded are named at start; the log starts empty, and Exit writes it
// only after its bytes were kept beside it. The communication settings are
// left as they are.
TEST_F(MainWindowFolder, ADamagedBoreholeLogAndCommunicationSettingsAreNamedAtStart)
{
    writeAppMode("EN");
    TPIn_Histogram log;
    // Two layers, 0 to 1.5 and 1.5 to 4.0, are saved with SaveDimgFile and then cut short.
    TPIn_Histogram::AddHGUnit(log.Layers(), 0.0, 1.5, 0, 0, 1, QStringLiteral("Fill"), true);
    TPIn_Histogram::AddHGUnit(log.Layers(), 1.5, 4.0, 0, 0, 2, QStringLiteral("Sand"), true);
    ASSERT_TRUE(log.SaveDimgFile(path("536F696C")));
    QByteArray cut;
    {
        QFile f(path("536F696C"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        cut = f.readAll();
        // The cut keeps the first four characters of "150,400", "150,", so the file ends in the
        // middle of a record.
        cut.truncate(cut.indexOf("150,400") + 4);
        ASSERT_TRUE(f.resize(cut.size()));
    }
    // The test reads this file back at the end and expects the same 139 bytes.
    const QByteArray settings(139, 'x');
    {
        QFile f(path("qev.cnf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(settings), settings.size());
    }
    QStringList shown;
    // Two Ok answers are queued, one for each damage notice the constructor shows.
    for (int i = 0; i < 2; ++i) {
        mDialogs.then([&](QDialog& d) {
            auto* box = qobject_cast<TKsWin_Msg*>(&d);
            ASSERT_NE(box, nullptr);
            shown << box->mLbl1->text();
            box->Button(MsgButton::Ok)->click();
        });
    }
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    ASSERT_EQ(shown.size(), 2);
    // The communication settings are named first, with catalogue text 73 and their path. The log
    // follows, with text 78 and the path of its copy.
    EXPECT_TRUE(shown[0].startsWith(catalogueText(kLangEnglish, 73))) << qPrintable(shown[0]);
    EXPECT_TRUE(shown[0].contains(path("qev.cnf"))) << qPrintable(shown[0]);
    const QString copy = path("536F696C") + QStringLiteral(".damaged");
    EXPECT_TRUE(shown[1].startsWith(catalogueText(kLangEnglish, 78))) << qPrintable(shown[1]);
    EXPECT_TRUE(shown[1].contains(copy)) << qPrintable(shown[1]);
    EXPECT_TRUE(w.SoilColumn().Layers().empty());

    w.mfExit();
    EXPECT_EQ(mDialogs.shown(), 2) << "nothing failed at close";
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The kept copy holds exactly the cut bytes; the log written at Exit loads again.
    EXPECT_EQ(kept.readAll(), cut);
    TPIn_Histogram written;
    EXPECT_TRUE(written.LoadDimgFile(path("536F696C")));
    QFile cnf(path("qev.cnf"));
    ASSERT_TRUE(cnf.open(QIODevice::ReadOnly));
    // The communication settings file still holds its original bytes after Exit.
    EXPECT_EQ(cnf.readAll(), settings);
}

TEST_F(MainWindowFolder, MachineConditionShowsTheStatusPanelAndTurnsItsScreen)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    TKsWin_Status* status = w.Status();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->parentWidget(), &w);
    EXPECT_FALSE(status->isVisible());
    // The lists are built from the loaded settings, in the stored language.
    ASSERT_EQ(w.NowSts.size(), std::size_t(kNowStsCount));
    ASSERT_EQ(w.SetSts.size(), std::size_t(kSetStsCount));
    // NowSts index 4 is item 500, and SetSts index 27 is item 528.
    EXPECT_EQ(w.NowSts[4].ItemId, 500);
    EXPECT_EQ(w.SetSts[27].ItemId, 528);
    EXPECT_EQ(w.NowSts[0].Caption, QStringLiteral("Elapsed Time"));

    // Slot 2 shows the status panel in mode 0 beside the menu bar. Further clicks toggle the mode
    // between 1 and 0, and slot 1 hides the panel.
    w.MenuBar()->mBtns[2]->Click();
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->Mode(), 0);
    EXPECT_EQ(status->geometry(),
              QRect(w.MenuBar()->width(), 0, w.width() - w.MenuBar()->width(), w.height()));
    w.MenuBar()->mBtns[2]->Click();
    EXPECT_EQ(status->Mode(), 1);
    w.MenuBar()->mBtns[2]->Click();
    EXPECT_EQ(status->Mode(), 0);
    w.MenuBar()->mBtns[1]->Click();
    EXPECT_FALSE(status->isVisible());
    w.mfExit();
}

TEST_F(MainWindowFolder, SwipesOnTheStatusPanelSwitchScreens)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    TKsWin_Status* status = w.Status();
    // Up or down turns the screen only while the panel shows.
    status->mfOnSwipe(QSwipeGesture::NoDirection, QSwipeGesture::Up);
    EXPECT_FALSE(status->isVisible());
    w.mfShowStatusScreen();
    status->mfOnSwipe(QSwipeGesture::NoDirection, QSwipeGesture::Down);
    EXPECT_EQ(status->Mode(), 1);
    EXPECT_TRUE(status->isVisible());
    // Left or right goes back to the graph.
    status->mfOnSwipe(QSwipeGesture::Left, QSwipeGesture::NoDirection);
    EXPECT_FALSE(status->isVisible());
    w.mfExit();
}

TEST_F(MainWindowFolder, TheMachinesSelectorSwitchesScreens)
{
    writeAppMode("EN");
    TKsWin_Main w({QStringLiteral("x.txt")}, mDialogs);
    w.show();
    TKsWin_Status* status = w.Status();
    // SetValues shows the panel in mode 1 and CurrentValues in mode 0; Graph hides it.
    w.mfSwitchScreen(SelectorScreen::SetValues);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->Mode(), 1);
    w.mfSwitchScreen(SelectorScreen::CurrentValues);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->Mode(), 0);
    w.mfSwitchScreen(SelectorScreen::Graph);
    EXPECT_FALSE(status->isVisible());
    w.mfExit();
}
