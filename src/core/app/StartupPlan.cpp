#include "core/app/StartupPlan.h"

#include "core/platform/Folders.h"
#include "core/settings/AppModeFile.h"

#include <QFileInfo>

bool IsFirstStart(const QString& programFolder)
{
    return !QFileInfo::exists(PathBeside(programFolder, QString::fromLatin1(kAppModeFileName)));
}

namespace {
// The extension as the file name shows it: from the last dot of the last path
// segment on, dot included; empty when that segment has no dot.
QString extensionOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot);
}
} // namespace

TStartupFile PlanStartupFile(const QStringList& arguments, const QString& comName)
{
    TStartupFile plan;
    if (arguments.isEmpty()) {
        plan.Action = TStartupAction::ConnectCom;
        return plan;
    }
    const QString ext = extensionOf(arguments.first()).toUpper();
    if (ext == QLatin1String(".PILX") || ext == QLatin1String(".PILD")) {
        plan.Action = TStartupAction::OpenFile;
        plan.Path = arguments.first();
        plan.AskComPort = comName.isEmpty();
    }
    return plan;
}
