// Points the program's user folder (and the documents folder) at a fresh
// temporary folder while it lives, so that a test starts from nothing and
// never touches a real user's files.
#pragma once

#include "core/platform/Folders.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

class ScopedUserFolder {
public:
    ScopedUserFolder() : mOldData(qgetenv("XDG_DATA_HOME")), mOldHome(qgetenv("HOME"))
    {
        qputenv("XDG_DATA_HOME", mDir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("HOME", mDir.path().toUtf8());
    }
    ~ScopedUserFolder()
    {
        qputenv("XDG_DATA_HOME", mOldData);
        qputenv("HOME", mOldHome);
    }
    ScopedUserFolder(const ScopedUserFolder&) = delete;
    ScopedUserFolder& operator=(const ScopedUserFolder&) = delete;

    // The user folder as the program sees it now (created on first call).
    QString path() const { return talvero::userFolder(); }
    QString filePath(const QString& name) const { return talvero::pathBeside(path(), name); }

private:
    QTemporaryDir mDir;
    QByteArray mOldData;
    QByteArray mOldHome;
};
