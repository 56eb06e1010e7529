// Entry point: one running copy at a time, then the main window and its
// message loop.
#include "core/platform/Catalogue.h"
#include "core/platform/SessionQuit.h"
#include "core/platform/SingleInstance.h"
#include "core/platform/TerminationSignals.h"
#include "ui/app/KsWinMain.h"
#include "ui/widgets/DialogProvider.h"
#include "ui/widgets/KsWinMsgStatus.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <exception>

using namespace talvero;

namespace {
// The system message boxes of the entry point. The text also goes to the
// error output, and with TALVERO_DIALOGS_ANSWER_AT_ONCE set in the
// environment the box closes as soon as it is shown, so that scripts and
// tests can start the program without anyone at the screen.
void showSystemMessage(QMessageBox::Icon icon, const QString& text)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    QMessageBox box(icon, QStringLiteral("Talvero"), text, QMessageBox::Ok);
    if (qEnvironmentVariableIsSet("TALVERO_DIALOGS_ANSWER_AT_ONCE"))
        QTimer::singleShot(0, &box, &QMessageBox::accept);
    box.exec();
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvero"));

    SingleInstance instance;
    if (!instance.tryAcquire()) {
        showSystemMessage(QMessageBox::Critical,
                          QStringLiteral("Cannot run this software. This software is already running."));
        return -1;
    }

    // Without its texts the program could not say anything it does.
    if (!programCatalogueError().isEmpty()) {
        showSystemMessage(
            QMessageBox::Critical,
            QStringLiteral("The message catalogue could not be read: %1").arg(programCatalogueError()));
        return 1;
    }

    registerFontSubstitutions();
    // A shutdown or a logout (a signal, or the session manager's quit at the
    // session's end) or Ctrl+C ends the program as Exit does, without its
    // questions; one that comes while the window is still being made
    // ends it once it is made. A further signal within 10 s of the end's
    // start is the same request; one after that ends the program at once:
    // the end may hang on a stuck link.
    TerminationSignals ends;
    SessionQuit sessionQuit;
    QPointer<TKsWin_Main> made;
    bool endRequested = false;
    const auto endSession = [&ends, &made, &endRequested] {
        endRequested = true;
        ends.markEnding();
        if (made)
            made->mfEndSession();
        else
            QCoreApplication::exit(0);
    };
    QObject::connect(&ends, &TerminationSignals::received, &app, [&endSession](int) { endSession(); });
    QObject::connect(&sessionQuit, &SessionQuit::requested, &app, endSession);
    try {
        DialogProvider dialogs;
        TKsWin_Main window(QApplication::arguments().mid(1), dialogs);
        if (!window.StartAccepted())
            return 0;
        made = &window;
        if (endRequested) {
            window.mfEndSession();
            return 0;
        }
        // The session manager's save of the session comes before its end,
        // and also without one (a save, a logout cancelled): nothing stops.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                         [&window](QSessionManager&) { window.mfSaveSession(); });
        window.showMaximized();
        // A second application form, as the program always had; the graph
        // window makes the popups it shows.
        TKsWin_MsgSta popup(nullptr);
        app.exec();
    } catch (const std::exception& e) {
        showSystemMessage(QMessageBox::Critical, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showSystemMessage(QMessageBox::Critical, QString());
    }
    return 0;
}
