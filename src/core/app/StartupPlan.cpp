#include "core/app/StartupPlan.h"

#include "core/files/TemporaryLog.h"
#include "core/platform/Folders.h"
#include "core/settings/AppModeFile.h"

#include <QFileInfo>

namespace talvero {

bool isFirstStart()
{
    return !QFileInfo::exists(pathBeside(userFolder(), QString::fromLatin1(kAppModeFileName)));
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

StartupFile planStartupFile(const QStringList& arguments, const QString& comName)
{
    StartupFile plan;
    if (arguments.isEmpty()) {
        plan.action = StartupAction::ConnectCom;
        return plan;
    }
    const QString ext = extensionOf(arguments.first()).toUpper();
    // A temporary log an earlier run left opens as the pile it holds.
    if (ext == QLatin1String(".PILX") || ext == QLatin1String(".PILD")
        || isTemporaryLogName(arguments.first())) {
        plan.action = StartupAction::OpenFile;
        plan.path = arguments.first();
        plan.askComPort = comName.isEmpty();
    }
    return plan;
}

} // namespace talvero
