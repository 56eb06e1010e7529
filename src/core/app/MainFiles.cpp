#include "core/app/MainFiles.h"

#include "core/platform/Folders.h"
#include "core/settings/AppModeFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/settings/PPTParamFile.h"
#include "core/settings/SetupFile.h"
#include "core/soil/DimgText.h"
#include "core/soil/PInHistogram.h"

#include <QFileInfo>

namespace talvero {

namespace {
QString userFile(const char* name)
{
    return userFilePath(QString::fromLatin1(name));
}
} // namespace

void loadSettingsAtStart(TNVOXSetup& setup)
{
    setup.SetDefault(0);
    QString error;
    const QString settings = userFile(kSetupFileName);
    if (QFileInfo::exists(settings) && !setup.LoadIni(settings, &error)) {
        qWarning("%s", qUtf8Printable(error));
        setup.SetDefault(0);
    }
    const QString ppt = userFile(kPPTParamFileName);
    if (QFileInfo::exists(ppt) && !setup.LoadPPTIni(ppt, &error))
        qWarning("%s", qUtf8Printable(error));
}

void loadDefaultBoreholeLog(TPIn_Histogram& soil)
{
    const QString path = userFile(kDefaultBoreholeLogName);
    if (!QFileInfo::exists(path))
        return;
    QString error;
    if (!soil.LoadDimgFile(path, &error)) {
        qWarning("%s", qUtf8Printable(error));
        soil.Clear(0);
    }
}

QList<ClosingFile> saveFilesAtClose(const TNVOXSetup& setup, TPIn_Histogram& soil)
{
    QList<ClosingFile> files;
    auto record = [&files](const char* name, bool written, const QString& error) {
        files.append({QString::fromLatin1(name), written, written ? QString() : error});
    };
    QString error;
    record(kSetupFileName, setup.SaveIni(userFile(kSetupFileName), &error), error);
    const QString ppt = userFile(kPPTParamFileName);
    if (!QFileInfo::exists(ppt)) {
        error.clear();
        record(kPPTParamFileName, setup.SavePPTIni(ppt, &error), error);
    }
    error.clear();
    record(kDefaultBoreholeLogName, soil.SaveDimgFile(userFile(kDefaultBoreholeLogName), &error), error);
    error.clear();
    record(kAppModeFileName, setup.SaveAppMode(userFile(kAppModeFileName), &error), error);
    return files;
}

} // namespace talvero
