/*
 * Checks that a report preview open over the main window puts it in UI state 4, and that each
 * screen command hides the preview and brings back state 2. The first test opens the graph
 * window's own print preview. The second shows an estimation-report preview built directly as a
 * child of the main window. Both tests first write a [Mode] file with LNG=EN into a scoped user
 * folder, so the window starts in English without the language dialog. Both end by setting state 0
 * and calling mfExit.
 */
#include "core/app/MsgBoxLayout.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/app/KsWinMain.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/print/KsWinPPTAnalPrev.h"
#include "ui/print/KsWinPreview.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// The main window with the report preview open over the graph window: its
// controls stay off while the preview shows, and every screen command hides
// the preview and brings them back.
TEST(MainWindowPreview, ScreenCommandsHideThePreviewAndRestoreTheState)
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
    TKsWin_Graph* graph = w.Graph();
    // The preview prints through this factory, so its output goes to a RecordingPrinter and not to
    // a system printer.
    graph->mPrinterFactory = [] { return std::make_unique<RecordingPrinter>(); };
    // State 2 is the one each round must come back to once its screen command has closed the
    // preview.
    w.mfSetUiState(2);

    using Screen = void (TKsWin_Main::*)();
    const std::pair<const char*, Screen> screens[] = {{"graph", &TKsWin_Main::mfShowGraphScreen},
                                                      {"status", &TKsWin_Main::mfShowStatusScreen},
                                                      {"borehole log", &TKsWin_Main::mfShowMakeGram},
                                                      {"setup", &TKsWin_Main::mfShowSetup}};
    for (const auto& [name, screen] : screens) {
        SCOPED_TRACE(name);
        // Each round starts on the graph screen, because the preview being tested belongs to the
        // graph window.
        w.mfShowGraphScreen();
        // mfPrintPreview shows one message box before the preview appears; the scripted answer
        // presses No there.
        dialogs.then([](QDialog& d) { qobject_cast<TKsWin_Msg*>(&d)->Button(MsgButton::No)->click(); });
        graph->mfPrintPreview();
        // The preview's appearance reaches the main window as a posted event, so posted events are
        // flushed before the state is read.
        QApplication::sendPostedEvents(&w);
        ASSERT_TRUE(graph->mpPreview->isVisible());
        EXPECT_EQ(w.CurrentUiState(), 4);

        (w.*screen)();
        QApplication::sendPostedEvents(&w);
        EXPECT_FALSE(graph->mpPreview->isVisible());
        EXPECT_EQ(w.CurrentUiState(), 2);
    }
    w.mfSetUiState(0);
    w.mfExit();
}

// The estimation report preview goes with every screen command too, and the
// main window gets its controls back.
TEST(MainWindowPreview, ScreenCommandsHideTheEstimationReport)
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
    TNVOXSetup setup;
    setup.SetDefault(0);
    TPIn_Histogram soil;
    // Made by the estimation window in the program; a child of the main
    // window's tree all the same.
    TKsWin_PPTAnalyzePreview preview(&w, PptReportFeed{}, &soil, &setup, &w, dialogs,
                                     std::make_unique<RecordingPrinter>());
    // A fixed geometry gives the preview a real size before it is shown.
    preview.setGeometry(0, 0, 800, 600);

    using Screen = void (TKsWin_Main::*)();
    const std::pair<const char*, Screen> screens[] = {{"graph", &TKsWin_Main::mfShowGraphScreen},
                                                      {"estimation", &TKsWin_Main::mfShowPPTAnalyze},
                                                      {"setup", &TKsWin_Main::mfShowSetup}};
    for (const auto& [name, screen] : screens) {
        SCOPED_TRACE(name);
        // The preview is shown again at the start of each round, because the previous command hid
        // it.
        preview.show();
        QApplication::sendPostedEvents(&w);
        EXPECT_EQ(w.CurrentUiState(), 4);
        (w.*screen)();
        // Flushes the posted event that tells the main window the preview went away; only then
        // does the state return to 2.
        QApplication::sendPostedEvents(&w);
        EXPECT_TRUE(preview.isHidden());
        EXPECT_EQ(w.CurrentUiState(), 2);
    }
    w.mfSetUiState(0);
    w.mfExit();
}

} // namespace
