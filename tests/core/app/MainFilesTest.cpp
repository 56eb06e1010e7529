#include "core/app/MainFiles.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QStringList kClosingOrder = {QStringLiteral("5365747570"), QStringLiteral("505054736575"),
                                   QStringLiteral("536F696C"), QStringLiteral("4150504D4F4445")};

QStringList names(const QList<TClosingFile>& files)
{
    QStringList out;
    for (const TClosingFile& f : files)
        out << f.Name;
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
    QTemporaryDir dir;
    TNVOXSetup setup = defaults();
    TPIn_Histogram soil;
    const QList<TClosingFile> files = SaveFilesAtClose(setup, soil, dir.path());
    EXPECT_EQ(names(files), kClosingOrder);
    for (const TClosingFile& f : files) {
        EXPECT_TRUE(f.Written) << qPrintable(f.Name) << qPrintable(f.Error);
        EXPECT_TRUE(QFile::exists(dir.filePath(f.Name))) << qPrintable(f.Name);
    }
}

TEST(MainFiles, ExistingPPTParameterFileIsLeftAsTheUserEditedIt)
{
    QTemporaryDir dir;
    QFile ppt(dir.filePath(QStringLiteral("505054736575")));
    ASSERT_TRUE(ppt.open(QIODevice::WriteOnly));
    ppt.write("edited by hand\r\n");
    ppt.close();
    TNVOXSetup setup = defaults();
    TPIn_Histogram soil;
    const QList<TClosingFile> files = SaveFilesAtClose(setup, soil, dir.path());
    EXPECT_EQ(names(files), (QStringList{kClosingOrder[0], kClosingOrder[2], kClosingOrder[3]}));
    ASSERT_TRUE(ppt.open(QIODevice::ReadOnly));
    EXPECT_EQ(ppt.readAll(), QByteArray("edited by hand\r\n"));
}

TEST(MainFiles, OneFileThatCannotBeWrittenDoesNotStopTheOthers)
{
    QTemporaryDir dir;
    // A folder where the settings file should be cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("5365747570")));
    TNVOXSetup setup = defaults();
    TPIn_Histogram soil;
    const QList<TClosingFile> files = SaveFilesAtClose(setup, soil, dir.path());
    ASSERT_EQ(names(files), kClosingOrder);
    EXPECT_FALSE(files[0].Written);
    EXPECT_FALSE(files[0].Error.isEmpty());
    for (int i = 1; i < files.size(); ++i)
        EXPECT_TRUE(files[i].Written) << qPrintable(files[i].Name);
}

TEST(MainFiles, StartReadsWhatCloseWroteAndFallsBackToDefaults)
{
    QTemporaryDir dir;
    TNVOXSetup written = defaults();
    written.YEn = defaults().YEn + 700;
    written.LanguageBase = 20000;
    TPIn_Histogram soil;
    TPIn_Histogram::AddHGUnit(soil.Layers(), 1.0, 2.5, 0, 0, 1, QString(), true);
    SaveFilesAtClose(written, soil, dir.path());

    TNVOXSetup read;
    read.LanguageBase = 10000; // the application-mode file's, kept by the settings load
    read.YEn = 12345;
    LoadSettingsAtStart(read, dir.path());
    EXPECT_EQ(read.YEn, written.YEn);
    EXPECT_EQ(read.LanguageBase, 10000);
    TPIn_Histogram soilRead;
    LoadDefaultBoreholeLog(soilRead, dir.path());
    ASSERT_EQ(soilRead.Layers().size(), 1u);
    EXPECT_EQ(soilRead.Layers()[0].depth, 100);

    // Files that cannot be read: the settings take their defaults, the
    // borehole log is empty.
    QTemporaryDir bad;
    ASSERT_TRUE(QDir(bad.path()).mkdir(QStringLiteral("5365747570")));
    ASSERT_TRUE(QDir(bad.path()).mkdir(QStringLiteral("536F696C")));
    LoadSettingsAtStart(read, bad.path());
    EXPECT_EQ(read.YEn, defaults().YEn);
    LoadDefaultBoreholeLog(soilRead, bad.path());
    EXPECT_TRUE(soilRead.Layers().empty());

    // No files at all: defaults, and the log as it was.
    QTemporaryDir none;
    read.YEn = 12345;
    LoadSettingsAtStart(read, none.path());
    EXPECT_EQ(read.YEn, defaults().YEn);
}
