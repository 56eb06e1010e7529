#include "core/platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace talvero {

namespace {
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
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
