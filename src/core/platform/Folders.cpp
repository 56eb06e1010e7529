#include "core/platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}
}

QString ProgramFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void SetProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}

QString DocumentsFolder()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath() + QStringLiteral("/Documents");
    return docs;
}

QString DataFolder()
{
    return DocumentsFolder() + QStringLiteral("/TORVA/N-VOX/Data");
}

QString BoreholeLogFolder()
{
    return DocumentsFolder() + QStringLiteral("/TORVA/N-VOX/Borehole Log");
}

QString ManualsFolder()
{
    return DocumentsFolder() + QStringLiteral("/TORVA/N-VOX/Documents");
}

QString PathBeside(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool EnsureFolder(const QString& folder)
{
    return QDir().mkpath(folder);
}
