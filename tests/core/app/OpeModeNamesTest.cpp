// Operation-mode names: from the name file beside the program, else from the
// catalogue.
#include "core/app/OpeModeNames.h"
#include "core/platform/Catalogue.h"

#include "core/platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

using namespace talvero;

namespace {

// The four language bases the name table is filled for; countNonEmpty walks only these.
constexpr int kBases[] = {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese};

class OpeModeNamesTest : public ::testing::Test {
protected:
    // Without the program catalogue the fallback names cannot be checked, and every file test
    // needs a fresh temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(programCatalogueError().isEmpty());
        ASSERT_TRUE(mDir.isValid());
    }

    // Path of the name file inside the fixture's folder; no file exists there until loadFrom
    // writes one.
    QString nameFile() const { return mDir.filePath(QString::fromLatin1(OpeModeNames::kFileName)); }

    // Loads from a folder that holds the given bytes as the name file.
    OpeModeNames loadFrom(const QByteArray& bytes)
    {
        QFile file(nameFile());
        // Truncate replaces any earlier content if a test writes twice.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        OpeModeNames names;
        names.loadOpeNames(nameFile());
        return names;
    }

    // Walks every base, group, mode and number, so the count shows exactly how many names a file
    // supplied and that none came from the catalogue.
    int countNonEmpty(const OpeModeNames& names)
    {
        int count = 0;
        for (int base : kBases)
            for (int g = 0; g < OpeModeNames::kGroups; ++g)
                for (int c = 0; c < OpeModeNames::kPressInModes; ++c)
                    for (int n = 0; n < OpeModeNames::kNumbers; ++n)
                        count += names.name(base, g, c, n).isEmpty() ? 0 : 1;
        return count;
    }

    QTemporaryDir mDir;
};

// Section names join a group prefix (OPE, ATD and ATU for groups 0, 1 and 2), a two-letter mode
// code and the number digit. Catalogue ids are 5500 + 30 x mode + 10 x group + number, so (2, 2,
// 3) gives 5500 + 60 + 20 + 3 = 5583.
TEST_F(OpeModeNamesTest, SectionNamesAndCatalogueIds)
{
    EXPECT_EQ(OpeModeNames::sectionName(0, 0, 1), QStringLiteral("OPE_SS1"));
    EXPECT_EQ(OpeModeNames::sectionName(2, 6, 9), QStringLiteral("ATU_PA9"));
    EXPECT_EQ(OpeModeNames::sectionName(1, 7, 0), QStringLiteral("ATD_VN0"));
    EXPECT_EQ(OpeModeNames::catalogueId(0, 0, 1), 5501);
    EXPECT_EQ(OpeModeNames::catalogueId(2, 0, 3), 5523);
    EXPECT_EQ(OpeModeNames::catalogueId(0, 4, 2), 5622);
    EXPECT_EQ(OpeModeNames::catalogueId(2, 2, 3), 5583);
    EXPECT_EQ(OpeModeNames::catalogueId(2, 7, 9), 5739);
}

// With nothing at the path, every name comes from the catalogue.
TEST_F(OpeModeNamesTest, WithoutAFileTheCatalogueNamesEveryMode)
{
    OpeModeNames names;
    names.loadOpeNames(nameFile());

    // The English names of every press-in mode, as laid out in the catalogue.
    const QString power = QStringLiteral("Power Mode"), eco = QStringLiteral("Eco Mode"),
                  superEco = QStringLiteral("Super Eco Mode"), assembly = QStringLiteral("Assembly mode"),
                  autoIn = QStringLiteral("PARAM. SET. Auto Press-in"),
                  autoInPosture = QStringLiteral("PARAM. SET. Auto Press-in(Posture CORR.)"),
                  autoOut = QStringLiteral("PARAM. SET. Auto Extraction"),
                  autoOutPosture = QStringLiteral("PARAM. SET. Auto Extraction(Posture CORR.)"),
                  bedrock = QStringLiteral("PARAM. SET. Auto Press-in(Bedrock press-in exclusive use)");
    const struct {
        int mode;
        QString atd3;
        QString atu3;
        bool atd;
        bool atu;
    } rows[] = {
        {0, {}, QStringLiteral("Friction-cutting Auto Extraction"), true, true},
        {1, {}, {}, true, true},
        {2, QStringLiteral("QRV Auto Press-in"), QStringLiteral("QRV Auto Extraction"), true, true},
        {3, bedrock, {}, true, false},
        {4, {}, {}, true, true},
        {5, {}, {}, true, true},
        {6, {}, {}, false, false},
        {7, bedrock, {}, true, false},
    };
    // Group 0 names numbers 1, 2, 3 and 5 alike in all modes. Groups 1 and 2 name numbers 1 and 2
    // where the row allows them, and number 3 only in some modes.
    for (const auto& r : rows) {
        for (int n = 0; n < OpeModeNames::kNumbers; ++n) {
            const QString ope[] = {{}, power, eco, superEco, {}, assembly, {}, {}, {}, {}};
            EXPECT_EQ(names.name(kLangEnglish, 0, r.mode, n), ope[n]) << r.mode << " " << n;
            const QString atd = !r.atd   ? QString()
                                : n == 1 ? autoIn
                                : n == 2 ? autoInPosture
                                : n == 3 ? r.atd3
                                         : QString();
            EXPECT_EQ(names.name(kLangEnglish, 1, r.mode, n), atd) << r.mode << " " << n;
            const QString atu = !r.atu   ? QString()
                                : n == 1 ? autoOut
                                : n == 2 ? autoOutPosture
                                : n == 3 ? r.atu3
                                         : QString();
            EXPECT_EQ(names.name(kLangEnglish, 2, r.mode, n), atu) << r.mode << " " << n;
        }
    }
    // Number 1 is empty exactly for mode 6 in groups 1 and 2 and for modes 3 and 7 in group 2, in
    // all four languages.
    for (int base : kBases) {
        for (int g = 0; g < OpeModeNames::kGroups; ++g)
            for (int c = 0; c < OpeModeNames::kPressInModes; ++c)
                EXPECT_EQ(names.name(base, g, c, 1).isEmpty(),
                          g > 0 && (c == 6 || (g == 2 && (c == 3 || c == 7))))
                    << base << " " << g << " " << c;
        // The file-less table returns the catalogue text at the id catalogueId gives, here 5622.
        EXPECT_EQ(names.name(base, 0, 4, 2), catalogueText(base, 5622));
    }
    // A base that is not one of the four gets no name.
    EXPECT_TRUE(names.name(40000, 0, 0, 1).isEmpty());
}

// A readable file replaces the catalogue entirely: one key leaves every other name empty rather
// than filled from the catalogue.
TEST_F(OpeModeNamesTest, AFileWithOneKeyLeavesEveryOtherNameEmpty)
{
    const OpeModeNames names = loadFrom("[OPE_SS1]\r\nEN=Power Mode\r\n");
    EXPECT_EQ(names.name(kLangEnglish, 0, 0, 1), QStringLiteral("Power Mode"));
    EXPECT_EQ(countNonEmpty(names), 1);
}

// A leading byte-order mark is skipped, and section and key names match in any letter case.
TEST_F(OpeModeNamesTest, SectionAndKeyNamesMatchWithoutCase)
{
    const OpeModeNames names = loadFrom("\xEF\xBB\xBF[ope_ss1]\r\njp=パワーモード\r\nen=Power\r\n"
                                        "[Atu_Pa9]\r\nCh=末项\r\npT=Último\r\n");
    EXPECT_EQ(names.name(kLangJapanese, 0, 0, 1), QStringLiteral("パワーモード"));
    EXPECT_EQ(names.name(kLangEnglish, 0, 0, 1), QStringLiteral("Power"));
    EXPECT_EQ(names.name(kLangChinese, 2, 6, 9), QStringLiteral("末项"));
    EXPECT_EQ(names.name(kLangPortuguese, 2, 6, 9), QStringLiteral("Último"));
    EXPECT_EQ(countNonEmpty(names), 4);
}

// Line feeds alone also end lines. Mode and number above the table are clamped to its last entry,
// so (12, 200) reads (7, 9). Negative values and groups outside 0 to 2 give no name.
TEST_F(OpeModeNamesTest, ModeAndNumberAreLimitedToTheTable)
{
    const OpeModeNames names = loadFrom("[ATD_VN9]\nEN=last\n[ATD_SS0]\nEN=first\n");
    EXPECT_EQ(names.name(kLangEnglish, 1, 7, 9), QStringLiteral("last"));
    EXPECT_EQ(names.name(kLangEnglish, 1, 12, 200), QStringLiteral("last"));
    EXPECT_EQ(names.name(kLangEnglish, 1, 0, 0), QStringLiteral("first"));
    // Below the table there is no name.
    for (auto [mode, number] : {std::pair{-3, -1}, {-1, 0}, {0, -1}, {std::numeric_limits<int>::min(), 0}})
        EXPECT_TRUE(names.name(kLangEnglish, 1, mode, number).isEmpty()) << mode << " " << number;
    EXPECT_TRUE(names.name(kLangEnglish, 3, 0, 0).isEmpty());
    EXPECT_TRUE(names.name(kLangEnglish, -1, 0, 0).isEmpty());
}

// Without a byte-order mark, text that is not valid UTF-8 is read in code page 932.
TEST_F(OpeModeNamesTest, AFileInTheLegacyCodePageIsRead)
{
    // "[OPE_SJ2]" EN and JP "エコ" in code page 932, no byte-order mark.
    const OpeModeNames names = loadFrom("[OPE_SJ2]\r\nJP=\x83\x47\x83\x52\r\nEN=Eco\r\n");
    EXPECT_EQ(names.name(kLangJapanese, 0, 1, 2), QStringLiteral("エコ"));
    EXPECT_EQ(names.name(kLangEnglish, 0, 1, 2), QStringLiteral("Eco"));
}

// A file that decodes in neither encoding counts as no file, so the catalogue supplies every name
// again.
TEST_F(OpeModeNamesTest, AnUnreadableFileFallsBackToTheCatalogue)
{
    // Bytes that are neither UTF-8 nor code page 932.
    const OpeModeNames names = loadFrom("[OPE_SS1]\r\nEN=\x80\xFF\r\n");
    EXPECT_EQ(names.name(kLangEnglish, 0, 0, 1), QStringLiteral("Power Mode"));
    EXPECT_EQ(names.name(kLangChinese, 2, 2, 3), catalogueText(kLangChinese, 5583));

    // A folder of that name is no file either.
    QTemporaryDir other;
    // A folder at the file's path also counts as no file.
    ASSERT_TRUE(QDir(other.path()).mkdir(QString::fromLatin1(OpeModeNames::kFileName)));
    OpeModeNames fromFolder;
    fromFolder.loadOpeNames(other.filePath(QString::fromLatin1(OpeModeNames::kFileName)));
    EXPECT_EQ(fromFolder.name(kLangEnglish, 0, 0, 2), QStringLiteral("Eco Mode"));
}

} // namespace
