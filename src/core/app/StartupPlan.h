// Decisions of the program's start that need no window: whether this is the
// first start, and what the command line asks for.
#pragma once

#include <QString>
#include <QStringList>

namespace talvero {

// The first start is recognised by the missing application-mode file of the
// user folder: it is written at every close, so only a program that never
// closed normally lacks it.
bool isFirstStart();

enum class StartupAction {
    ConnectCom, // no argument: the start-up COM connection
    OpenFile,   // a press-in file (.pilx or .pild) or a temporary log is opened
    Nothing,    // any other argument: neither a file nor a connection
};

struct StartupFile {
    StartupAction action = StartupAction::Nothing;
    QString path;            // the file to open with OpenFile
    bool askComPort = false; // the COM chooser must be shown at the next COM connection
};

// arguments: the command-line arguments without the program name. Only the
// first one counts; its extension is compared without regard to case.
StartupFile planStartupFile(const QStringList& arguments, const QString& comName);

} // namespace talvero
