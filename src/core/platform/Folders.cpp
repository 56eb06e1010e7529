#include "core/platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace talvero {

QString resourceFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString userFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/Talvero");
    QDir().mkpath(folder);
    return folder;
}

QString userFilePath(const QString& name)
{
    const QString path = pathBeside(userFolder(), name);
    if (!QFileInfo::exists(path)) {
        const QString installed = pathBeside(resourceFolder(), name);
        // A missing default is no failure: the reader then starts from the
        // built-in values.
        if (QFileInfo(installed).isFile() && QFile::copy(installed, path))
            QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner);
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

} // namespace talvero
