/*
 * Exercises the INI reader and writer: parse or load fill a list of lines grouped into sections,
 * and reads and writes look sections and keys up without regard to case. Typed reads fall back to
 * the given default when a value is missing or does not parse, while writes either replace an
 * existing line in place or append to the section, creating it at the end if needed. save writes
 * UTF-8 with a byte order mark and CRLF endings and leaves the previous file untouched on failure.
 * load accepts UTF-8 with or without the mark, or code page 932. readAll, writeAll and
 * FileSizeLimit come from the shared setup-file test support.
 */
#include "core/platform/IniFile.h"
#include "core/platform/CodePage.h"

#include "support/SetupFileTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

using namespace setupfiletest;

namespace {

// Builds strings from UTF-16 literals, so tests can name characters by code point, including
// surrogate pairs and lone surrogates.
QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

TEST(IniFile, ParsesLinesByTheFileRules)
{
    IniFile ini;
    // A section header is trimmed inside and outside its brackets, and keys and values are trimmed
    // around the first '='. Later '=' signs stay in the value, and a lone CR also ends a line.
    ini.parse(QStringLiteral("Orphan=1\r\n"
                             "  [ Dr ]  \r\n"
                             "; a comment\n"
                             ";X=1\n"
                             "\tYSt  =  250 \r\n"
                             "\r\n"
                             "Path=a=b\r"
                             "NoEquals\n"
                             "Empty=\n"
                             "[sh]\n"
                             "SelI0=5\n"
                             "[DR]\n"
                             "Late=7\n")
              + u(u"Name=\u3000\u6E2C\u5B9A\u3000 \n"));
    // The repeated "[DR]" adds no section: sections keep the first spelling, "Dr".
    EXPECT_EQ(ini.sections(), QStringList({"Dr", "sh"}));
    // Lines before the first section belong to no section and are dropped.
    EXPECT_FALSE(ini.valueExists("Dr", "Orphan"));
    EXPECT_EQ(ini.readInteger("dR", "ysT", 0), 250);
    EXPECT_EQ(ini.readString("Dr", "Path", "x"), "a=b");
    EXPECT_EQ(ini.readString("Dr", "Empty", "x"), "");
    EXPECT_TRUE(ini.valueExists("Dr", "Empty"));
    EXPECT_FALSE(ini.valueExists("Dr", "NoEquals"));
    // A repeated section name continues the first section of that name.
    EXPECT_EQ(ini.readInteger("Dr", "Late", 0), 7);
    EXPECT_EQ(ini.readInteger("SH", "SELI0", -1), 5);
    // Only blanks and control characters are trimmed, not full-width spaces.
    EXPECT_EQ(ini.readString("Dr", "Name", ""), u(u"\u3000\u6E2C\u5B9A\u3000"));
    // Keys keep file order and first spelling. Late, from the repeated header, follows Empty, and
    // NoEquals is not a key.
    EXPECT_EQ(ini.keys("Dr"), QStringList({"YSt", "Path", "Empty", "Late", "Name"}));
    // A line starting with ";" is a comment even when it holds "=".
    EXPECT_FALSE(ini.valueExists("Dr", ";X"));
    // Comment lines are dropped from the stored lines entirely rather than kept.
    EXPECT_FALSE(ini.lines().join('\n').contains(QLatin1Char(';')));
}

// Names match as the case-insensitive comparison of texts matches them, also
// outside ASCII; of two keys of one name the first is read and updated.
TEST(IniFile, LooksNamesUpAsTheComparisonMatchesThem)
{
    const struct {
        const char16_t* written;
        const char16_t* asked;
        bool found;
    } cases[] = {
        {u"SelI10", u"seli10", true},
        {u"SelI1", u"SelI10", false},
        {u"\u00C4rger", u"\u00E4RGER", true},     // A with diaeresis
        {u"\u03A3\u03C3", u"\u03C2\u03A3", true}, // sigma, final sigma
        {u"Kelvin", u"\u212Aelvin", true},        // the Kelvin sign folds to k
        {u"\U00010400x", u"\U00010428X", true},   // Deseret, beyond 16 bits
        {u"Stra\u00DFe", u"STRASSE", false},      // sharp s has no one-letter fold
        {u"A\xD800", u"a\xD800", true},           // a lone surrogate stays itself
        {u"\u3000key", u"key", false},
    };
    for (const auto& c : cases) {
        const QString written = u(c.written);
        const QString asked = u(c.asked);
        IniFile ini;
        // The same string serves as section and key, so one lookup checks both kinds of name.
        ini.writeString(written, written, QStringLiteral("v"));
        SCOPED_TRACE(asked.toStdString());
        // The expectation is checked against QString's own comparison in the same case, which ties
        // the table's outcomes to that comparison.
        EXPECT_EQ(written.compare(asked, Qt::CaseInsensitive) == 0, c.found);
        EXPECT_EQ(ini.valueExists(asked, asked), c.found);
        EXPECT_EQ(ini.sectionExists(asked), c.found);
    }

    IniFile ini;
    // "[s]" continues "[S]". writeString replaces the first matching key line and takes the new
    // spelling "kEY". eraseSection then removes the whole merged section, including "Key=third",
    // which came from the repeated header.
    ini.parse(QStringLiteral("[S]\nkey=first\nKEY=second\n[s]\nKey=third\n"));
    EXPECT_EQ(ini.readString("S", "Key", ""), "first");
    ini.writeString("s", "kEY", "new");
    EXPECT_EQ(ini.lines(), QStringList({"[S]", "kEY=new", "KEY=second", "Key=third", ""}));
    ini.eraseSection("S");
    ini.writeString("T", "k", "1");
    EXPECT_EQ(ini.lines(), QStringList({"[T]", "k=1", ""}));
}

// Integers take a sign and 0x or 0X hexadecimal, and falling back when more than eight hex digits
// are given. Floats reject hexadecimal but read 99999999999, which is beyond the integer range.
// Among these values only "0" reads as false.
TEST(IniFile, ReadsTypedValuesWithFallbacks)
{
    struct Case {
        const char* text;
        int asInt;      // fallback -1
        bool asBool;    // fallback true
        double asFloat; // fallback -2.5
    };
    const Case cases[] = {
        {"12", 12, true, 12.0},
        {"-7", -7, true, -7.0},
        {"+5", 5, true, 5.0},
        {"0", 0, false, 0.0},
        {"0x10", 16, true, -2.5},
        {"0X1f", 31, true, -2.5},
        {"0xFFFFFFFF", -1, true, -2.5},
        {"0x", -1, true, -2.5},
        {"0x123456789", -1, true, -2.5},
        {"0x-5", -1, true, -2.5},
        {"17.5", -1, true, 17.5},
        {"0.1", -1, true, 0.1},
        {"1E-7", -1, true, 1e-7},
        {"abc", -1, true, -2.5},
        {"1 2", -1, true, -2.5},
        {"99999999999", -1, true, 99999999999.0},
        {"", -1, true, -2.5},
    };
    for (const Case& c : cases) {
        IniFile ini;
        ini.writeString("S", "K", QString::fromLatin1(c.text));
        EXPECT_EQ(ini.readInteger("S", "K", -1), c.asInt) << c.text;
        EXPECT_EQ(ini.readBool("S", "K", true), c.asBool) << c.text;
        EXPECT_EQ(ini.readFloat("S", "K", -2.5), c.asFloat) << c.text;
    }
    // With nothing parsed or written, each read returns its fallback.
    IniFile empty;
    EXPECT_EQ(empty.readInteger("S", "K", 42), 42);
    EXPECT_FALSE(empty.readBool("S", "K", false));
    EXPECT_EQ(empty.readString("S", "K", "fb"), "fb");
}

TEST(IniFile, WritesInFirstWrittenOrderAndUpdatesInPlace)
{
    IniFile ini;
    ini.parse(QStringLiteral("[Mode]\nlng=EN\nOther=keep me\nNoEquals\n[Extra]\nX=1\n"));
    // The key line is rewritten where it stands, using the new spelling. New keys go after the
    // section's last line, even a line without '=', and a new section follows a blank line.
    ini.writeString("MODE", "LNG", "JP");
    ini.writeBool("Mode", "GPS", true);
    ini.writeInteger("New", "A", -3);
    // Floats are written in their shortest form: 0.1 stays "0.1" and 17.0 becomes "17".
    ini.writeFloat("New", "B", 0.1);
    ini.writeFloat("New", "C", 17.0);
    EXPECT_EQ(ini.lines(), QStringList({"[Mode]", "LNG=JP", "Other=keep me", "NoEquals", "GPS=1", "",
                                        "[Extra]", "X=1", "", "[New]", "A=-3", "B=0.1", "C=17", ""}));

    // Erasing matches the section name without regard to case.
    ini.eraseSection("extra");
    EXPECT_FALSE(ini.sectionExists("Extra"));
    ini.clear();
    EXPECT_TRUE(ini.lines().isEmpty());
}

TEST(IniFile, SavesUtf8WithBomAndCrLfAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("5365747570");
    IniFile ini;
    ini.writeString("Pj", "PrjName", u(u"\u73FE\u5834 \u00B7 min\u207B\u00B9"));
    ini.writeInteger("Pj", "PileLength", 1200);
    ASSERT_TRUE(ini.save(path));
    // Expected bytes: the byte order mark, then every line followed by CRLF. The trailing empty
    // line that ends each section produces the final "\r\n\r\n".
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF[Pj]\r\nPrjName=")
                                 + u(u"\u73FE\u5834 \u00B7 min\u207B\u00B9").toUtf8()
                                 + QByteArray("\r\nPileLength=1200\r\n\r\n"));

    IniFile back;
    ASSERT_TRUE(back.load(path));
    // Loading its own output must give back the identical lines.
    EXPECT_EQ(back.lines(), ini.lines());
}

TEST(IniFile, ReadsFilesWithoutBomAsUtf8OrCodePage932)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ini");
    const QString name = u(u"\u521D\u671F\u8A2D\u5B9A\u2460");

    // encodeCp932 returns an empty optional for text the code page cannot hold. The name includes
    // a circled digit.
    auto cp932 = encodeCp932(QStringLiteral("[Pj]\r\nPrjName=") + name + QStringLiteral("\r\n"));
    ASSERT_TRUE(cp932.has_value());
    writeAll(path, *cp932);
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.readString("Pj", "PrjName", ""), name);

    writeAll(path, (QStringLiteral("[Pj]\nPrjName=") + name).toUtf8());
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.readString("Pj", "PrjName", ""), name);

    // Bytes that are neither UTF-8 nor code page 932 fail the load and leave nothing.
    writeAll(path, QByteArray("[Pj]\nPrjName=\x82", 14));
    QString error;
    EXPECT_FALSE(ini.load(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ini.sections().isEmpty());

    // A missing file also fails the load.
    EXPECT_FALSE(ini.load(dir.filePath("missing")));
}

TEST(IniFile, FailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ini");
    writeAll(path, "[Old]\r\nA=1\r\n");
    IniFile ini;
    // 65536 characters push the file far past the 1 KiB limit set below.
    ini.writeString("New", "B", QString(65536, QLatin1Char('x')));
    QString error;
    {
        // Writes beyond 1 KiB fail, as on a full disk.
        FileSizeLimit limit(1024);
        EXPECT_FALSE(ini.save(path, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("[Old]\r\nA=1\r\n"));
    // A save into folders that do not exist fails.
    EXPECT_FALSE(ini.save(dir.filePath("no/such/folder/ini")));
    EXPECT_TRUE(ini.save(path));
    // 3 for the byte order mark, 7 for "[New]\r\n", 2 for "B=", 65536 for the value, then 2 each
    // for the value's line end and the blank line's.
    EXPECT_EQ(readAll(path).size(), 3 + 7 + 2 + 65536 + 2 + 2);
}
