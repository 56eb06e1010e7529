/*
 * Checks that mfReadTextFormat turns a CP932 text file into settings and samples, then writes a
 * .pilx file beside the pile, or in the data folder when the pile's folder cannot be written. A
 * source file is a head of "key:value" lines closed by "end", followed by fixed-column rows built
 * by gdtRow. The fixture writes each source under a temporary folder with CR LF line ends and
 * resets the settings before every test. The failure cases check that no samples remain and that
 * no output file appears.
 */
#include "core/files/TextFormatReader.h"

#include "core/data/PInData.h"
#include "core/platform/CodePage.h"
#include "core/platform/Folders.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// One fixed-column row: depth in 1-5, forces in 7-12 and 14-19, the time
// of day in 45-46, 48-49 and 51-52.
QString gdtRow(const char* depth, const char* in, const char* out, const char* hh, const char* mm,
               const char* ss)
{
    // The fourth argument is an empty string padded to 25 blanks, which fills columns 20 to 44 so
    // that the hour starts at column 45.
    return QStringLiteral("%1 %2 %3%4%5:%6:%7")
        .arg(QString::fromLatin1(depth), -5)
        .arg(QString::fromLatin1(in), 6)
        .arg(QString::fromLatin1(out), 6)
        .arg(QString(), 25)
        .arg(QString::fromLatin1(hh), 2)
        .arg(QString::fromLatin1(mm), 2)
        .arg(QString::fromLatin1(ss), 2);
}

class PilxTextReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mData.isValid());
        mSettings.SetDefault(0);
    }

    // Uses EXPECT rather than ASSERT because gtest's fatal assertions compile only in functions
    // that return void. If encoding fails, an empty file is written and the later checks fail.
    QString writeCp932(const QString& relative, const QStringList& lines)
    {
        const QString path = mData.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        auto bytes = encodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        EXPECT_TRUE(bytes.has_value());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.value_or(QByteArray()));
        return path;
    }

    ScopedUserFolder mProgram;
    QTemporaryDir mData;
    TNVOXSetup mSettings;
    TPIn_Histogram mSoil;
    TPIn_Data mRecord;
};

} // namespace

TEST_F(PilxTextReader, ReadsHeadAndRowsAndWritesTheCurrentFile)
{
    const QString source = writeCp932(
        "site.1/p7.gdt",
        {QString::fromUtf16(u"title:試験杭 depth 1"), "ptype:machine", "depth:1.5", "tye:abc", "up_n:3",
         "close_n:x", "something without a key", "end", gdtRow("2.00", "0", "12.7", "13", "05", "09"),
         gdtRow("2.50", "30.9", "0", "13", "06", "00"), gdtRow("3.00", "-4", "1", "", "xx", "1")});
    // Preset so that the check below shows the reader replaced it.
    mSettings.YEn = 1234;
    ASSERT_TRUE(mfReadTextFormat(source, mSettings, mSoil, mRecord, source));

    EXPECT_EQ(mSettings.Title, QString::fromUtf16(u"試験杭 depth 1"));
    EXPECT_EQ(mSettings.McnName, QStringLiteral("machine"));
    EXPECT_EQ(mSettings.StartDepth, 150);
    EXPECT_EQ(mRecord.mStartDepth, 150);
    EXPECT_EQ(mSettings.YEn, 2000); // "tye" that is no number
    EXPECT_EQ(mRecord.mChuckUpCount, 3);
    EXPECT_EQ(mRecord.mChuckCloseCount, 0);

    // Press-in samples in file order, then extraction samples from the last row up.
    ASSERT_EQ(mRecord.GetCount(), 6);
    const auto& u = mRecord.mUnits;
    // Row depths count from the head depth: 2.00 gives 200 less 150, which is 50. The last three
    // samples repeat the rows from the bottom up.
    const int depths[] = {50, 100, 150, 150, 100, 50};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(u[i]->mDepth, depths[i]) << i;
    // Time is kept in tenths of a second: 13:05:09 gives 13*36000 + 5*600 + 9*10 = 471090.
    EXPECT_EQ(u[0]->mTime, 471090);
    EXPECT_EQ(u[0]->GetItemValue(500), 0);
    EXPECT_EQ(u[0]->GetFlag(20), 0);
    // Forces are cut toward zero, so 30.9 gives 30. Flag 20 is on only for this row, the one
    // press-in force above zero.
    EXPECT_EQ(u[1]->GetItemValue(500), 30);
    EXPECT_EQ(u[1]->GetFlag(20), 1);
    EXPECT_EQ(u[2]->GetItemValue(500), -4);
    EXPECT_EQ(u[2]->GetFlag(20), 0);
    EXPECT_EQ(u[2]->mTime, 10); // hour and minute that are no numbers read 0
    // The first row's extraction force of 12.7 gives 12 with flag 19 on, while the second row's 0
    // leaves the flag off.
    EXPECT_EQ(u[5]->GetItemValue(501), 12);
    EXPECT_EQ(u[5]->GetFlag(19), 1);
    EXPECT_EQ(u[5]->mTime, 471090);
    EXPECT_EQ(u[4]->GetFlag(19), 0);

    // The output takes the source's base name plus _P01 and .pilx, and the dot in the folder name
    // site.1 is not taken for a suffix.
    const QString out = mData.filePath("site.1/p7_P01.pilx");
    EXPECT_EQ(mRecord.mFilePath, out);
    ASSERT_TRUE(QFile::exists(out));
    EXPECT_TRUE(QFile::exists(mProgram.filePath("LOAD_CONVERT")));
}

TEST_F(PilxTextReader, HeadWithoutEndGivesNoRowsAndStillWrites)
{
    const QString source = writeCp932("short.gdt", {"title:t", gdtRow("2.00", "5", "5", "1", "1", "1")});
    // The head has no tye key, so this preset must survive.
    mSettings.YEn = 1234;
    ASSERT_TRUE(mfReadTextFormat(source, mSettings, mSoil, mRecord, source));
    EXPECT_EQ(mRecord.GetCount(), 0);
    EXPECT_EQ(mSettings.YEn, 1234);
    EXPECT_TRUE(QFile::exists(mData.filePath("short_P01.pilx")));
}

TEST_F(PilxTextReader, FailuresLeaveNoSamples)
{
    const QString source = writeCp932("a.gdt", {"end", gdtRow("1.00", "5", "5", "1", "1", "1")});
    QString writtenName;
    EXPECT_FALSE(
        mfReadTextFormat(source, mSettings, mSoil, mRecord, source, [&](const QString& name, TPIn_Data&) {
            writtenName = name;
            return false;
        }));
    EXPECT_EQ(writtenName, mData.filePath("a_P01.pilx"));
    EXPECT_EQ(mRecord.GetCount(), 0);

    // A depth beyond any pile marks a damaged file.
    const QString deep = writeCp932("deep.gdt", {"end", gdtRow("99999", "5", "5", "1", "1", "1")});
    // A sample left from an earlier read, which the failed read must clear.
    mRecord.AddUnit(1, 1);
    EXPECT_FALSE(mfReadTextFormat(deep, mSettings, mSoil, mRecord, deep));
    EXPECT_EQ(mRecord.GetCount(), 0);
    EXPECT_FALSE(QFile::exists(mData.filePath("deep_P01.pilx")));

    // A source that does not exist fails without creating any output.
    EXPECT_FALSE(mfReadTextFormat(mData.filePath("missing.gdt"), mSettings, mSoil, mRecord,
                                  mData.filePath("missing.gdt")));
    EXPECT_FALSE(QFile::exists(mData.filePath("missing_P01.pilx")));
}

// A file whose folder cannot be written is converted into the documents
// folder's Data folder, and the caller learns where.
TEST_F(PilxTextReader, APileOfAnUnwritableFolderGoesToTheDataFolder)
{
    const QString source = writeCp932("p9.gdt", {"end", gdtRow("1.00", "5", "5", "1", "1", "1")});
    QString elsewhere;
    // The fifth argument names the pile, and its folder, not the source's, decides where output
    // goes; the folder gone does not exist. The empty braces keep the default writer.
    ASSERT_TRUE(mfReadTextFormat(source, mSettings, mSoil, mRecord, mData.filePath("gone/p9.gdt"), {},
                                 [&](const QString& folder) { elsewhere = folder; }));
    EXPECT_EQ(elsewhere, dataFolder());
    EXPECT_EQ(mRecord.mFilePath, dataFolder() + "/p9_P01.pilx");
    EXPECT_TRUE(QFile::exists(mRecord.mFilePath));
}
