// Reference and comparison piles read from their files into the lines of
// the main surface, and the lists after a comparison pile became a
// reference pile.
#include "core/graph/CompareData.h"
#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/files/FormatDetect.h"
#include "core/files/PildWriter.h"
#include "core/files/PilxWriter.h"
#include "core/files/SectionReader.h"
#include "core/graph/DrawGraph.h"
#include "core/graph/DrawLine.h"
#include "core/platform/Catalogue.h"
#include "core/platform/TextFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace talvero;

namespace {

// The comparison lines of the settings on a surface of their own, the files
// in a folder of their own, and a reader that reads them as the window does.
class CompareLoad : public ::testing::Test {
protected:
    // Builds one drawable line per comparison-line definition so that `findLine` can find every
    // reference and comparison id, and wires the hooks that `loadCompareData` calls to read each
    // file and to report progress.
    CompareLoad()
    {
        // The defaults must be in place first, because `LinesC` is read right after to build the
        // surface's lines.
        mSetup.SetDefault(0);
        for (const auto& definition : mSetup.LinesC)
            mSurface.mLines.push_back(std::make_shared<TDraw_Line>(definition));
        mHooks.read = [](const QString& file, std::unique_ptr<TPIn_Data>& record) {
            const PressInFormat format = DetectPressInFormat(file);
            // A negative mode or version means the format was not recognised; returning false is
            // the failure path that the missing-file test exercises.
            if (format.dataMode < 0 || format.formatVersion < 0)
                return false;
            // The settings and soil histogram are scratch values the reader needs; only `record`
            // is handed back to the loader.
            TNVOXSetup scratch;
            scratch.SetDefault(0);
            TPIn_Histogram soil;
            return mfReadSectionFormat(format.fileToRead, format.dataMode, format.formatVersion, scratch,
                                       soil, record, file, false);
        };
        // Keeps every number reported, so a test can compare the whole sequence, e.g. {1, 2, 3, 4}
        // for one reference and three comparisons.
        mHooks.progress = [this](int number) { mNumbers.push_back(number); };
    }

    QString path(const QString& name) const { return mDir.filePath(name); }

    // A pile of `rows` samples 1 cm apart whose force is base plus the
    // sample's number and whose auger torque is base / 10.
    QString writePile(const QString& name, int rows, int base)
    {
        TNVOXSetup settings;
        settings.SetDefault(0);
        TPIn_Data record;
        for (int i = 0; i < rows; ++i) {
            // With rows 30 and base 1000, samples run 0 to 29 cm, force 1000 to 1029 and torque
            // 100, which is why a test can check `mValue / 1000 == 1` and a torque point of 100.
            record.AddUnit(i * 10, i * 10);
            EXPECT_TRUE(record.GetLastUnit()->SetItemValue(500, base + i));
            EXPECT_TRUE(record.GetLastUnit()->SetItemValue(502, base / 10));
            static_cast<void>(record.ApplyLoadedUnit());
        }
        QString error;
        // The file has to exist on disk before `loadCompareData` reads it back through the read
        // hook.
        EXPECT_TRUE(::mfWritePilx(path(name), &record, settings, nullptr, &error)) << qPrintable(error);
        return path(name);
    }

    TDraw_Line& line(int itemId)
    {
        TDraw_Line* found = findLine(mSurface, itemId);
        EXPECT_NE(found, nullptr) << itemId;
        return *found;
    }

    // Records that hold only a file path and no samples, as the last test shows, so the loader
    // must read each file to fill them.
    static PileRecordList named(const QStringList& files) { return namedPiles(files); }

    QTemporaryDir mDir;
    TNVOXSetup mSetup;
    TDraw_Graph mSurface;
    CompareLoadHooks mHooks;
    std::vector<int> mNumbers;
};

// Reference pile k uses 600+k, 609+k, 618+k, 602+k, 611+k, 620+k and 627+k; comparison pile k uses
// 604+k, 613+k, 622+k and 629+k.
TEST(CompareLines, IdsOfEachPile)
{
    EXPECT_EQ(referenceLineIds(0), (std::array<int, 7>{600, 609, 618, 602, 611, 620, 627}));
    EXPECT_EQ(referenceLineIds(1), (std::array<int, 7>{601, 610, 619, 603, 612, 621, 628}));
    EXPECT_EQ(comparisonLineIds(0), (std::array<int, 4>{604, 613, 622, 629}));
    EXPECT_EQ(comparisonLineIds(4), (std::array<int, 4>{608, 617, 626, 633}));
}

} // namespace

TEST_F(CompareLoad, OneReferenceAndThreeComparisonsAreCountedAndDrawn)
{
    mSetup.BaseData = named({writePile(QStringLiteral("ref.pilx"), 30, 1000)});
    mSetup.CompData =
        named({writePile(QStringLiteral("c1.pilx"), 20, 2000), writePile(QStringLiteral("c2.pilx"), 25, 3000),
               writePile(QStringLiteral("c3.pilx"), 40, 4000)});
    const TPIn_Data* before = mSetup.CompData[0].get();
    // Id 607 belongs to the fourth comparison, and only three are named, so this point must
    // survive the load.
    line(607).mPoints = {{1, 0, 77}};
    // The cache is filled beforehand so the end of the test can show that loading clears it.
    mSetup.CompLineValid[0][0] = true;
    mSetup.CompLineCache[0][0] = {{1, 0, 1}};

    loadCompareData(mSetup, mSurface, mHooks);

    EXPECT_EQ(mNumbers, (std::vector<int>{1, 2, 3, 4}));
    // Force, torque and time of each pile, one point per centimetre.
    EXPECT_EQ(line(600).mPoints.size(), 30u);
    // The thousands tell the piles apart.
    EXPECT_EQ(line(600).mPoints[7].mValue / 1000, 1);
    EXPECT_EQ(line(602).mPoints, line(600).mPoints) << "the alert line carries the reference's force";
    EXPECT_EQ(line(609).mPoints[7].mValue, 100);
    EXPECT_EQ(line(627).mPoints.size(), 30u);
    EXPECT_EQ(line(604).mPoints[3].mValue / 1000, 2);
    EXPECT_EQ(line(605).mPoints[3].mValue / 1000, 3);
    EXPECT_EQ(line(606).mPoints.size(), 40u);
    // Id 615 is 613+2, the torque of the third comparison: 4000 / 10 = 400.
    EXPECT_EQ(line(615).mPoints[0].mValue, 400);
    EXPECT_EQ(line(607).mPoints, (std::vector<TLineData>{{1, 0, 77}})) << "no pile, line left alone";
    EXPECT_TRUE(line(601).mPoints.empty());

    // The records read take the places of the named ones.
    ASSERT_EQ(mSetup.CompData.size(), 3);
    // The loader swaps in a newly read record rather than filling the named one in place.
    EXPECT_NE(mSetup.CompData[0].get(), before);
    EXPECT_EQ(mSetup.CompData[0]->GetCount(), 20);
    EXPECT_EQ(mSetup.CompData[2]->mFilePath, path(QStringLiteral("c3.pilx")));
    EXPECT_EQ(mSetup.BaseData[0]->GetCount(), 30);
    EXPECT_FALSE(mSetup.CompLineValid[0][0]);
    EXPECT_TRUE(mSetup.CompLineCache[0][0].empty());
}

TEST_F(CompareLoad, AFileThatFailsKeepsItsRecordAndEmptiesItsLines)
{
    // COMP. 2's lines still show the pile that stood there before the list moved.
    const QString missing = path(QStringLiteral("gone.pilx"));
    // The middle name points to no file, so the read hook returns false for it.
    mSetup.CompData = named({writePile(QStringLiteral("c1.pilx"), 20, 2000), missing,
                             writePile(QStringLiteral("c3.pilx"), 40, 4000)});
    const TPIn_Data* failed = mSetup.CompData[1].get();
    for (int id : comparisonLineIds(1))
        line(id).mPoints = {{1, 0, 5}, {1, 1, 6}};

    loadCompareData(mSetup, mSurface, mHooks);

    EXPECT_EQ(mNumbers, (std::vector<int>{1, 2, 2})) << "a failed comparison file is not counted";
    for (int id : comparisonLineIds(1))
        EXPECT_TRUE(line(id).mPoints.empty()) << id;
    // The failed slot still holds the same record with its path, while its four lines were
    // emptied.
    EXPECT_EQ(mSetup.CompData[1].get(), failed);
    EXPECT_EQ(mSetup.CompData[1]->mFilePath, missing);
    EXPECT_EQ(line(604).mPoints.size(), 20u);
    EXPECT_EQ(line(606).mPoints.size(), 40u);

    // A reference file that fails is counted all the same.
    mNumbers.clear();
    // A failing reference still gives a report, so with one comparison the numbers are {1, 2}.
    mSetup.BaseData = named({missing});
    mSetup.CompData = named({path(QStringLiteral("c1.pilx"))});
    line(600).mPoints = {{1, 0, 5}};
    loadCompareData(mSetup, mSurface, mHooks);
    EXPECT_EQ(mNumbers, (std::vector<int>{1, 2}));
    EXPECT_TRUE(line(600).mPoints.empty());
    EXPECT_EQ(line(604).mPoints.size(), 20u);
}

TEST_F(CompareLoad, ADescriptionFileInAnyCaseGivesOnePointPerSample)
{
    // The upper-case extension checks that a description file is recognised whatever the case of
    // its name.
    const QString file = path(QStringLiteral("drawn.PILD"));
    {
        // A description file written from drawn lines, one row per centimetre.
        const std::vector<TLineData> time = {{1, 0, 0}, {1, 1, 10}, {1, 2, 20}};
        // The middle force point carries flag 0; after reading it comes back as {0, 1, -1}, as the
        // expectation below shows.
        const std::vector<TLineData> force = {{1, 0, 30}, {0, 1, 0}, {1, 2, 32}};
        TNVOXSetup settings;
        settings.SetDefault(0);
        TPIn_Data record;
        TextWriter out;
        writePildText(
            out, settings, record,
            [&](int itemId) -> const std::vector<TLineData>* {
                // Only item 300 (time) and item 500 (force) have lines; every other item writes
                // nothing.
                return itemId == 300 ? &time : itemId == 500 ? &force : nullptr;
            },
            nullptr);
        ASSERT_TRUE(out.save(file));
    }
    mSetup.BaseData = named({file});

    loadCompareData(mSetup, mSurface, mHooks);

    EXPECT_EQ(line(600).mPoints, (std::vector<TLineData>{{1, 0, 30}, {0, 1, -1}, {1, 2, 32}}));
    EXPECT_EQ(line(627).mPoints, (std::vector<TLineData>{{1, 0, 0}, {1, 1, 10}, {1, 2, 20}}));
}

TEST_F(CompareLoad, NoPilesShowNoBoxAndOnlyClearTheCachedLines)
{
    line(604).mPoints = {{1, 0, 5}};
    mSetup.BaseLineValid[1][6] = true;
    mSetup.BaseLineCache[1][6] = {{1, 0, 1}};
    loadCompareData(mSetup, mSurface, mHooks);
    EXPECT_TRUE(mNumbers.empty());
    EXPECT_EQ(line(604).mPoints.size(), 1u);
    EXPECT_FALSE(mSetup.BaseLineValid[1][6]);
    EXPECT_TRUE(mSetup.BaseLineCache[1][6].empty());
}

TEST(CompareLines, AReferenceLineTakesOnlyItsOwnItem)
{
    TPIn_Data record;
    for (int i = 0; i < 3; ++i) {
        // The second argument is 1000, 1010 and 1020, which the line shows as depths 100, 101 and
        // 102; the middle sample gets -1 for force.
        record.AddUnit(i, 1000 + i * 10); // 100, 101, 102 cm
        EXPECT_TRUE(record.GetLastUnit()->SetItemValue(500, i == 1 ? -1 : 40 + i));
    }
    auto definition = std::make_shared<LineDefinition>();
    // Giving the line item 604 makes the call with 600 below a no-op.
    definition->SetSource(604, 0, 0, 0, 0);
    TDraw_Line line(definition);
    line.mPoints = {{1, 5, 5}};
    addReferenceLine(line, 600, record);
    EXPECT_EQ(line.mPoints.size(), 1u) << "another id leaves the line alone";
    addReferenceLine(line, 604, record);
    // The sample whose value is -1 is kept with flag 0, so the line has a gap there rather than a
    // missing point.
    EXPECT_EQ(line.mPoints, (std::vector<TLineData>{{1, 100, 40}, {0, 101, -1}, {1, 102, 42}}));
    EXPECT_EQ(line.mLowerExtent, -1);
    EXPECT_EQ(line.mUpperExtent, 103);
}

TEST(CompareLines, ReferencesAfterAComparisonPileBecomesOne)
{
    const QString R1 = QStringLiteral("r1.pilx");
    const QString R2 = QStringLiteral("r2.pilx");
    const QString C = QStringLiteral("c.pilx");
    struct Case {
        QStringList before;
        int target;
        QStringList after;
    };
    // The target index replaces that slot in the reference list, or is appended when it equals the
    // list's size; an empty list becomes just the extracted pile.
    const Case cases[] = {
        {{}, 0, {C}}, {{R1}, 0, {C}}, {{R1}, 1, {R1, C}}, {{R1, R2}, 0, {C, R2}}, {{R1, R2}, 1, {R1, C}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(referencesAfterExtract(c.before, C, c.target), c.after)
            << c.before.size() << " references, line " << c.target + 1;
}

TEST(CompareLines, ComparisonCaptionsInEachLanguage)
{
    for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        // Catalogue texts 2938 to 2942 are the captions of comparisons 1 to 5 in each language;
        // 2934 is a reference caption and gives 0.
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(comparisonCaptionNumber(catalogueText(base, 2937 + k), base), k) << base;
        EXPECT_EQ(comparisonCaptionNumber(catalogueText(base, 2934), base), 0) << "REF. Line1";
    }
    EXPECT_EQ(comparisonCaptionNumber(QStringLiteral("COMP. 3"), kLangEnglish), 3);
    // Only numbers 1 to 5 are taken, so "COMP. 6" gives 0.
    EXPECT_EQ(comparisonCaptionNumber(QStringLiteral("COMP. 6"), kLangEnglish), 0);
}

TEST(CompareLines, NamedPilesHoldOnlyTheirNames)
{
    // Each record keeps just its path with no samples, and `pileFileNames` returns the paths in
    // their original order.
    const PileRecordList piles = namedPiles({QStringLiteral("a.pilx"), QStringLiteral("b.pild")});
    ASSERT_EQ(piles.size(), 2);
    EXPECT_EQ(piles[1]->mFilePath, QStringLiteral("b.pild"));
    EXPECT_EQ(piles[1]->GetCount(), 0);
    EXPECT_EQ(pileFileNames(piles), (QStringList{QStringLiteral("a.pilx"), QStringLiteral("b.pild")}));
}
