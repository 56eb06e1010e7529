// The catalogue file reader, the look-up by base and id, and the language rules.
#include "core/platform/Catalogue.h"

#include "core/platform/Folders.h"
#include "core/platform/TextFile.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace talvero;

namespace {

// Gives each test its own temporary folder. Every write goes to one fixed file name, so a later
// write replaces the bytes of an earlier one.
class CatalogueFile : public ::testing::Test {
protected:
    // Truncate keeps a shorter second write from leaving the tail of a longer first one. A failed
    // open is only recorded, and the path is still returned so that the load under test meets the
    // problem itself.
    QString write(const QByteArray& bytes)
    {
        const QString path = mDir.filePath(QStringLiteral("catalogue.tsv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // Destroyed with the fixture after each test, taking the folder and file with it.
    QTemporaryDir mDir;
};

TEST_F(CatalogueFile, ReadsRowsPerLanguageWithEscapesAndGaps)
{
    // The header row starts with a UTF-8 byte order mark. The comment and blank lines add no
    // entries, and every line ends in CRLF except the last. The last row's first cell is written
    // here as a backslash escape inside blanks, so its expected text shows that cells are not
    // trimmed.
    const QString path = write("\xEF\xBB\xBFid\tJapanese\tEnglish\tChinese\tPortuguese\r\n"
                               "# a comment line\r\n"
                               "\r\n"
                               "2923\t土質\\n柱状図\tBorehole\\nLog\t钻孔\\n柱状图\tPerfil de\\nsondagem\r\n"
                               "1021\t日本語のみ\t\t中文\t\r\n"
                               "7\t a\\\\b \tx\\ty\t\t\n");
    Catalogue catalogue;
    QString error;
    ASSERT_TRUE(catalogue.load(path, &error)) << error.toStdString();
    EXPECT_EQ(catalogue.text(kLangEnglish, 2923), QStringLiteral("Borehole\nLog"));
    EXPECT_EQ(catalogue.text(kLangJapanese, 2923), QStringLiteral("土質\n柱状図"));
    EXPECT_EQ(catalogue.text(kLangChinese, 1021), QStringLiteral("中文"));
    // contains takes the sum of a base and an id. An empty cell adds no entry, yet text still
    // answers it with an empty string.
    EXPECT_FALSE(catalogue.contains(kLangEnglish + 1021));
    EXPECT_TRUE(catalogue.text(kLangPortuguese, 1021).isEmpty());
    EXPECT_EQ(catalogue.text(kLangJapanese, 7), QStringLiteral(" a\\b "));
    EXPECT_EQ(catalogue.text(kLangEnglish, 7), QStringLiteral("x\ty"));
    // A value that is none of the four bases gives empty text instead of failing.
    EXPECT_TRUE(catalogue.text(40000, 7).isEmpty());
    // Only non-empty cells count: four for row 2923, two each for rows 1021 and 7. The header and
    // comment lines add none.
    EXPECT_EQ(catalogue.size(), 4 + 2 + 2);
}

// Row shapes that must be refused: a row is exactly an id plus four cells, the id is a
// non-negative number below 10000, only known escapes are allowed, a backslash may not end a cell,
// and each id appears once.
TEST_F(CatalogueFile, MalformedFilesFailAndLeaveTheCatalogueEmpty)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"too few cells", "1\ta\tb\tc\n"},
        {"too many cells", "1\ta\tb\tc\td\te\n"},
        {"id not a number", "x1\ta\tb\tc\td\n"},
        {"id beyond one base", "10000\ta\tb\tc\td\n"},
        {"negative id", "-1\ta\tb\tc\td\n"},
        {"unknown escape", "1\ta\\qb\tb\tc\td\n"},
        {"backslash at the end", "1\ta\\\tb\tc\td\n"},
        {"id given twice", "1\ta\tb\tc\td\n1\te\tf\tg\th\n"},
    };
    for (const auto& c : cases) {
        Catalogue catalogue;
        // Loading a good file first shows that a failed load clears existing entries, not only
        // that it adds none.
        ASSERT_TRUE(catalogue.load(write("5\tgood\tgood\tgood\tgood\n")));
        QString error;
        EXPECT_FALSE(catalogue.load(write(c.bytes), &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(catalogue.size(), 0) << c.name;
    }
    // A file that does not exist fails the same way, with a message.
    Catalogue missing;
    QString error;
    EXPECT_FALSE(missing.load(mDir.filePath(QStringLiteral("absent.tsv")), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Each base leads to the next in button order, with Portuguese wrapping to Japanese. Any other
// value, including 5 and negatives, restarts at Japanese.
TEST(CatalogueLanguage, CycleFollowsTheLanguageButtonOrder)
{
    const int cases[][2] = {
        {kLangJapanese, kLangEnglish},
        {kLangEnglish, kLangChinese},
        {kLangChinese, kLangPortuguese},
        {kLangPortuguese, kLangJapanese},
        {40000, kLangJapanese},
        {-1, kLangJapanese},
        {5, kLangJapanese},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextLanguageBase(c[0]), c[1]) << c[0];
}

TEST(CatalogueLanguage, FontFamilyAndFactorPerBase)
{
    // One factor per language, in base order. The unknown bases in the cases below get the same
    // family and factor as Japanese, and languageIndex gives -1 for them.
    const LanguageFactors popup{1.0, 0.95, 0.7, 0.95};
    const struct {
        int base;
        const char* family;
        double factor;
        int index;
    } cases[] = {
        {kLangJapanese, "メイリオ", 1.0, 0}, {kLangEnglish, "Segoe UI", 0.95, 1},
        {kLangChinese, "SimSun", 0.7, 2},    {kLangPortuguese, "Segoe UI", 0.95, 3},
        {40000, "メイリオ", 1.0, -1},        {-10000, "メイリオ", 1.0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageFontFamily(c.base), QString::fromUtf8(c.family)) << c.base;
        EXPECT_EQ(popup.forBase(c.base), c.factor) << c.base;
        EXPECT_EQ(languageIndex(c.base), c.index) << c.base;
        // applyLanguageFont changes only the family: the point size and weight set here must
        // survive.
        QFont font(QStringLiteral("Tahoma"), 17, QFont::Bold);
        applyLanguageFont(font, c.base);
        EXPECT_EQ(font.family(), QString::fromUtf8(c.family));
        EXPECT_EQ(font.pointSize(), 17);
        EXPECT_TRUE(font.bold());
    }
}

// The window sizes truncate products formed in extended precision: a factor
// just below its decimal value must not be rounded up to the whole number.
TEST(CatalogueLanguage, ScaledPixelsTruncateTheExtendedProduct)
{
    // For example, the double nearest 0.95 lies just below it, so 0.95 × 60 comes to 56.99… and
    // truncates to 56. Likewise 0.7 × 30 gives 20. The last case, -0.5 × 3 = -1.5, shows
    // truncation toward zero rather than flooring.
    const struct {
        double factor;
        long double value;
        int expected;
    } cases[] = {
        {1.0, 60, 60},  {0.95, 60, 56}, {0.7, 60, 41},  // status popup
        {0.95, 30, 28}, {0.7, 30, 20},  {0.95, 28, 26}, // error-text window
        {0.7, 28, 19},  {1.0, 28, 28},  {0.7, 33, 23},  {0.9, 0.0L, 0}, {-0.5, 3, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaledPixels(c.factor, c.value), c.expected)
            << c.factor << " x " << static_cast<double>(c.value);
}

// setFontHeight must choose the largest pixel size whose line height fits the height given, so one
// pixel more overflows. A negative height sets the pixel size to its magnitude directly, as -13
// gives 13. Registering substitutions first makes the metrics come from fonts that are installed.
TEST(CatalogueLanguage, FontHeightFollowsTheWindowsRule)
{
    registerFontSubstitutions();
    for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        for (int height : {60, 56, 41, 28, 19, 11}) {
            QFont font;
            applyLanguageFont(font, base);
            setFontHeight(font, height);
            const int pixels = font.pixelSize();
            EXPECT_LE(QFontMetrics(font).height(), height) << base << " " << height;
            QFont bigger = font;
            bigger.setPixelSize(pixels + 1);
            EXPECT_GT(QFontMetrics(bigger).height(), height) << base << " " << height;
        }
        QFont font;
        applyLanguageFont(font, base);
        setFontHeight(font, -13);
        EXPECT_EQ(font.pixelSize(), 13);
    }
}

// Registering twice checks that repeated registration adds no substitutes. QFontInfo then shows
// which installed family each requested name resolves to.
TEST(CatalogueLanguage, SubstitutionsReachInstalledFonts)
{
    registerFontSubstitutions();
    registerFontSubstitutions();
    const struct {
        const char* requested;
        const char* installed;
        int substitutes; // registering twice adds none
    } cases[] = {
        {"メイリオ", "Noto Sans CJK JP", 1},
        {"ＭＳ ゴシック", "Noto Sans CJK JP", 1},
        {"SimSun", "Noto Sans CJK SC", 1},
        {"Segoe UI", "Roboto", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QFont::substitutes(QString::fromUtf8(c.requested)).size(), c.substitutes) << c.requested;
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(c.requested))).family(), QString::fromUtf8(c.installed))
            << c.requested;
    }
}

class CatalogueProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Checked once for the whole suite: every test below depends on the catalogue beside the
        // program having loaded without error.
        ASSERT_TRUE(programCatalogueError().isEmpty()) << programCatalogueError().toStdString();
    }
    // The four bases in button order. TextsGivenPerLanguage indexes its texts arrays in this same
    // order.
    static constexpr int kBases[] = {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese};
};

TEST_F(CatalogueProgram, LooksUpTheCatalogueBesideTheProgram)
{
    EXPECT_EQ(catalogueText(kLangEnglish, 1400), QStringLiteral("OK"));
    EXPECT_EQ(catalogueText(kLangEnglish, 57), QStringLiteral("ERROR:Start or end mark."));
    EXPECT_EQ(catalogueText(kLangEnglish, 58), QStringLiteral("ERROR:Length."));
    EXPECT_EQ(catalogueText(kLangEnglish, 59), QStringLiteral("ERROR:Checksum."));
    for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        // Id 5800 must have text in every language, while id 9999 has none and shows that a
        // missing id gives empty text.
        EXPECT_FALSE(catalogueText(base, 5800).isEmpty()) << base;
        EXPECT_TRUE(catalogueText(base, 9999).isEmpty()) << base;
    }
    EXPECT_TRUE(catalogueText(40000, 1400).isEmpty());
}

// The quoted table escapes a line break as \n and a backslash as \\.
QString unescape(const QString& cell)
{
    QString out;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell.at(i) == QLatin1Char('\\') && i + 1 < cell.size()) {
            ++i;
            out.append(cell.at(i) == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : cell.at(i));
        } else {
            out.append(cell.at(i));
        }
    }
    return out;
}

// Every English text that the windows quote, character for character
// (typos, blanks and line breaks included).
TEST_F(CatalogueProgram, EnglishTextsAreTheQuotedOnes)
{
    // The quoted table comes from the source tree, not from beside the program. Each line is an
    // id, a tab, and the escaped text.
    QString content;
    ASSERT_TRUE(readTextFile(QStringLiteral(TALVERO_SOURCE_DIR "/tests/core/platform/catalogue_quoted.tsv"),
                             TextFallback::Utf8, &content));
    int checked = 0;
    for (const QString& line : splitLines(content)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // The tab must come after at least one character. Note that toInt gives 0 for an id that
        // is not a number.
        ASSERT_GT(tab, 0) << line.toStdString();
        const int id = line.left(tab).toInt();
        const QString expected = unescape(line.mid(tab + 1));
        EXPECT_EQ(catalogueText(kLangEnglish, id).toStdString(), expected.toStdString()) << "id " << id;
        ++checked;
    }
    // Guards against a table that is empty or was skipped: more than 450 texts must have been
    // compared.
    EXPECT_GT(checked, 450);
}

TEST_F(CatalogueProgram, EveryIdHasAllFourLanguages)
{
    const Catalogue& catalogue = programCatalogue();
    int ids = 0;
    // Walks every id from 0 up to kLangEnglish. Another language may only have text where Japanese
    // has it. Ids 6600 and 6602 must be Japanese only, and every other Japanese id needs non-empty
    // text in all three other languages.
    for (int id = 0; id < kLangEnglish; ++id) {
        const bool japanese = catalogue.contains(kLangJapanese + id);
        const bool other = catalogue.contains(kLangEnglish + id) || catalogue.contains(kLangChinese + id)
                           || catalogue.contains(kLangPortuguese + id);
        if (!japanese) {
            EXPECT_FALSE(other) << "id " << id << " lacks its Japanese text";
            continue;
        }
        ++ids;
        if (id == 6600 || id == 6602) {
            EXPECT_FALSE(other) << "id " << id << " belongs to the Japanese base only";
            continue;
        }
        for (int base : {kLangEnglish, kLangChinese, kLangPortuguese})
            EXPECT_FALSE(catalogue.text(base, id).isEmpty()) << "id " << id << " at " << base;
    }
    // Over 700 ids with Japanese text must exist, so a nearly empty catalogue cannot pass.
    EXPECT_GT(ids, 700);
}

TEST_F(CatalogueProgram, TextsGivenPerLanguage)
{
    // Texts are listed in kBases order. An empty string means the id has no text in that language.
    const struct {
        int id;
        const char* texts[4];
    } cases[] = {
        {6600, {"Select Language", "", "", ""}},
        {6601, {"日本語", "English", "中文", "Português"}},
        {6602, {"*You can change the language later", "", "", ""}},
        {2928, {"bmplist_jp.txt", "bmplist_en.txt", "bmplist_ch.txt", "bmplist_PT.txt"}},
        {57,
         {"エラー:開始または終了マーク。", "ERROR:Start or end mark.", "错误:起始或结束标记。",
          "ERRO:Marca de início ou de fim."}},
    };
    for (const auto& c : cases) {
        for (int l = 0; l < 4; ++l)
            EXPECT_EQ(catalogueText(kBases[l], c.id), QString::fromUtf8(c.texts[l]))
                << c.id << " at " << kBases[l];
    }
    EXPECT_EQ(catalogueText(kLangEnglish, 58), QStringLiteral("ERROR:Length."));
    EXPECT_EQ(catalogueText(kLangEnglish, 59), QStringLiteral("ERROR:Checksum."));
    EXPECT_TRUE(catalogueText(40000, 6601).isEmpty());
}

// Portuguese texts are written with Latin punctuation, even where a quoted
// English text carries a full-width question mark.
TEST_F(CatalogueProgram, PortugueseTextsUseLatinPunctuation)
{
    // Scans every Portuguese text in the id range. Ids without Portuguese text give empty strings,
    // which pass trivially.
    const QString fullWidth = QStringLiteral("？！。、：（）「」“”");
    for (int id = 0; id < kLangEnglish; ++id) {
        const QString text = catalogueText(kLangPortuguese, id);
        for (QChar c : fullWidth)
            EXPECT_FALSE(text.contains(c)) << "id " << id << ": " << text.toStdString();
    }
}

// The status panel strips the set-value mark (text 3147) from set captions, so
// every set caption must carry the mark of its own language.
TEST_F(CatalogueProgram, SetCaptionsCarryTheSetMark)
{
    // 44 set captions: two runs of 19 ids each plus six single ids.
    std::vector<int> ids;
    for (int id = 2725; id <= 2743; ++id)
        ids.push_back(id);
    for (int id = 3030; id <= 3048; ++id)
        ids.push_back(id);
    for (int id : {2752, 2753, 2754, 3140, 3141, 3142})
        ids.push_back(id);
    for (int base : kBases) {
        // The mark is looked up per language, so each caption is checked against its own
        // language's mark.
        const QString mark = catalogueText(base, 3147);
        ASSERT_FALSE(mark.isEmpty()) << base;
        for (int id : ids)
            EXPECT_TRUE(catalogueText(base, id).contains(mark)) << id << " at " << base;
    }
}

TEST_F(CatalogueProgram, ErrorLinesStartWithTheirNumber)
{
    int numberOnly = 0;
    // Error texts sit at 5000 plus the error number. Indexes 0 to 63 map to numbers 0 to 63, and
    // 64 to 127 map to 100 to 163 through i + 36. The prefix is the number zero-padded to three
    // digits plus a colon, so 7 gives "007:" and 100 gives "100:".
    for (int i = 0; i < 128; ++i) {
        const int number = i < 64 ? i : i + 36;
        const QString prefix = QStringLiteral("%1:").arg(number, 3, 10, QLatin1Char('0'));
        for (int base : kBases)
            EXPECT_TRUE(catalogueText(base, 5000 + number).startsWith(prefix)) << number << " at " << base;
        // An English text equal to its bare prefix has no description after the number. Exactly 23
        // such texts are expected.
        if (catalogueText(kLangEnglish, 5000 + number) == prefix)
            ++numberOnly;
    }
    EXPECT_EQ(numberOnly, 23);
    // The first and last numbers of both runs are among the bare ones.
    for (int number : {0, 63, 100, 163})
        EXPECT_EQ(catalogueText(kLangEnglish, 5000 + number),
                  QStringLiteral("%1:").arg(number, 3, 10, QLatin1Char('0')));
}

} // namespace
