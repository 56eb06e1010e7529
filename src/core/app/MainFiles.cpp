/*
 * Reads the user-folder settings files at start and writes them at close, linked through the list
 * of damaged files. Each load that fails returns a DamagedSettingsFile; saveFilesAtClose skips
 * those marked keep and replaces the others. keepDamagedSettingsFile saves a byte copy before any
 * default can overwrite the original, and the two text functions turn a damaged entry into the
 * user's message. The caller has to carry the list from start to close for damaged files to be
 * spared.
 */
#include "core/app/MainFiles.h"

#include "core/comm/CommConfig.h"
#include "core/platform/AtomicSave.h"
#include "core/platform/Folders.h"
#include "core/settings/AppModeFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/settings/PPTParamFile.h"
#include "core/settings/SetupFile.h"
#include "core/soil/DimgText.h"
#include "core/soil/PInHistogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvero {

namespace {

constexpr int kTextCopyKept = 72;
constexpr int kTextFileKept = 73;
constexpr int kTextLogCopyKept = 78;
constexpr int kTextLogFileKept = 79;

QString userFile(const char* name)
{
    return userFilePath(QString::fromLatin1(name));
}

std::optional<QByteArray> bytesOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened or read fully gives none, so its bytes are never compared or
    // copied.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

const DamagedSettingsFile* damagedOf(const QList<DamagedSettingsFile>& damaged, const QString& path)
{
    for (const DamagedSettingsFile& file : damaged) {
        if (file.path == path)
            return &file;
    }
    return nullptr;
}

} // namespace

DamagedSettingsFile keepDamagedSettingsFile(const QString& path, const QString& error)
{
    DamagedSettingsFile damaged{path, error, QString(), true};
    const std::optional<QByteArray> bytes = bytesOf(path);
    if (!bytes)
        return damaged;
    // Names run .damaged, .damaged2 up to .damaged99; an existing copy with the same bytes is
    // reused, so repeated starts with one damaged file leave a single copy.
    for (int n = 1; n <= 99; ++n) {
        const QString copy = path + QStringLiteral(".damaged") + (n > 1 ? QString::number(n) : QString());
        if (QFileInfo::exists(copy)) {
            if (bytesOf(copy) == bytes) {
                damaged.copy = copy;
                damaged.keep = false;
                return damaged;
            }
            continue;
        }
        // The first free name ends the search whether the save works or not; on failure keep stays
        // true and the original is not replaced at close.
        if (saveBytesAtomic(copy, *bytes)) {
            damaged.copy = copy;
            damaged.keep = false;
        }
        return damaged;
    }
    // All 99 names hold other bytes: the original itself is kept.
    return damaged;
}

int damagedSettingsTextId(const DamagedSettingsFile& file)
{
    // Four texts: borehole log or other file, crossed with whether a copy exists.
    if (file.kind == DamagedSettingsFile::Kind::BoreholeLog)
        return file.copy.isEmpty() ? kTextLogFileKept : kTextLogCopyKept;
    return file.copy.isEmpty() ? kTextFileKept : kTextCopyKept;
}

QString damagedSettingsDetail(const DamagedSettingsFile& file)
{
    return QDir::toNativeSeparators(file.copy.isEmpty() ? file.path : file.copy) + QLatin1Char('\n')
           + file.error;
}

QList<DamagedSettingsFile> loadSettingsAtStart(TNVOXSetup& setup)
{
    QList<DamagedSettingsFile> damaged;
    setup.SetDefault(0);
    QString error;
    const QString settings = userFile(kSetupFileName);
    if (QFileInfo::exists(settings) && !setup.LoadIni(settings, &error)) {
        // Reset again so that a failed read leaves only defaults, whatever it filled in before
        // failing.
        setup.SetDefault(0);
        damaged.append(keepDamagedSettingsFile(settings, error));
    }
    const QString ppt = userFile(kPPTParamFileName);
    error.clear();
    if (QFileInfo::exists(ppt) && !setup.LoadPPTIni(ppt, &error))
        damaged.append(DamagedSettingsFile{ppt, error, QString(), true});
    return damaged;
}

std::optional<DamagedSettingsFile> loadAppModeAtStart(TNVOXSetup& setup)
{
    const QString path = userFile(kAppModeFileName);
    QString error;
    if (setup.LoadAppMode(path, &error))
        return std::nullopt;
    return keepDamagedSettingsFile(path, error);
}

bool saveAppModeNow(const TNVOXSetup& setup, QString* error)
{
    return saveAppModeFile(setup, userFile(kAppModeFileName), false, error);
}

std::optional<DamagedSettingsFile> loadDefaultBoreholeLog(TPIn_Histogram& soil)
{
    const QString path = userFile(kDefaultBoreholeLogName);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QString error;
    if (soil.LoadDimgFile(path, &error))
        return std::nullopt;
    // The log starts empty, not with the part before the damage: the whole
    // log is in the copy, or in the file itself, which stays when no copy
    // could be made.
    soil.Clear(0);
    // Kind is set after the copy so the message uses the borehole-log texts.
    DamagedSettingsFile damaged = keepDamagedSettingsFile(path, error);
    damaged.kind = DamagedSettingsFile::Kind::BoreholeLog;
    return damaged;
}

std::optional<DamagedSettingsFile> loadCommConfigAtStart(TCommConfig& config)
{
    QString error;
    if (LoadCommConfig(config, &error))
        return std::nullopt;
    // Kept as is with no copy; saveFilesAtClose never writes this file.
    return DamagedSettingsFile{commConfigPath(), error, QString(), true};
}

QList<ClosingFile> saveFilesAtClose(const TNVOXSetup& setup, TPIn_Histogram& soil,
                                    const QList<DamagedSettingsFile>& damaged)
{
    QList<ClosingFile> files;
    // A failed write records its reason; the shared error string is cleared before each later save
    // so one file's reason does not carry into the next.
    auto record = [&files](const char* name, bool written, const QString& error) {
        files.append({QString::fromLatin1(name), written, written ? QString() : error});
    };
    auto kept = [&damaged](const QString& path) {
        const DamagedSettingsFile* file = damagedOf(damaged, path);
        // A path not in the damaged list, or one whose bytes were copied, is written.
        return file && file->keep;
    };
    QString error;
    const QString settings = userFile(kSetupFileName);
    if (!kept(settings))
        record(kSetupFileName, setup.SaveIni(settings, &error), error);
    const QString ppt = userFile(kPPTParamFileName);
    if (!QFileInfo::exists(ppt)) {
        error.clear();
        record(kPPTParamFileName, setup.SavePPTIni(ppt, &error), error);
    }
    error.clear();
    const QString log = userFile(kDefaultBoreholeLogName);
    if (!kept(log))
        record(kDefaultBoreholeLogName, soil.SaveDimgFile(log, &error), error);
    error.clear();
    const QString appMode = userFile(kAppModeFileName);
    if (!kept(appMode)) {
        // A damaged file whose bytes were kept in a copy takes the keys anew.
        const bool replace = damagedOf(damaged, appMode) != nullptr;
        record(kAppModeFileName, saveAppModeFile(setup, appMode, replace, &error), error);
    }
    return files;
}

} // namespace talvero
