/*
 * Builds the .pild description text. It reuses the press-in head, item list and borehole log
 * writers from PilxWriter, and between the graph markers it writes one row per point of the
 * elapsed-time line instead of one per recorded sample. Each row walks kColumns in order. Item
 * cells come from the drawn lines through the caller's LinePointsLookup, the water column keeps a
 * running total of labelled water amounts, and the two mode flags are read once from the record's
 * last sample. The file-name helpers map between the .pild and .pilx names of the same record.
 */
#include "core/files/PildWriter.h"

#include "core/data/PInData.h"
#include "core/files/PilxWriter.h"
#include "core/files/SampleRows.h"
#include "core/platform/TextFile.h"

#include <QFileInfo>
#include <QHash>
#include <cstdint>
#include <cstdlib>

using namespace talvero;

namespace {

// Item id of the elapsed-time line: its point count sets the number of rows, and its values fill
// the first column of each row.
constexpr int kItemTime = 300;
// Item id of the depth line, whose points give each row's depth when the graph has that line.
constexpr int kItemDepth = 500;

// What a column of kColumns writes: the row time, the row depth, a drawn line's point, a fixed
// zero, the running water total or one of the two mode flags.
enum class Cell {
    Time,
    Depth,
    Item,
    Zero,
    Water,
    Flag9,
    Flag13,
};

struct Column {
    Cell cell;
    // Read only for Cell::Item; the other kinds leave it at 0.
    int itemId = 0;
};

// Shorthand so the table can list item columns by id alone.
constexpr Column item(int id)
{
    return {Cell::Item, id};
}
constexpr Column zero{Cell::Zero};

// The 91 columns of a row, in the column order of the sample row. The
// columns that the drawn graph cannot give hold fixed zeros; flags 9 and 13
// (the rotary work modes) come from the record's last sample.
constexpr Column kColumns[] = {
    {Cell::Time},   {Cell::Depth},                                                        // 1, 2
    item(500),      item(501),     item(502), item(503), item(504), item(505), item(506), // 3..9
    item(507),      item(508),     item(509),                                             // 10..12
    zero,           zero,                                                                 // 13, 14
    item(318),      item(319),     item(320),                                             // 15..17
    {Cell::Water},                                                                        // 18
    zero,           zero,          zero,      zero,                                       // 19..22
    item(418),      item(419),     item(420), item(421), item(422),                       // 23..27
    zero,           zero,          zero,      zero,                                       // 28..31
    item(411),      item(410),     item(401), item(402), item(403),                       // 32..36
    item(510),      item(511),     item(406), item(407), item(413), item(412),            // 37..42
    item(512),      item(513),     item(408), item(409), item(415), item(414),            // 43..48
    zero,           zero,                                                                 // 49, 50
    zero,           zero,          zero,      zero,      zero,      zero,      zero,      // 51..57
    zero,           zero,          zero,      zero,      zero,      zero,      zero,      // 58..64
    zero,           zero,          zero,      zero,      zero,      zero,      zero,      // 65..71
    {Cell::Flag9},                                                                        // 72
    zero,           zero,          zero,                                                  // 73..75
    {Cell::Flag13},                                                                       // 76
    zero,           zero,                                                                 // 77, 78
    item(312),      item(313),     item(309), item(427), item(527), item(528),            // 79..84
    zero,                                                                                 // 85
    item(326),      item(327),     item(328), item(329),                                  // 86..89
    zero,           zero,                                                                 // 90, 91
};
// Keeps the table as wide as the shared sample row, so a pild row has exactly as many cells as the
// header written by sampleRowHeader.
static_assert(std::size(kColumns) == kSampleRowColumns);

// Null when there is no lookup, the lookup has no line for the item, or the index is outside the
// line. Callers turn null into a -1 cell, or fall back to another line.
const TLineData* pointAt(const LinePointsLookup& lines, int itemId, int index)
{
    const std::vector<TLineData>* points = lines ? lines(itemId) : nullptr;
    if (points == nullptr || index < 0 || static_cast<std::size_t>(index) >= points->size())
        return nullptr;
    return &(*points)[static_cast<std::size_t>(index)];
}

// Tenths as seconds with one decimal, exact for every integer.
QString tenthsText(std::int32_t tenths)
{
    // Widening before taking the magnitude keeps INT32_MIN from overflowing: -2147483648 gives
    // magnitude 2147483648 and the text -214748364.8. A small example: -15 gives "-1.5".
    const std::int64_t v = tenths;
    const std::int64_t magnitude = std::llabs(v);
    return QStringLiteral("%1%2.%3")
        .arg(v < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 10)
        .arg(magnitude % 10);
}

// Gives "0" also when the record has no samples, so the flag cells are never empty.
QString flagText(const TPIn_Data& record, int flag)
{
    const TPIn_Unit* last = record.GetLastUnit();
    return last != nullptr && last->GetFlag(flag) != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool talvero::isDescriptionFileName(const QString& name)
{
    // Only the suffix is compared, so a bare ".pild" also counts.
    return name.endsWith(QStringLiteral(".pild"), Qt::CaseInsensitive);
}

// The dot is searched for only in the file part, so a dot in a directory name is never taken for
// the extension. Example: "dir.v2/pile.pilx" has fileName "pile.pilx" with its dot at 4, so 9 - 4
// = 5 characters are cut and "dir.v2/pile.pild" results. "dir.v2/pile" has no dot and gets ".pild"
// appended.
QString talvero::pildFileName(const QString& name)
{
    if (isDescriptionFileName(name))
        return name;
    const QFileInfo info(name);
    const QString file = info.fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return name + QStringLiteral(".pild");
    return name.left(name.size() - (file.size() - dot)) + QStringLiteral(".pild");
}

QString talvero::pilxFileNameOf(const QString& name)
{
    if (!isDescriptionFileName(name))
        return name;
    // The 5 is the length of ".pild", which the check above has just shown to end the name, so its
    // case is not kept: "A.PILD" gives "A.pilx".
    return name.left(name.size() - 5) + QStringLiteral(".pilx");
}

QString talvero::pildCell(const LinePointsLookup& lines, int index, bool hasLine, int itemId)
{
    // writePildText always passes true, so its item cells are either a value or -1; the "0" form
    // is for callers that know the graph lacks the line.
    if (!hasLine)
        return QStringLiteral(",0");
    const TLineData* point = pointAt(lines, itemId, index);
    if (point == nullptr || point->mValid == 0)
        return QStringLiteral(",-1");
    // Only valid points reach here, and the value is written as stored, with no scaling.
    return QLatin1Char(',') + QString::number(point->mValue);
}

void talvero::writePildText(TextWriter& out, const TNVOXSetup& settings, const TPIn_Data& record,
                            const LinePointsLookup& lines, TPIn_Histogram* boreholeLog)
{
    // The sections follow the .pilx layout, so the same head and borehole log writers are used.
    // The header is always the one without the acquisition-time column.
    writePressInHead(out, settings, record);
    writeItemList(out, sampleRowHeader(false));
    out.writeLine("[GRAPH_START]");

    // The water labels by the depth they stand at; the first label of a depth wins.
    QHash<std::int64_t, std::int32_t> waterAtDepth;
    // Keys are label depths less mStartDepth, and rows later look up their own depth in this table
    // as it stands. The 64-bit subtraction cannot overflow.
    for (const TGraphString& label : record.mWaterLabels) {
        const std::int64_t depth = static_cast<std::int64_t>(label.mDepth) - record.mStartDepth;
        if (!waterAtDepth.contains(depth))
            waterAtDepth.insert(depth, label.mValue);
    }
    // Read once, since both come from the last sample and are the same on every row.
    const QString flag9 = flagText(record, 9);
    const QString flag13 = flagText(record, 13);

    // Without a lookup or an elapsed-time line, rows is 0 and only the markers and the sections
    // around the graph are written.
    const std::vector<TLineData>* timeLine = lines ? lines(kItemTime) : nullptr;
    const int rows = timeLine != nullptr ? static_cast<int>(timeLine->size()) : 0;
    // Running total across rows. Each row whose depth has a label adds that label's value and
    // writes the sum; a row without a label writes -1 and leaves the total unchanged. Example:
    // labels of 5 at depth 10 and 3 at depth 20 give cells 5 and then 8.
    std::int64_t water = 0;
    for (int i = 0; i < rows; ++i) {
        // The depth of the row comes from the depth line; a graph without
        // one takes the elapsed-time line's, which has the same depths.
        const TLineData* depthPoint = pointAt(lines, kItemDepth, i);
        const std::int32_t depth =
            (depthPoint ? *depthPoint : (*timeLine)[static_cast<std::size_t>(i)]).mDepth;
        QString row;
        // Room for 91 short cells, so appending does not reallocate the row.
        row.reserve(400);
        for (const Column& c : kColumns) {
            switch (c.cell) {
            // The first cell has no leading comma; every other case starts with one.
            case Cell::Time: row += tenthsText((*timeLine)[static_cast<std::size_t>(i)].mValue); break;
            case Cell::Depth:
                // Written as ten times the stored depth, widened first so the multiplication
                // cannot overflow.
                row += QLatin1Char(',') + QString::number(static_cast<std::int64_t>(depth) * 10);
                break;
            case Cell::Item: row += pildCell(lines, i, true, c.itemId); break;
            case Cell::Zero: row += QStringLiteral(",0"); break;
            case Cell::Water: {
                const auto found = waterAtDepth.constFind(depth);
                if (found == waterAtDepth.constEnd()) {
                    row += QStringLiteral(",-1");
                } else {
                    water += *found;
                    row += QLatin1Char(',') + QString::number(water);
                }
                break;
            }
            case Cell::Flag9: row += QLatin1Char(',') + flag9; break;
            case Cell::Flag13: row += QLatin1Char(',') + flag13; break;
            }
        }
        out.writeLine(row);
    }
    out.writeLine("[GRAPH_END]");
    // Follows the graph as in a .pilx file; a null log still gets both markers.
    writeColumnar(out, boreholeLog);
}
