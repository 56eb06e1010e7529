#include "core/app/MainFiles.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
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
