/*
 * Tests the description-file writer: its file-name rules, the rows it builds from drawn lines
 * looked up by item id, and a round trip through format detection and the section reader. Lines
 * stores lines by item id and hands out a lookup, pildLines writes a file and splits its UTF-8
 * text into lines, rowsOf keeps the lines between the graph markers, and points builds short lines
 * for the tests.
 */
#include "core/files/PildWriter.h"

#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/SampleRows.h"
#include "core/files/SectionReader.h"
#include "core/platform/TextFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/UserFolder.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace talvero;

namespace {

// Drawn lines by item id, as the graph window would hand them over.
class Lines {
public:
    void set(int itemId, std::vector<TLineData> points) { mLines.insert(itemId, std::move(points)); }
    LinePointsLookup lookup() const
    {
        // The closure captures this, so a lookup must not outlive its Lines; an unknown id yields
        // nullptr, a known one a pointer into the stored vector.
        return [this](int id) -> const std::vector<TLineData>* {
            const auto it = mLines.constFind(id);
            return it == mLines.constEnd() ? nullptr : &*it;
        };
    }

private:
    QHash<int, std::vector<TLineData>> mLines;
};

QStringList pildLines(const TNVOXSetup& settings, const TPIn_Data& record, const Lines& lines)
{
    TextWriter out;
    TPIn_Histogram soil;
    writePildText(out, settings, record, lines.lookup(), &soil);
    QString text;
    // A failed decode fails the test but still returns the split text.
    EXPECT_TRUE(decodeText(out.bytes(), TextFallback::Utf8, &text));
    return splitLines(text);
}

QStringList rowsOf(const QStringList& lines)
{
    const qsizetype start = lines.indexOf(QStringLiteral("[GRAPH_START]"));
    const qsizetype end = lines.indexOf(QStringLiteral("[GRAPH_END]"));
    EXPECT_GE(start, 0);
    EXPECT_GT(end, start);
    return lines.mid(start + 1, end - start - 1);
}

// Three points at depths 0 to 2 cm with value(i) for each.
template <typename Fn>
std::vector<TLineData> points(Fn value, std::uint8_t valid = 1)
{
    std::vector<TLineData> p;
    // Every point gets the same valid flag; point i sits at depth i with value(i).
    for (int i = 0; i < 3; ++i)
        p.push_back({valid, i, value(i)});
    return p;
}

} // namespace

TEST(PildWriter, FileNames)
{
    struct Case {
        const char* name;
        const char* pild;
    };
    // Another extension is replaced, .pild in any case is kept, a missing one is appended, a dot
    // in a folder name is not an extension, and only the last extension of a.b.pil is replaced.
    const Case cases[] = {
        {"/d/pile7.pilx", "/d/pile7.pild"}, {"/d/pile7.PILD", "/d/pile7.PILD"}, {"/d/pile7", "/d/pile7.pild"},
        {"/d.x/pile7", "/d.x/pile7.pild"},  {"/d/a.b.pil", "/d/a.b.pild"},      {"/d/p.Pild", "/d/p.Pild"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pildFileName(QString::fromLatin1(c.name)), QString::fromLatin1(c.pild)) << c.name;
    EXPECT_TRUE(isDescriptionFileName(QStringLiteral("a.PiLd")));
    EXPECT_FALSE(isDescriptionFileName(QStringLiteral("a.pilx")));
    // A bare "pild" with no dot is not a description file name.
    EXPECT_FALSE(isDescriptionFileName(QStringLiteral("pild")));
}

TEST(PildWriter, RowsHoldTheDrawnLinesWithInvalidPointsAsMinusOne)
{
    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Data record;
    record.mTimeColumn = 1; // the header ends in two spares whatever the record says
    // Water label depths below include this start depth: graph depth 51 is row depth 1.
    record.mStartDepth = 50;
    record.AddUnit(0, 0);
    record.AddUnit(20, 20);
    ASSERT_TRUE(record.GetLastUnit()->SetFlag(13, 1));
    // Water labels stand at graph depths: row depth + start depth.
    record.mWaterLabels = {{51, 7, QStringLiteral("7 L"), 0},
                           {52, 5, QStringLiteral("5 L"), 0},
                           {52, 99, QStringLiteral("99 L"), 0}};

    Lines lines;
    // Item 300 fills column 1 in tenths: 0, 15 and 754 are written as 0.0, 1.5 and 75.4.
    lines.set(300, points([](int i) { return i == 2 ? 754 : i * 15; }));
    lines.set(500, points([](int i) { return 100 + i; }));
    std::vector<TLineData> invalidMiddle = points([](int i) { return 40 + i; });
    invalidMiddle[1].mValid = 0;
    lines.set(501, invalidMiddle);
    // Item 418 fills column 23, and a line whose points are all invalid gives -1 on every row.
    lines.set(418, points([](int) { return 9; }, 0)); // never valid
    lines.set(329, points([](int i) { return -5 * i; }));
    // Item 402 fills column 35 and has only a row-0 point, so later rows read -1.
    lines.set(402, {{1, 0, 12}}); // shorter than the time line

    const QStringList text = pildLines(settings, record, lines);
    const qsizetype itemList = text.indexOf(QStringLiteral("[ITEMLIST_START]"));
    ASSERT_GE(itemList, 0);
    EXPECT_EQ(text[itemList + 1], sampleRowHeader(false));

    const QStringList rows = rowsOf(text);
    ASSERT_EQ(rows.size(), 3);
    std::vector<QStringList> cells;
    for (const QString& row : rows) {
        cells.push_back(row.split(QLatin1Char(',')));
        ASSERT_EQ(cells.back().size(), kSampleRowColumns) << qPrintable(row);
    }
    // Columns by their number (from 1).
    auto cell = [&](int row, int column) { return cells[row][column - 1]; };
    EXPECT_EQ(cell(0, 1), QStringLiteral("0.0"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("1.5"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("75.4"));
    for (int r = 0; r < 3; ++r) {
        // Row depth i cm is written in millimetres, so rows 0 to 2 give 0, 10 and 20.
        EXPECT_EQ(cell(r, 2), QString::number(r * 10)) << "depth in mm";
        EXPECT_EQ(cell(r, 3), QString::number(100 + r));
        EXPECT_EQ(cell(r, 23), QStringLiteral("-1")) << "a line without valid points";
        EXPECT_EQ(cell(r, 5), QStringLiteral("-1")) << "no line for item 502";
        EXPECT_EQ(cell(r, 89), QString::number(-5 * r));
        EXPECT_EQ(cell(r, 72), QStringLiteral("0")) << "flag 9 of the last sample";
        EXPECT_EQ(cell(r, 76), QStringLiteral("1")) << "flag 13 of the last sample, on every row";
        for (int fixed : {13, 14, 19, 22, 28, 31, 49, 50, 51, 71, 73, 75, 77, 78, 85, 90, 91})
            EXPECT_EQ(cell(r, fixed), QStringLiteral("0")) << fixed;
    }
    EXPECT_EQ(cell(0, 4), QStringLiteral("40"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("-1"));
    EXPECT_EQ(cell(2, 4), QStringLiteral("42"));
    EXPECT_EQ(cell(0, 35), QStringLiteral("12"));
    EXPECT_EQ(cell(1, 35), QStringLiteral("-1")) << "past the end of a short line";
    // Total water: -1 where no label stands, the running sum of the first
    // label of each depth where one does.
    EXPECT_EQ(cell(0, 18), QStringLiteral("-1"));
    EXPECT_EQ(cell(1, 18), QStringLiteral("7"));
    EXPECT_EQ(cell(2, 18), QStringLiteral("12"));

    // The cell operation on its own.
    EXPECT_EQ(pildCell(lines.lookup(), 0, false, 500), QStringLiteral(",0"));
    EXPECT_EQ(pildCell(lines.lookup(), 2, true, 500), QStringLiteral(",102"));
    EXPECT_EQ(pildCell(lines.lookup(), 1, true, 501), QStringLiteral(",-1"));
}

TEST(PildWriter, NoTimeLineGivesNoRowsAndTheFileReadsBack)
{
    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Data record;
    // With no lines at all the graph section is empty and the file still ends with the borehole
    // log's end marker.
    const QStringList empty = pildLines(settings, record, Lines());
    EXPECT_EQ(empty[empty.indexOf(QStringLiteral("[GRAPH_START]")) + 1], QStringLiteral("[GRAPH_END]"));
    EXPECT_EQ(empty.last(), QStringLiteral("[COLUMNAR END]"));

    // A description file is read back as press-in data: one sample per row.
    ScopedUserFolder user;
    QTemporaryDir dir;
    Lines lines;
    lines.set(300, points([](int i) { return i * 10; }));
    lines.set(500, points([](int i) { return 7 * i; }));
    TextWriter out;
    TPIn_Histogram soil;
    writePildText(out, settings, record, lines.lookup(), &soil);
    const QString file = dir.filePath(QStringLiteral("p.pild"));
    ASSERT_TRUE(out.save(file));
    const PressInFormat format = DetectPressInFormat(file);
    // The written file must be detected as data mode 11 for the section reader to read it as a
    // current file.
    ASSERT_EQ(format.dataMode, 11);
    auto slot = std::make_unique<TPIn_Data>();
    ASSERT_TRUE(mfReadSectionFormat(format.fileToRead, format.dataMode, format.formatVersion, settings, soil,
                                    slot, file, false));
    ASSERT_EQ(slot->GetCount(), 3);
    // Item 300 held 20 at row 2, which reads back as the sample time, and row depth 2 as its
    // depth.
    EXPECT_EQ(slot->mUnits[2]->mTime, 20);
    EXPECT_EQ(slot->mUnits[2]->GetDepth(), 2);
    EXPECT_EQ(slot->mUnits[2]->GetItemValue(500), 14);
    // Item 501 had no line when written, so its cells were -1 and read back as -1.
    EXPECT_EQ(slot->mUnits[2]->GetItemValue(501), -1);
}
