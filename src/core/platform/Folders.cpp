/*
 * Resolves the program's folders and file paths. Resources come from the executable's folder, or
 * from the working directory when no application object exists. Written files go to a per-user
 * data folder that is created on demand, and user documents go under the documents folder.
 * userFilePath seeds a missing user file from the resource folder's copy of the same name. Every
 * joined path is built with pathBeside.
 */
#include "core/platform/Folders.h"

#include "core/platform/AtomicSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace talvero {

QString resourceFolder()
{
    // applicationDirPath needs a QCoreApplication, so code that runs before one exists falls back
    // to the working directory.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString userFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/Talvero");
    // The result of mkpath is ignored, so the returned folder may still be missing; callers that
    // need it can use ensureFolder.
    QDir().mkpath(folder);
    return folder;
}

QString userFilePath(const QString& name)
{
    const QString path = pathBeside(userFolder(), name);
    if (!QFileInfo::exists(path)) {
        const QString installed = pathBeside(resourceFolder(), name);
        // A missing or unreadable default is no failure: the reader then
        // starts from the built-in values. The copy is saved like every
        // other file, so a failure never leaves half a default behind.
        QFile source(installed);
        // The isFile check skips a directory that happens to carry the default's name.
        if (QFileInfo(installed).isFile() && source.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = source.readAll();
            // Only a read without error is copied. A failed save is ignored, and the path is
            // returned in both cases.
            if (source.error() == QFile::NoError)
                static_cast<void>(saveBytesAtomic(path, bytes));
        }
    }
    return path;
}

QString documentsFolder()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath() + QStringLiteral("/Documents");
    return docs;
}

QString dataFolder()
{
    return documentsFolder() + QStringLiteral("/TORVA/N-VOX/Data");
}

QString boreholeLogFolder()
{
    return documentsFolder() + QStringLiteral("/TORVA/N-VOX/Borehole Log");
}

QString manualsFolder()
{
    return documentsFolder() + QStringLiteral("/TORVA/N-VOX/Documents");
}

QString pathBeside(const QString& folder, const QString& name)
{
    // An empty folder yields the bare name, which is relative to the working directory. "a/" with
    // "b" gives "a/b", and so does "a" with "b".
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool ensureFolder(const QString& folder)
{
    return QDir().mkpath(folder);
}

bool canCreateFilesIn(const QString& folder)
{
    // QTemporaryFile replaces the XXXXXX with a unique suffix, and the probe file is removed when
    // it goes out of scope.
    QTemporaryFile probe(pathBeside(folder, QStringLiteral(".talvero-XXXXXX")));
    return probe.open();
}

} // namespace talvero
