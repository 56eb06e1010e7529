#include "core/app/MainFiles.h"
#include "core/comm/CommConfig.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/FailingSaveCalls.h"
#include "support/UserFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace talvero;

namespace {
const QStringList kClosingOrder = {QStringLiteral("5365747570"), QStringLiteral("505054736575"),
                                   QStringLiteral("536F696C"), QStringLiteral("4150504D4F4445")};

QStringList names(const QList<ClosingFile>& files)
{
    QStringList out;
    for (const ClosingFile& f : files)
        out << f.name;
    return out;
}

TNVOXSetup defaults()
{
    TNVOXSetup s;
    s.SetDefault(0);
    return s;
}
} // namespace

TEST(MainFiles, CloseWritesEveryFileInOrder)
{
    ScopedUserFolder dir;
    TNVOXSetup setup = defaults();
    TPIn_Histogram soil;
    const QList<ClosingFile> files = saveFilesAtClose(setup, soil);
    EXPECT_EQ(names(files), kClosingOrder);
    for (const ClosingFile& f : files) {
        EXPECT_TRUE(f.written) << qPrintable(f.name) << qPrintable(f.error);
        EXPECT_TRUE(QFile::exists(dir.filePath(f.name))) << qPrintable(f.name);
    }
}

TEST(MainFiles, ExistingPPTParameterFileIsLeftAsTheUserEditedIt)
{
    ScopedUserFolder dir;
    QFile ppt(dir.filePath(QStringLiteral("505054736575")));
    ASSERT_TRUE(ppt.open(QIODevice::WriteOnly));
    ppt.write("edited by hand\r\n");
    ppt.close();
    TNVOXSetup setup = defaults();
    TPIn_Histogram soil;
    const QList<ClosingFile> files = saveFilesAtClose(setup, soil);
    EXPECT_EQ(names(files), (QStringList{kClosingOrder[0], kClosingOrder[2], kClosingOrder[3]}));
    ASSERT_TRUE(ppt.open(QIODevice::ReadOnly));
    EXPECT_EQ(ppt.readAll(), QByteArray("edited by hand\r\n"));
}

TEST(MainFiles, OneFileThatCannotBeWrittenDoesNotStopTheOthers)
{
    ScopedUserFolder dir;
    // A folder where the settings file should be cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("5365747570")));
    TNVOXSetup setup = defaults();
    TPIn_Histogram soil;
    const QList<ClosingFile> files = saveFilesAtClose(setup, soil);
    ASSERT_EQ(names(files), kClosingOrder);
    EXPECT_FALSE(files[0].written);
    EXPECT_FALSE(files[0].error.isEmpty());
    for (int i = 1; i < files.size(); ++i)
        EXPECT_TRUE(files[i].written) << qPrintable(files[i].name);
}

TEST(MainFiles, StartReadsWhatCloseWroteAndFallsBackToDefaults)
{
    ScopedUserFolder dir;
    TNVOXSetup written = defaults();
    written.YEn = defaults().YEn + 700;
    written.LanguageBase = 20000;
    TPIn_Histogram soil;
    TPIn_Histogram::AddHGUnit(soil.Layers(), 1.0, 2.5, 0, 0, 1, QString(), true);
    saveFilesAtClose(written, soil);

    TNVOXSetup read;
    read.LanguageBase = 10000; // the application-mode file's, kept by the settings load
    read.YEn = 12345;
    loadSettingsAtStart(read);
    EXPECT_EQ(read.YEn, written.YEn);
    EXPECT_EQ(read.LanguageBase, 10000);
    TPIn_Histogram soilRead;
    loadDefaultBoreholeLog(soilRead);
    ASSERT_EQ(soilRead.Layers().size(), 1u);
    EXPECT_EQ(soilRead.Layers()[0].depth, 100);

    // Files that cannot be read: the settings take their defaults, the
    // borehole log is empty.
    {
        ScopedUserFolder bad;
        ASSERT_TRUE(QDir(bad.path()).mkdir(QStringLiteral("5365747570")));
        ASSERT_TRUE(QDir(bad.path()).mkdir(QStringLiteral("536F696C")));
        loadSettingsAtStart(read);
        EXPECT_EQ(read.YEn, defaults().YEn);
        loadDefaultBoreholeLog(soilRead);
        EXPECT_TRUE(soilRead.Layers().empty());
    }

    // No files at all: defaults, and the log as it was.
    ScopedUserFolder none;
    read.YEn = 12345;
    loadSettingsAtStart(read);
    EXPECT_EQ(read.YEn, defaults().YEn);
}

namespace {

// Bytes that are neither UTF-8 nor code page 932: a lead byte without its
// second byte at the end.
const QByteArray kUndecodable("[Mode]\r\nLNG=EN\r\n\x82", 17);

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
    return f.readAll();
}

} // namespace

// Settings files that cannot be decoded are reported with their reason; the
// settings and application-mode files are copied beside themselves before the
// defaults replace them at close, the PPT parameter file is never replaced.
TEST(MainFiles, UnreadableSettingsFilesAreKeptAndNamed)
{
    ScopedUserFolder dir;
    const QString settings = dir.filePath(kClosingOrder[0]);
    const QString ppt = dir.filePath(kClosingOrder[1]);
    const QString appMode = dir.filePath(kClosingOrder[3]);
    for (const QString& path : {settings, ppt, appMode})
        writeBytes(path, kUndecodable);

    TNVOXSetup setup;
    setup.YEn = 12345;
    const std::optional<DamagedSettingsFile> mode = loadAppModeAtStart(setup);
    const QList<DamagedSettingsFile> damaged = loadSettingsAtStart(setup);
    EXPECT_EQ(setup.YEn, defaults().YEn);
    ASSERT_TRUE(mode);
    ASSERT_EQ(damaged.size(), 2);
    const struct {
        DamagedSettingsFile file;
        QString path;
        QString copy;
        int textId;
    } cases[] = {
        {damaged[0], settings, settings + ".damaged", 72},
        {damaged[1], ppt, QString(), 73},
        {*mode, appMode, appMode + ".damaged", 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        EXPECT_EQ(c.file.path, c.path);
        EXPECT_EQ(c.file.copy, c.copy);
        EXPECT_EQ(c.file.keep, c.copy.isEmpty());
        EXPECT_EQ(damagedSettingsTextId(c.file), c.textId);
        EXPECT_TRUE(c.file.error.contains(c.path)) << qPrintable(c.file.error);
        const QStringList detail = damagedSettingsDetail(c.file).split('\n');
        ASSERT_EQ(detail.size(), 2);
        EXPECT_EQ(detail[0], c.copy.isEmpty() ? c.path : c.copy);
        EXPECT_EQ(detail[1], c.file.error);
        if (!c.copy.isEmpty()) {
            EXPECT_EQ(bytesOf(c.copy), kUndecodable);
        }
    }

    // The close writes the defaults where a copy holds the old bytes.
    TPIn_Histogram soil;
    const QList<DamagedSettingsFile> all = damaged + QList<DamagedSettingsFile>{*mode};
    const QList<ClosingFile> files = saveFilesAtClose(setup, soil, all);
    EXPECT_EQ(names(files), (QStringList{kClosingOrder[0], kClosingOrder[2], kClosingOrder[3]}));
    for (const ClosingFile& f : files)
        EXPECT_TRUE(f.written) << qPrintable(f.name) << qPrintable(f.error);
    EXPECT_EQ(bytesOf(ppt), kUndecodable);
    TNVOXSetup again;
    EXPECT_TRUE(loadSettingsAtStart(again).size() == 1) << "only the PPT parameter file is still damaged";
    EXPECT_FALSE(loadAppModeAtStart(again));
    EXPECT_EQ(bytesOf(settings + ".damaged"), kUndecodable);
}

// The same damage met again uses its copy; other damage gets a copy of its
// own. Where no copy can be made the file is kept and not replaced at close.
TEST(MainFiles, DamagedCopiesNeverReplaceEachOther)
{
    ScopedUserFolder dir;
    const QString settings = dir.filePath(kClosingOrder[0]);
    writeBytes(settings, kUndecodable);
    EXPECT_EQ(keepDamagedSettingsFile(settings, "e").copy, settings + ".damaged");
    EXPECT_EQ(keepDamagedSettingsFile(settings, "e").copy, settings + ".damaged");
    const QByteArray other = kUndecodable + "\x82";
    writeBytes(settings, other);
    EXPECT_EQ(keepDamagedSettingsFile(settings, "e").copy, settings + ".damaged2");
    EXPECT_EQ(bytesOf(settings + ".damaged"), kUndecodable);

    const QByteArray third = other + "\x82";
    writeBytes(settings, third);
    DamagedSettingsFile kept;
    {
        FailingSaveCalls full(FailingSaveCalls::Step::Write, ENOSPC);
        kept = keepDamagedSettingsFile(settings, "e");
    }
    EXPECT_TRUE(kept.copy.isEmpty());
    EXPECT_TRUE(kept.keep);
    EXPECT_EQ(damagedSettingsTextId(kept), 73);
    TNVOXSetup setup = defaults();
    TPIn_Histogram soil;
    const QList<ClosingFile> files = saveFilesAtClose(setup, soil, {kept});
    EXPECT_FALSE(names(files).contains(kClosingOrder[0]));
    EXPECT_EQ(bytesOf(settings), third);
}

namespace {

// A default log of two layers, an SPT-N value and a water level as the
// writer leaves it.
QByteArray wholeDefaultLog()
{
    TPIn_Histogram soil;
    TPIn_Histogram::AddHGUnit(soil.Layers(), 0.0, 1.5, 0, 0, 1, QStringLiteral("Fill"), true);
    TPIn_Histogram::AddHGUnit(soil.Layers(), 1.5, 4.0, 0, 0, 2, QStringLiteral("Sand"), true);
    TPIn_Histogram::AddHGUnit(soil.NValues(), 2.0, 12, 0, 0, 0, QString(), false);
    TPIn_Histogram::AddHGUnit(soil.WaterLevels(), 1.2, 0, 0, 0, 0, QString(), true);
    ScopedUserFolder scratch;
    const QString path = scratch.filePath(QStringLiteral("log"));
    EXPECT_TRUE(soil.SaveDimgFile(path));
    return bytesOf(path);
}

} // namespace

// A default borehole log that cannot be read whole is kept beside itself
// before the close writes the log over it, and named at start; the log
// starts empty rather than with part of the file.
TEST(MainFiles, ADamagedDefaultBoreholeLogIsKeptBeforeTheCloseWritesIt)
{
    const QByteArray whole = wholeDefaultLog();
    const qsizetype secondLayer = whole.indexOf("150,400");
    ASSERT_GT(secondLayer, 0);
    QByteArray badNumber = whole;
    badNumber.replace(secondLayer, 3, "1x0");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a bad number", badNumber},
        {"cut after its first layer", whole.left(secondLayer + 4)},
        {"bytes that are no text", QByteArray("\x82\x0a\xff\xfe\x81\x00\x13", 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedUserFolder dir;
        const QString log = dir.filePath(kClosingOrder[2]);
        writeBytes(log, c.bytes);
        TPIn_Histogram soil;
        TPIn_Histogram::AddHGUnit(soil.Layers(), 9.0, 9.5, 0, 0, 1, QString(), true);
        const std::optional<DamagedSettingsFile> damaged = loadDefaultBoreholeLog(soil);
        ASSERT_TRUE(damaged);
        EXPECT_TRUE(soil.Layers().empty());
        EXPECT_TRUE(soil.NValues().empty());
        EXPECT_EQ(damaged->kind, DamagedSettingsFile::Kind::BoreholeLog);
        EXPECT_EQ(damaged->path, log);
        EXPECT_EQ(damaged->copy, log + ".damaged");
        EXPECT_FALSE(damaged->keep);
        EXPECT_FALSE(damaged->error.isEmpty());
        EXPECT_EQ(damagedSettingsTextId(*damaged), 78);
        EXPECT_EQ(damagedSettingsDetail(*damaged).split('\n').value(0), log + ".damaged");

        TNVOXSetup setup = defaults();
        const QList<ClosingFile> files = saveFilesAtClose(setup, soil, {*damaged});
        EXPECT_EQ(names(files), kClosingOrder);
        EXPECT_EQ(bytesOf(log + ".damaged"), c.bytes);
        TPIn_Histogram again;
        EXPECT_FALSE(loadDefaultBoreholeLog(again)) << "the close wrote a whole (empty) log";
    }

    // The whole log is no damage.
    ScopedUserFolder dir;
    writeBytes(dir.filePath(kClosingOrder[2]), whole);
    TPIn_Histogram soil;
    EXPECT_FALSE(loadDefaultBoreholeLog(soil));
    EXPECT_EQ(soil.Layers().size(), 2u);
    EXPECT_FALSE(QFile::exists(dir.filePath(kClosingOrder[2]) + ".damaged"));
}

// Where no copy can be made, the damaged log is left as it is: the close
// does not write over it.
TEST(MainFiles, ADamagedDefaultBoreholeLogWithoutACopyIsNotReplaced)
{
    ScopedUserFolder dir;
    const QString log = dir.filePath(kClosingOrder[2]);
    const QByteArray cut = wholeDefaultLog().left(60);
    writeBytes(log, cut);
    TPIn_Histogram soil;
    std::optional<DamagedSettingsFile> damaged;
    {
        FailingSaveCalls full(FailingSaveCalls::Step::Write, ENOSPC);
        damaged = loadDefaultBoreholeLog(soil);
    }
    ASSERT_TRUE(damaged);
    EXPECT_TRUE(damaged->copy.isEmpty());
    EXPECT_TRUE(damaged->keep);
    EXPECT_EQ(damagedSettingsTextId(*damaged), 79);
    EXPECT_EQ(damagedSettingsDetail(*damaged).split('\n').value(0), log);
    TPIn_Histogram::AddHGUnit(soil.Layers(), 0.0, 1.0, 0, 0, 1, QString(), true);
    TNVOXSetup setup = defaults();
    const QList<ClosingFile> files = saveFilesAtClose(setup, soil, {*damaged});
    EXPECT_FALSE(names(files).contains(kClosingOrder[2]));
    EXPECT_EQ(bytesOf(log), cut);
}

// Communication settings that cannot be decoded are named and left as they
// are; the built-in values stand in for them.
TEST(MainFiles, UndecodableCommunicationSettingsAreNamedAndLeftAsTheyAre)
{
    ScopedUserFolder dir;
    const QString path = dir.filePath(QStringLiteral("qev.cnf"));
    const QByteArray random("\x13\xf7\x82\x99 garbage without any zero byte");
    writeBytes(path, random);
    TCommConfig config;
    const std::optional<DamagedSettingsFile> damaged = loadCommConfigAtStart(config);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->path, path);
    EXPECT_TRUE(damaged->copy.isEmpty());
    EXPECT_TRUE(damaged->keep);
    EXPECT_TRUE(damaged->error.contains(path)) << qPrintable(damaged->error);
    EXPECT_EQ(damagedSettingsTextId(*damaged), 73);
    EXPECT_EQ(commFieldText(config.mRelayPort), QStringLiteral("8082"));

    TNVOXSetup setup = defaults();
    TPIn_Histogram soil;
    static_cast<void>(saveFilesAtClose(setup, soil, {*damaged}));
    EXPECT_EQ(bytesOf(path), random);

    // Settings as the dialog writes them are no damage.
    ASSERT_TRUE(writeCommFile(path, builtInCommFileTexts()));
    EXPECT_FALSE(loadCommConfigAtStart(config));
}
