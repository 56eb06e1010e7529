// Soil pattern lists: the line grammar, the loader and the four installed lists.
#include "core/soil/FigureList.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Each test gets its own temporary directory from the fixture. write() always writes to the same
// list.txt and truncates it, so a second call in one test replaces the first file's bytes. The
// returned path is only valid while the fixture, and so mDir, is alive.
class ListFile : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes)
    {
        const QString path = mDir.filePath(QStringLiteral("list.txt"));
        QFile f(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. A failed open is still reported, and the path is returned anyway.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    // QTemporaryDir deletes the directory and its files when the fixture is destroyed, so no list
    // leaks between tests.
    QTemporaryDir mDir;
};

// ParseFigureLine returns 0 for a comment or blank line and leaves the figure untouched. It
// returns 1 when it read the fields, and -1 when a number field fails. Fields are written one at a
// time, so a failure keeps the fields already read: "1000,12,Clay,red" sets id, kind and name,
// then leaves colour 77. The fourth field is a colour number for kinds 12 and 13, and otherwise a
// bitmap name. Spaces are tolerated around numbers but kept in the name. An empty trailing field
// or a missing field leaves the old value, and a fifth field is ignored.
TEST(FigureLine, FieldsFillThePendingFigure)
{
    struct Case {
        const char* line;
        int result;
        int id;
        int kind;
        const char* name;
        const char* bitmap;
        int colour;
    };
    // Each line is parsed into a figure that held: 9, 0, "old", "old.bmp", 77.
    const Case cases[] = {
        {"/ a comment, 1, 2", 0, 9, 0, "old", "old.bmp", 77},
        {"", 0, 9, 0, "old", "old.bmp", 77},
        {"   ", 0, 9, 0, "old", "old.bmp", 77},
        {"7,0,Sand,Soil07_Sand.bmp", 1, 7, 0, "Sand", "Soil07_Sand.bmp", 77},
        {" 7 , 10 , Sand,Soil07_Sand.bmp,extra", 1, 7, 10, " Sand", "Soil07_Sand.bmp", 77},
        {"1000,12,Clay,255", 1, 1000, 12, "Clay", "old.bmp", 255},
        {"1013, 13 ,Silt mixtures, 9223820 ", 1, 1013, 13, "Silt mixtures", "old.bmp", 9223820},
        {"3,0,,x.bmp", 1, 3, 0, ",x.bmp", "old.bmp", 77}, // the empty name merges into the next field
        {"4,1", 1, 4, 1, "old", "old.bmp", 77},
        {"x,0,Sand,a.bmp", -1, 9, 0, "old", "old.bmp", 77},
        {"5,zero,Sand,a.bmp", -1, 5, 0, "old", "old.bmp", 77},
        {"1000,12,Clay,red", -1, 1000, 12, "Clay", "old.bmp", 77},
        {"6,0,Silt,", 1, 6, 0, "Silt", "old.bmp", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh figure for each case, so every expected row starts from the same 9, 0, "old",
        // "old.bmp", 77.
        TPIn_Figure figure{9, 0, QStringLiteral("old"), QStringLiteral("old.bmp"), 77};
        EXPECT_EQ(ParseFigureLine(figure, QString::fromUtf8(c.line)), c.result);
        EXPECT_EQ(figure.id, c.id);
        EXPECT_EQ(figure.kind, c.kind);
        EXPECT_EQ(figure.name, QString::fromUtf8(c.name));
        EXPECT_EQ(figure.bitmapFile, QString::fromUtf8(c.bitmap));
        EXPECT_EQ(figure.colour, c.colour);
    }
}

// The bytes mix a byte-order mark, CRLF and LF endings, a blank line and no final newline. The
// loader keeps one pending figure across lines, so fields a short line omits carry over from the
// line before. Here "7,0,Sand" gives no colour and inherits 255 from the Clay line. The comment
// and blank lines add no figure, which leaves four.
TEST_F(ListFile, ShortLinesKeepWhatTheLinesBeforeThemSet)
{
    const QString path = write("\xEF\xBB\xBF/ list\r\n"
                               "1000,12,Clay,255\r\n"
                               "7,0,Sand\r\n"
                               "\r\n"
                               "1001,12,Silt\n"
                               "8,0,Silty sand,Soil08_SiltySand.bmp");
    TPIn_Histogram column;
    QString error;
    ASSERT_TRUE(loadFigureListFile(column, path, &error)) << error.toStdString();
    ASSERT_EQ(column.figures.size(), 4u);
    EXPECT_EQ(column.figures[1].id, 7);
    EXPECT_EQ(column.figures[1].colour, 255) << "a pattern line keeps the colour before it";
    EXPECT_EQ(column.figures[2].colour, 255);
    EXPECT_EQ(column.figures[3].bitmapFile, QStringLiteral("Soil08_SiltySand.bmp"));
    EXPECT_EQ(column.figures[3].colour, 255);
    EXPECT_EQ(column.figures[0].name, QStringLiteral("Clay"))
        << "the byte-order mark is not part of the text";
}

TEST_F(ListFile, DamagedLinesAreSkippedAndReported)
{
    const QString path = write("1,0,Gravel,g.bmp\nx,0,Bad,b.bmp\n2,0,Sand,s.bmp\n1000,12,Clay,blue\n");
    TPIn_Histogram column;
    QString error;
    EXPECT_FALSE(loadFigureListFile(column, path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("2, 4"))) << error.toStdString();
    ASSERT_EQ(column.figures.size(), 2u);
    EXPECT_EQ(column.figures[0].name, QStringLiteral("Gravel"));
    EXPECT_EQ(column.figures[1].name, QStringLiteral("Sand"));
}

// Loading replaces the catalogue even when the file holds no figures. A file of comments only
// counts as success and leaves the list empty.
TEST_F(ListFile, CommentsOnlyGiveAnEmptyCatalogue)
{
    TPIn_Histogram column;
    column.figures.push_back({1, 0, QStringLiteral("kept?"), {}, 0});
    EXPECT_TRUE(loadFigureListFile(column, write("/ nothing\n/ here\n")));
    EXPECT_TRUE(column.figures.empty());
}

// When the file cannot be opened, the loader fails with a message before touching the catalogue,
// so the existing figure survives.
TEST_F(ListFile, AMissingFileLeavesTheCatalogueAlone)
{
    TPIn_Histogram column;
    column.figures.push_back({1, 0, QStringLiteral("kept"), {}, 0});
    QString error;
    EXPECT_FALSE(loadFigureListFile(column, mDir.filePath(QStringLiteral("none.txt")), &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_EQ(column.figures.size(), 1u);
    EXPECT_EQ(column.figures[0].name, QStringLiteral("kept"));
    // LoadFigureList takes a list name rather than a path, and fails on an empty name without
    // clearing the figures.
    EXPECT_FALSE(LoadFigureList(column, QString(), &error)) << "a language without a list name";
    EXPECT_EQ(column.figures.size(), 1u);
}

// Per-kind tallies for one language's list. Colour classes are collected as id sequences instead,
// so their order can be checked.
struct Counts {
    int base = 0;
    int byClass = 0;
    int quality = 0;
    int admixture = 0;
};

// Each of the four shipped languages must load a list with the same shape: 25 base soils, 25 by
// class, 9 qualities, 8 admixtures, and six colour classes of each of the two kinds, in id order.
// Every named pattern must have its bitmap in the "bmp" folder beside the resources folder. Colour
// classes are exempt from that check because they carry a colour, not a bitmap.
TEST(InstalledLists, EveryLanguageLoadsACompleteCatalogue)
{
    const QString bmp = pathBeside(resourceFolder(), QStringLiteral("bmp"));
    for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        SCOPED_TRACE(base);
        const QString name = figureListFileName(base);
        EXPECT_TRUE(name.startsWith(QStringLiteral("bmplist_"))) << name.toStdString();
        TPIn_Histogram column;
        QString error;
        ASSERT_TRUE(LoadFigureList(column, name, &error)) << error.toStdString();

        Counts counts;
        QSet<int> baseIds;
        std::vector<int> classes;
        std::vector<int> pptClasses;
        for (const TPIn_Figure& f : column.figures) {
            switch (f.kind) {
            case TPIn_Figure::BaseSoil:
                ++counts.base;
                baseIds.insert(f.id);
                break;
            case TPIn_Figure::BaseSoilByClass: ++counts.byClass; break;
            case TPIn_Figure::Quality: ++counts.quality; break;
            case TPIn_Figure::Admixture: ++counts.admixture; break;
            case TPIn_Figure::ColourClass: classes.push_back(f.id); break;
            case TPIn_Figure::PptColourClass: pptClasses.push_back(f.id); break;
            // Any kind outside the six known ones fails the test, so a typo in a kind field is
            // caught.
            default: ADD_FAILURE() << "kind " << f.kind;
            }
            EXPECT_FALSE(f.name.trimmed().isEmpty()) << f.id;
            if (f.kind != TPIn_Figure::ColourClass && f.kind != TPIn_Figure::PptColourClass) {
                EXPECT_TRUE(QFileInfo::exists(pathBeside(bmp, f.bitmapFile))) << f.bitmapFile.toStdString();
            }
        }
        EXPECT_EQ(counts.base, 25);
        EXPECT_EQ(counts.byClass, 25);
        EXPECT_EQ(counts.quality, 9);
        EXPECT_EQ(counts.admixture, 8);
        EXPECT_EQ(classes, (std::vector<int>{1000, 1001, 1002, 1003, 1004, 1005})) << "in id order";
        EXPECT_EQ(pptClasses, (std::vector<int>{1010, 1011, 1012, 1013, 1014, 1015}));
        // A second pass, because a by-class figure may come before its base figure in the file.
        // All base ids must be collected first.
        for (const TPIn_Figure& f : column.figures) {
            if (f.kind == TPIn_Figure::BaseSoilByClass) {
                EXPECT_TRUE(baseIds.contains(f.id))
                    << "every classified soil is drawn through a base soil: " << f.id;
            }
        }
    }
}

// Reloading in another language replaces every name, including a colour class name edited in
// memory. The figures are looked up by id and kind, so the check does not depend on positions.
TEST(InstalledLists, ANewLanguageReplacesEveryName)
{
    TPIn_Histogram column;
    ASSERT_TRUE(LoadFigureList(column, figureListFileName(kLangJapanese)));
    const int sand = column.FindFigure(7, TPIn_Figure::BaseSoil);
    ASSERT_GE(sand, 0);
    EXPECT_EQ(column.figures[static_cast<std::size_t>(sand)].name, QStringLiteral("砂"));
    column.figures[static_cast<std::size_t>(column.FindFigure(1000, TPIn_Figure::ColourClass))].name =
        QStringLiteral("renamed");
    ASSERT_TRUE(LoadFigureList(column, figureListFileName(kLangEnglish)));
    EXPECT_EQ(column.figures[static_cast<std::size_t>(column.FindFigure(7, TPIn_Figure::BaseSoil))].name,
              QStringLiteral("Sand"));
    EXPECT_EQ(
        column.figures[static_cast<std::size_t>(column.FindFigure(1000, TPIn_Figure::ColourClass))].name,
        QStringLiteral("Clay"));
    // With the catalogue emptied, a reload must refill it before layer text can be built. The
    // layer keeps only ids (base 7, quality 101, admixture 201), so its text comes entirely from
    // the loaded names.
    column.figures.clear();
    column.Layers().push_back({});
    column.Layers()[0].baseId = 7;
    column.Layers()[0].qualityId = 101;
    column.Layers()[0].admixtureId = 201;
    // Column kind 0 makes GetLayerText look the base id up among base-soil figures. With kind 12
    // it would look for a colour class instead.
    column.blocks[0].columnKind = 0;
    ASSERT_TRUE(LoadFigureList(column, figureListFileName(kLangEnglish)));
    EXPECT_EQ(column.GetLayerText(0, kLangEnglish), QStringLiteral("Fine Sand with gravel"));
    ASSERT_TRUE(LoadFigureList(column, figureListFileName(kLangJapanese)));
    EXPECT_EQ(column.GetLayerText(0, kLangJapanese), QStringLiteral("礫混じり 細 砂"));
}

} // namespace
