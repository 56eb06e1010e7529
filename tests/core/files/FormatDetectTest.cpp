/*
 * Tests DetectPressInFormat, which reads the data mode and file format version from a file's head
 * and says which file should then be read. The fixture writes files into a temporary data folder,
 * and copyPath names LOAD_CONVERT in a scoped user folder, where a converted copy lands. A head
 * that reads as UTF-8, with or without a byte order mark, or as UTF-16, is read in place. A head
 * in code page 932 is converted to a UTF-8 copy and detected again, and fileToRead then names that
 * copy. Unknown extensions and missing, empty or unrecognised files give -1.
 */
#include "core/files/FormatDetect.h"

#include "core/platform/CodePage.h"
#include "core/platform/Folders.h"
#include "support/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

class FormatDetect : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mData.isValid()); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = mData.filePath(name);
        // Parent folders are made first, so names with a folder part such as data.old/pile can be
        // written.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Whether this file exists tells a test whether a conversion happened.
    QString copyPath() const { return mProgram.filePath("LOAD_CONVERT"); }

    ScopedUserFolder mProgram;
    QTemporaryDir mData;
};

QByteArray cp932(const char16_t* text)
{
    // A failed encoding is reported through EXPECT and gives an empty array, so the test goes on
    // with an empty file.
    auto bytes = encodeCp932(QString::fromUtf16(text));
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(QByteArray());
}

QByteArray utf16le(const QString& text)
{
    // An FF FE byte order mark, followed by the string's UTF-16 code units as raw bytes.
    QByteArray out("\xFF\xFE", 2);
    out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return out;
}

} // namespace

TEST_F(FormatDetect, ReadsModeAndVersionOfUtf8Files)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int mode;
        int version;
    };
    const QByteArray bom("\xEF\xBB\xBF");
    // Line ends may be CRLF, LF or CR, and the last line needs none. Blanks around the mode are
    // skipped, and the line after the mode is taken as the version even without its marker. A head
    // opening with the mode-0 text gives mode 0 version 1 whatever follows it, and unknown modes
    // such as 7 come back as read.
    const Case cases[] = {
        {"current.pilx", bom + "[ATUNYU_DATA_MODE]11\r\n[FILE FORMAT VERSION]0\r\n[SELECT GRAPH]\r\n", 11, 0},
        {"desc.PILD", bom + "[ATUNYU_DATA_MODE]11\r\n[FILE FORMAT VERSION]0\r\n", 11, 0},
        {"mode10.pil", "[ATUNYU_DATA_MODE]10\n[FILE FORMAT VERSION]0\n", 10, 0},
        {"mode1.rap", "[ATUNYU_DATA_MODE]1\r\n[FILE FORMAT VERSION]3\r\n", 1, 3},
        {"m2v4.pil", "[ATUNYU_DATA_MODE]2\r[FILE FORMAT VERSION]4\r", 2, 4},
        {"m2v5.pil", "[ATUNYU_DATA_MODE] 2 \r\n5\r\n", 2, 5},
        {"m2v6.pil", "[ATUNYU_DATA_MODE]2\r\n[FILE FORMAT VERSION]6", 2, 6},
        {"mode0.pil", QString::fromUtf16(u"初期設定:[ATUNYU_DATA_MODE]11\r\n").toUtf8(), 0, 1},
        {"other.pilx", "[ATUNYU_DATA_MODE]7\r\n[FILE FORMAT VERSION]9\r\n", 7, 9},
        // Text before the marker spoils the number; the file is not converted.
        {"prefix.pilx", "x[ATUNYU_DATA_MODE]11\r\n[FILE FORMAT VERSION]0\r\n", -1, 0},
        {"noversion.pilx", "[ATUNYU_DATA_MODE]11\r\n", 11, -1},
        {"badversion.pilx", "[ATUNYU_DATA_MODE]11\r\n[FILE FORMAT VERSION]zero\r\n", 11, -1},
        {"utf16.pilx", utf16le(QStringLiteral("[ATUNYU_DATA_MODE]11\r\n[FILE FORMAT VERSION]0\r\n")), 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        const PressInFormat format = DetectPressInFormat(path);
        EXPECT_EQ(format.dataMode, c.mode);
        EXPECT_EQ(format.formatVersion, c.version);
        EXPECT_EQ(format.fileToRead, path);
    }
    // None of these heads needs conversion, so no copy is made.
    EXPECT_FALSE(QFile::exists(copyPath()));
}

TEST_F(FormatDetect, ExtensionDecidesBeforeTheFileIsOpened)
{
    // .gdt in any case needs no file at all.
    const PressInFormat gdt = DetectPressInFormat(mData.filePath("missing.GdT"));
    EXPECT_EQ(gdt.dataMode, 0);
    EXPECT_EQ(gdt.formatVersion, 0);

    const QByteArray marked("[ATUNYU_DATA_MODE]11\r\n[FILE FORMAT VERSION]0\r\n");
    // Only the file name's extension counts, not the dot in the folder data.old; files with valid
    // marker lines but no known extension still give -1 for both values.
    for (const char* name : {"notes.txt", "data.old/pile", "noextension"}) {
        SCOPED_TRACE(name);
        const PressInFormat format = DetectPressInFormat(write(QString::fromLatin1(name), marked));
        EXPECT_EQ(format.dataMode, -1);
        EXPECT_EQ(format.formatVersion, -1);
    }
    EXPECT_FALSE(QFile::exists(copyPath()));
}

TEST_F(FormatDetect, Cp932FileIsConvertedToUtf8CopyAndDetectedAgain)
{
    // A stale copy is put in place first, to show that the conversion replaces its content.
    QFile old(copyPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("copy of an earlier load");
    old.close();

    const QString path = write("old.pil", cp932(u"初期設定:\r\n1:題名\r\n"));
    const PressInFormat format = DetectPressInFormat(path);
    EXPECT_EQ(format.dataMode, 0);
    EXPECT_EQ(format.formatVersion, 1);
    // fileToRead names the copy, so the caller reads UTF-8 text rather than the source.
    EXPECT_EQ(format.fileToRead, copyPath());

    QFile copy(copyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy holds the same text re-encoded as UTF-8 behind an EF BB BF byte order mark.
    EXPECT_EQ(copy.readAll(),
              QByteArray("\xEF\xBB\xBF") + QString::fromUtf16(u"初期設定:\r\n1:題名\r\n").toUtf8());
    // The source itself is left as it was.
    QFile source(path);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(source.readAll(), cp932(u"初期設定:\r\n1:題名\r\n"));
}

TEST_F(FormatDetect, Cp932HeadBehindAsciiMarkerLinesIsConvertedToo)
{
    // The marker lines alone are valid UTF-8; the texts of the head are not.
    const QByteArray bytes =
        cp932(u"[ATUNYU_DATA_MODE]2\r\n[FILE FORMAT VERSION]6\r\n[INI_START]\r\nINI1=試験杭\r\n");
    const QString path = write("old2.pil", bytes);
    const PressInFormat format = DetectPressInFormat(path);
    EXPECT_EQ(format.dataMode, 2);
    EXPECT_EQ(format.formatVersion, 6);
    EXPECT_EQ(format.fileToRead, copyPath());

    // Japanese UTF-8 text split by the end of the first block is still UTF-8.
    QByteArray utf8("[ATUNYU_DATA_MODE]11\r\n[FILE FORMAT VERSION]0\r\n");
    // Filled to at least 5000 bytes with three-byte characters, so some character crosses the end
    // of the first block.
    while (utf8.size() < 5000)
        utf8.append(QString::fromUtf16(u"試験").toUtf8());
    const qsizetype head = QByteArray("[ATUNYU_DATA_MODE]11\r\n[FILE FORMAT VERSION]0\r\n").size();
    // Shifts of 0, 1 and 2 bytes put each of a character's three bytes at the block end in turn;
    // each time the file must be read as UTF-8 in place.
    for (int shift = 0; shift < 3; ++shift) {
        SCOPED_TRACE(shift);
        const QString p = write(QStringLiteral("split%1.pilx").arg(shift),
                                utf8.first(head) + QByteArray(shift, 'x') + utf8.sliced(head));
        const PressInFormat f = DetectPressInFormat(p);
        EXPECT_EQ(f.dataMode, 11);
        EXPECT_EQ(f.formatVersion, 0);
        EXPECT_EQ(f.fileToRead, p);
    }
}

// A UTF-8 file cut inside a character of its head is a damaged UTF-8 file,
// not one in the legacy code page: it is read as it is, never converted.
TEST_F(FormatDetect, Utf8FileCutInsideACharacterIsNotConverted)
{
    const QByteArray whole =
        QString::fromUtf16(
            u"[ATUNYU_DATA_MODE]11\r\n[FILE FORMAT VERSION]0\r\n[ITEMLIST_START]\r\n経過時間,深度\r\n")
            .toUtf8();
    const qsizetype names = whole.indexOf("\xE7\xB5\x8C"); // the first character of the item names
    ASSERT_GT(names, 0);
    // Keeping 1 or 2 of the character's 3 bytes cuts it at each possible point; both times mode
    // and version are read and no copy appears.
    for (int inside = 1; inside <= 2; ++inside) {
        SCOPED_TRACE(inside);
        const QString p = write(QStringLiteral("cut%1.pilx").arg(inside), whole.left(names + inside));
        const PressInFormat f = DetectPressInFormat(p);
        EXPECT_EQ(f.dataMode, 11);
        EXPECT_EQ(f.formatVersion, 0);
        EXPECT_EQ(f.fileToRead, p);
        EXPECT_FALSE(QFile::exists(copyPath()));
    }
}

TEST_F(FormatDetect, MarkerAfterCp932TextIsFoundInTheCopy)
{
    // The marker behind code page 932 text is only readable after conversion; once it is found,
    // the text before it still turns the mode into -1 while the version line reads 5.
    const QString path = write("titled.rap", cp932(u"現場[ATUNYU_DATA_MODE]2\r\n[FILE FORMAT VERSION]5\r\n"));
    const PressInFormat format = DetectPressInFormat(path);
    // Converted, but the text before the marker still spoils the mode.
    EXPECT_EQ(format.fileToRead, copyPath());
    EXPECT_EQ(format.dataMode, -1);
    EXPECT_EQ(format.formatVersion, 5);
}

TEST_F(FormatDetect, UnrecognisedOrUnreadableFilesGiveMinusOne)
{
    // No marker in either encoding: the copy stays behind.
    const PressInFormat plain = DetectPressInFormat(write("plain.rap", cp932(u"杭データ\r\n")));
    EXPECT_EQ(plain.dataMode, -1);
    EXPECT_EQ(plain.formatVersion, -1);
    // A detection that finds nothing leaves its copy on disk.
    EXPECT_TRUE(QFile::exists(copyPath()));

    // Neither valid UTF-8 nor valid code page 932: the conversion fails.
    const PressInFormat garbage = DetectPressInFormat(write("garbage.pilx", QByteArray("\x82\r\n", 3)));
    EXPECT_EQ(garbage.dataMode, -1);
    EXPECT_EQ(garbage.formatVersion, -1);

    // Missing and empty files give -1 for both values.
    const PressInFormat missing = DetectPressInFormat(mData.filePath("missing.pilx"));
    EXPECT_EQ(missing.dataMode, -1);
    EXPECT_EQ(missing.formatVersion, -1);

    const PressInFormat empty = DetectPressInFormat(write("empty.pil", QByteArray()));
    EXPECT_EQ(empty.dataMode, -1);
    EXPECT_EQ(empty.formatVersion, -1);
}

TEST_F(FormatDetect, LongFirstLineIsReadWhole)
{
    // 10000 bytes come before the marker on the first line. The line is still read whole, so the
    // version on the next line is found, and the prefix alone makes the mode -1.
    QByteArray line(10000, 'a');
    line.append("[ATUNYU_DATA_MODE]11");
    const PressInFormat format =
        DetectPressInFormat(write("long.pilx", line + "\r\n[FILE FORMAT VERSION]0\r\n"));
    EXPECT_EQ(format.dataMode, -1);
    EXPECT_EQ(format.formatVersion, 0);
    EXPECT_EQ(format.fileToRead, mData.filePath("long.pilx"));

    // Many megabytes without any line break: looked for in one pass, not
    // rescanned after every block read.
    const QString unbroken = write("unbroken.pil", QByteArray(16 * 1024 * 1024, 'a'));
    const PressInFormat none = DetectPressInFormat(unbroken);
    EXPECT_EQ(none.dataMode, -1);
    EXPECT_EQ(none.formatVersion, -1);
    EXPECT_EQ(none.fileToRead, copyPath());
}
