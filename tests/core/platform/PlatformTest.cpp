/*
 * Checks the platform helpers: code page 932 decoding, encoding and file conversion to a UTF-8
 * copy, the text writer and the BOM-detecting reader, locale-free number formatting and strict
 * parsing, and the program and per-user folders. The readAll and writeAll helpers create and
 * inspect the files these functions work on. Each file lives in a QTemporaryDir that is removed
 * when its test ends.
 */
#include "core/platform/CodePage.h"
#include "core/platform/Folders.h"
#include "core/platform/Numbers.h"
#include "core/platform/TextFile.h"
#include "support/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// If the file cannot be opened, a failure is recorded and an empty array is returned, because
// EXPECT_TRUE lets the read go on.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// ASSERT_TRUE returns only from this void helper, so a failed open ends the helper but not the
// calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(CodePage, DecodesNecExtensionAndWaveDashAsCp932)
{
    // 87 40 is the circled digit one (NEC row 13); 81 60 is the wave dash,
    // which code page 932 maps to the full-width tilde.
    auto text = decodeCp932(QByteArray("\x87\x40\x81\x60\x82\xa0", 6));
    // decodeCp932 returns an empty optional on input it cannot decode, as the next test shows.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QString::fromUtf16(u"\u2460\uFF5E\u3042"));
    // Encoding the decoded text must give back the same six bytes, so the mapping is checked in
    // both directions.
    auto back = encodeCp932(*text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, QByteArray("\x87\x40\x81\x60\x82\xa0", 6));
}

TEST(CodePage, RejectsInvalidBytesAndUnmappableText)
{
    // A one-byte input that decodeCp932 cannot complete yields no text, and an emoji outside the
    // code page cannot be encoded.
    EXPECT_FALSE(decodeCp932(QByteArray("\x82", 1)).has_value());
    EXPECT_FALSE(encodeCp932(QString::fromUtf16(u"\U0001F600")).has_value());
    EXPECT_TRUE(isValidUtf8(QByteArray("\xE3\x81\x82")));
    // The same two bytes that the reader test decodes as code page 932 are not valid UTF-8, and
    // that difference lets a reader tell the encodings apart.
    EXPECT_FALSE(isValidUtf8(QByteArray("\x82\xa0")));
}

TEST(CodePage, ConvertsFileToUtf8CopyWithBom)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("old.txt");
    const QString dst = dir.filePath("LOAD_CONVERT");
    writeAll(src, QByteArray("\x8f\x89\x8a\xfa\x90\xdd\x92\xe8:\r\n\x87\x40", 13));
    // The destination already holds other bytes, so the check below also shows that the conversion
    // replaces the file rather than appending to it.
    writeAll(dst, "previous");
    ASSERT_TRUE(ConvertCp932FileToUtf8(src, dst));
    // The output starts with the UTF-8 byte-order mark and keeps the CR LF line end as it was.
    EXPECT_EQ(readAll(dst), QByteArray("\xEF\xBB\xBF") + QString::fromUtf16(u"初期設定:\r\n\u2460").toUtf8());

    // A source with a UTF-8 byte-order mark keeps its own encoding.
    writeAll(src, QByteArray("\xEF\xBB\xBF") + QString::fromUtf16(u"初期").toUtf8());
    ASSERT_TRUE(ConvertCp932FileToUtf8(src, dst));
    EXPECT_EQ(readAll(dst), QByteArray("\xEF\xBB\xBF") + QString::fromUtf16(u"初期").toUtf8());

    QString error;
    // When the source is missing, the conversion returns false and fills the optional error text.
    EXPECT_FALSE(ConvertCp932FileToUtf8(dir.filePath("missing"), dst, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextFile, WriterProducesBomAndCrLfAndSavesAtomically)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    TextWriter w;
    w.writeLine(QStringLiteral("a,1"));
    // writeLine accepts both a QString and a plain literal, and each line ends with CR LF in the
    // saved file.
    w.writeLine("b");
    ASSERT_TRUE(w.save(path));
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF"
                                        "a,1\r\nb\r\n"));

    // A save into a folder that does not exist fails and reports it.
    QString error;
    // The failed save leaves the file written earlier at path unchanged, as the next check
    // confirms.
    EXPECT_FALSE(w.save(dir.filePath("no/such/folder/x.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF"
                                        "a,1\r\nb\r\n"));
}

TEST(TextFile, ReaderDetectsBomAndFallsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    struct Case {
        QByteArray bytes;
        TextFallback fallback;
        QString expected;
    };
    // A UTF-8 or UTF-16 little-endian byte-order mark decides the encoding whatever the fallback.
    // Bytes without a mark are read by the fallback, and Auto reads both the code page 932 bytes
    // and the plain UTF-8 bytes correctly.
    const Case cases[] = {
        {QByteArray("\xEF\xBB\xBF") + QString::fromUtf16(u"あ").toUtf8(), TextFallback::Cp932,
         QString::fromUtf16(u"あ")},
        {QByteArray("\xFF\xFE\x42\x30", 4), TextFallback::Cp932, QString::fromUtf16(u"あ")},
        {QByteArray("\x82\xa0"), TextFallback::Cp932, QString::fromUtf16(u"あ")},
        {QByteArray("\x82\xa0"), TextFallback::Auto, QString::fromUtf16(u"あ")},
        {QString::fromUtf16(u"あ").toUtf8(), TextFallback::Auto, QString::fromUtf16(u"あ")},
        {QString::fromUtf16(u"あ").toUtf8(), TextFallback::Utf8, QString::fromUtf16(u"あ")},
    };
    for (const Case& c : cases) {
        writeAll(path, c.bytes);
        QString text;
        ASSERT_TRUE(readTextFile(path, c.fallback, &text));
        // The hex dump of the input names the failing case in the test output.
        EXPECT_EQ(text, c.expected) << c.bytes.toHex().toStdString();
    }
    QString text, error;
    // A missing file makes readTextFile return false.
    EXPECT_FALSE(readTextFile(dir.filePath("missing"), TextFallback::Utf8, &text, &error));
}

TEST(TextFile, SplitLinesHandlesEveryLineEnd)
{
    // CR LF, LF and a lone CR each end a line, and CR LF counts as one break, not two.
    EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    // A trailing line end adds no empty last line, but an empty line between two breaks is kept.
    EXPECT_EQ(splitLines("a\r\n\r\n"), (QStringList{"a", ""}));
    EXPECT_TRUE(splitLines("").isEmpty());
}

TEST(Numbers, FormatsLocaleFree)
{
    struct Case {
        double v;
        const char* text;
    };
    // The cases pin down the format: at most 15 significant digits (0.1 + 0.2 prints as 0.3), no
    // trailing zeros, and a capital E with no plus sign or leading zeros. Plain notation holds
    // from 0.00001 up to 15 integer digits, so 9.9E-6 and 1E15 switch to the exponent.
    const Case cases[] = {{0.29, "0.29"},
                          {12, "12"},
                          {-1.5, "-1.5"},
                          {0, "0"},
                          {1e-7, "1E-7"},
                          {1e20, "1E20"},
                          {123456.789, "123456.789"},
                          {0.1 + 0.2, "0.3"},
                          {0.00005, "0.00005"},
                          {-0.00012, "-0.00012"},
                          {0.00001, "0.00001"},
                          {0.0000099, "9.9E-6"},
                          {1.5e-6, "1.5E-6"},
                          {123456789012345.0, "123456789012345"},
                          {1e15, "1E15"},
                          {-2.5e16, "-2.5E16"},
                          {0.05, "0.05"},
                          {2, "2"},
                          {1.5, "1.5"},
                          {100, "100"},
                          {35.123456789012345, "35.1234567890123"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(c.v), c.text);
    // formatFixed keeps the requested number of decimals, and a value that rounds to zero prints
    // without a minus sign.
    EXPECT_EQ(formatFixed(1.5, 2), "1.50");
    EXPECT_EQ(formatFixed(-0.001, 1), "0.0");
}

TEST(Numbers, ParsesStrictly)
{
    // parseInt accepts one optional sign and nothing else around the digits, and a value beyond
    // int range such as 99999999999 fails instead of wrapping.
    EXPECT_EQ(parseInt(std::string_view("42")), 42);
    EXPECT_EQ(parseInt(std::string_view("-7")), -7);
    EXPECT_EQ(parseInt(std::string_view("+7")), 7);
    for (const char* bad : {"", " 1", "1 ", "1.0", "abc", "++1", "99999999999"})
        EXPECT_FALSE(parseInt(std::string_view(bad)).has_value()) << bad;
    EXPECT_DOUBLE_EQ(*parseDouble(QStringView(u"0.29")), 0.29);
    EXPECT_DOUBLE_EQ(*parseDouble(std::string_view("1E-3")), 0.001);
    for (const char* bad : {"", "1,5", "nan", "inf", "1.0x"})
        EXPECT_FALSE(parseDouble(std::string_view(bad)).has_value()) << bad;
    // A full-width digit does not count as a digit for parseInt.
    EXPECT_FALSE(parseInt(QStringView(u"１")).has_value());
    // parseHex accepts both the 0x and the $ prefix.
    EXPECT_EQ(parseHex(QStringView(u"0xFF")), 255);
    EXPECT_EQ(parseHex(QStringView(u"$10")), 16);
}

TEST(Numbers, ScaledValuesRoundTripExactly)
{
    // Each centimetre value from -10 m to 1000 m (101001 values) is formatted and parsed back, and
    // scaledToInt must recover the same integer. Plain truncation would fail here, because 0.29 ×
    // 100 in double is just under 29.
    for (int cm = -1000; cm <= 100000; ++cm) {
        const double written = *parseDouble(formatFloat(cm / 100.0));
        ASSERT_EQ(scaledToInt(written, 100), cm);
    }
    EXPECT_EQ(scaledToInt(0.3, 100), 30);
    EXPECT_EQ(scaledToInt(0.7, 100), 70);
    // truncToInt cuts toward zero and clamps a value too large for int to INT_MAX.
    EXPECT_EQ(truncToInt(-2.9), -2);
    EXPECT_EQ(truncToInt(1e300), INT_MAX);
}

TEST(Folders, ResourcesBesideTheProgramAndWritableFilesPerUser)
{
    ScopedUserFolder user;
    EXPECT_EQ(resourceFolder(), QStringLiteral(TALVERO_BIN_DIR));
    EXPECT_TRUE(user.path().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    EXPECT_TRUE(QFileInfo(user.path()).isDir()) << "made on first use";
    // The data, borehole log and manuals folders each end in fixed subfolder names.
    EXPECT_TRUE(dataFolder().endsWith("/TORVA/N-VOX/Data"));
    EXPECT_TRUE(boreholeLogFolder().endsWith("/TORVA/N-VOX/Borehole Log"));
    EXPECT_TRUE(manualsFolder().endsWith("/TORVA/N-VOX/Documents"));
    // pathBeside joins with exactly one slash, whether or not the folder already ends in one.
    EXPECT_EQ(pathBeside("a/", "b"), "a/b");
    EXPECT_EQ(pathBeside("a", "b"), "a/b");
}

TEST(Folders, AUserFileStartsFromTheInstalledDefault)
{
    ScopedUserFolder user;
    // Without a default the path is only named.
    const QString none = userFilePath(QStringLiteral("no-such-default"));
    // The path is still placed in the user folder even though nothing is created.
    EXPECT_EQ(none, user.filePath(QStringLiteral("no-such-default")));
    EXPECT_FALSE(QFileInfo::exists(none));

    // A default beside the program is copied once and then left to the user.
    const QString name = QStringLiteral("catalogue.tsv");
    // The first call copies the installed catalogue.tsv, so the copy's bytes equal those of the
    // file beside the program.
    const QString copy = userFilePath(name);
    ASSERT_TRUE(QFileInfo::exists(copy));
    QFile installed(pathBeside(resourceFolder(), name));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    QFile seeded(copy);
    ASSERT_TRUE(seeded.open(QIODevice::ReadWrite));
    EXPECT_EQ(seeded.readAll(), installed.readAll());
    seeded.resize(0);
    seeded.write("edited");
    seeded.close();
    // A second call returns the same path and does not copy the default over the user's edit.
    EXPECT_EQ(userFilePath(name), copy);
    ASSERT_TRUE(seeded.open(QIODevice::ReadOnly));
    EXPECT_EQ(seeded.readAll(), QByteArray("edited"));
}
