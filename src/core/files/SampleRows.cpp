/*
 * Defines the sample row of the press-in file. One table of columns, each with its header, its
 * kind and its item or flag id, drives the header line, GetCsvLine's writing of a sample and
 * parseRow's reading of one, so all three keep the same column order. Reading fills a TPIn_Unit
 * column by column through forEachRowToken. Graph rows take time and depth as written, while bind
 * rows add the record's resume time and depth. Times are held in tenths of a second and written
 * with one decimal.
 */
#include "core/files/SampleRows.h"

#include "core/platform/Numbers.h"
#include "core/platform/RowText.h"

#include <algorithm>
#include <cstdlib>

using namespace talvero;

namespace {

// id is the item id for Item columns and the flag number for Flag columns; the other kinds ignore
// it.
struct RowColumn {
    enum Kind {
        Time,
        Depth,
        Item,
        Water,
        Zero,
        Flag,
        AcqTime
    };
    // Null only for the last two columns, whose headers sampleRowHeader picks.
    const char16_t* header;
    Kind kind;
    int id;
};

// Columns 89 and 90 take their header from the record's time-column flag.
constexpr RowColumn Columns[kSampleRowColumns] = {
    {u"経過時間", RowColumn::Time, 0},
    {u"深度", RowColumn::Depth, 0},
    {u"圧入力", RowColumn::Item, 500},
    {u"引抜力", RowColumn::Item, 501},
    {u"オーガ正転トルク", RowColumn::Item, 502},
    {u"オーガ逆転トルク", RowColumn::Item, 503},
    {u"オーガ下推力", RowColumn::Item, 504},
    {u"オーガ上推力", RowColumn::Item, 505},
    {u"チャック正転トルク", RowColumn::Item, 506},
    {u"チャック逆転トルク", RowColumn::Item, 507},
    {u"ケーシングチャック下推力", RowColumn::Item, 508},
    {u"ケーシングチャック上推力", RowColumn::Item, 509},
    {u"オーガ上下ストローク", RowColumn::Item, 307},
    {u"ケーシングチャック上下ストローク", RowColumn::Item, 308},
    {u"エンジン出力", RowColumn::Item, 318},
    {u"水量", RowColumn::Item, 319},
    {u"水圧", RowColumn::Item, 320},
    {u"総水量", RowColumn::Water, 0},
    {u"機械前後傾斜", RowColumn::Item, 314},
    {u"機械左右傾斜", RowColumn::Item, 315},
    {u"杭前後傾斜", RowColumn::Item, 316},
    {u"杭左右傾斜", RowColumn::Item, 317},
    {u"チャック把持力", RowColumn::Item, 418},
    {u"クランプ把持力", RowColumn::Item, 419},
    {u"運転モード", RowColumn::Item, 420},
    {u"圧入自動運転モード", RowColumn::Item, 421},
    {u"引抜自動運転モード", RowColumn::Item, 422},
    {u"管内距離", RowColumn::Item, 321},
    {u"変位1", RowColumn::Item, 322},
    {u"変位2", RowColumn::Item, 323},
    {u"変位3", RowColumn::Item, 324},
    {u"チャック下スピード設定", RowColumn::Item, 411},
    {u"チャック上げスピード設定", RowColumn::Item, 410},
    {u"圧入力設定", RowColumn::Item, 401},
    {u"圧入ストローク設定", RowColumn::Item, 402},
    {u"引抜ストローク設定", RowColumn::Item, 403},
    {u"オーガ正転トルク設定", RowColumn::Item, 510},
    {u"オーガ逆転トルク設定", RowColumn::Item, 511},
    {u"オーガ正転スピード設定", RowColumn::Item, 406},
    {u"オーガ逆転スピード設定", RowColumn::Item, 407},
    {u"オーガ下スピード設定", RowColumn::Item, 413},
    {u"オーガ上スピード設定", RowColumn::Item, 412},
    {u"チャック正転トルク設定", RowColumn::Item, 512},
    {u"チャック逆転トルク設定", RowColumn::Item, 513},
    {u"チャック正転スピード設定", RowColumn::Item, 408},
    {u"チャック逆転スピード設定", RowColumn::Item, 409},
    {u"ケーシングチャック下スピード設定", RowColumn::Item, 415},
    {u"ケーシングチャック上スピード設定", RowColumn::Item, 414},
    {u"機械前後傾斜制限設定", RowColumn::Item, 416},
    {u"機械左右傾斜制限設定", RowColumn::Item, 417},
    {u"(旧)杭前後傾斜制限設定", RowColumn::Zero, 0},
    {u"(旧)機械左右傾斜制限設定", RowColumn::Zero, 0},
    {u"クランプ安全", RowColumn::Flag, 0},
    {u"チャック安全", RowColumn::Flag, 1},
    {u"ケーシングチャック安全", RowColumn::Flag, 2},
    {u"ケーシングロック安全", RowColumn::Flag, 3},
    {u"チャック回転ロック安全", RowColumn::Flag, 4},
    {u"マスト旋回ロック安全", RowColumn::Flag, 5},
    {u"チャック上", RowColumn::Flag, 19},
    {u"チャック下", RowColumn::Flag, 20},
    {u"チャック正転", RowColumn::Flag, 23},
    {u"チャック逆転", RowColumn::Flag, 24},
    {u"オーガ上", RowColumn::Flag, 27},
    {u"オーガ下", RowColumn::Flag, 28},
    {u"オーガ正転", RowColumn::Flag, 21},
    {u"オーガ逆転", RowColumn::Flag, 22},
    {u"ケーシングチャック上", RowColumn::Flag, 25},
    {u"ケーシングチャック下", RowColumn::Flag, 26},
    {u"矢板単独", RowColumn::Flag, 6},
    {u"矢板ジェット併用", RowColumn::Flag, 7},
    {u"矢板オーガ併用", RowColumn::Flag, 8},
    {u"コンビVantor", RowColumn::Flag, 9},
    {u"鋼管単独", RowColumn::Flag, 10},
    {u"鋼管ジェット併用", RowColumn::Flag, 11},
    {u"鋼管オーガ併用", RowColumn::Flag, 12},
    {u"Vantor", RowColumn::Flag, 13},
    {u"圧入自動", RowColumn::Flag, 16},
    {u"引抜自動", RowColumn::Flag, 17},
    {u"オーガ回転数", RowColumn::Item, 312},
    {u"チャック回転数", RowColumn::Item, 313},
    {u"チャック上下スピード", RowColumn::Item, 309},
    {u"圧入力下限設定", RowColumn::Item, 427},
    {u"オーガ正転トルク下限設定", RowColumn::Item, 527},
    {u"チャック正転トルク下限設定", RowColumn::Item, 528},
    {u"設定可能運転モード", RowColumn::Item, 428},
    {u"設定水量(LS-A)", RowColumn::Item, 326},
    {u"設定水量(LS-B)", RowColumn::Item, 327},
    {u"設定水量(LS-C)", RowColumn::Item, 328},
    {u"設定水量(LS-D)", RowColumn::Item, 329},
    {nullptr, RowColumn::AcqTime, 0},
    {nullptr, RowColumn::Item, 520},
};

// Seconds with one decimal from tenths, exact for every int32.
void appendTime(QString& out, std::int32_t tenths)
{
    // Example: 125 gives "12.5" and -7 gives "-0.7"; widening keeps INT32_MIN's magnitude from
    // overflowing.
    const std::int64_t value = tenths;
    const std::int64_t magnitude = std::llabs(value);
    if (value < 0)
        out += QLatin1Char('-');
    out += QString::number(static_cast<qlonglong>(magnitude / 10));
    out += QLatin1Char('.');
    out += QLatin1Char(static_cast<char>('0' + magnitude % 10));
}

// Tenths of a second from seconds with one decimal. The 0.05 keeps a decimal
// time that lies just below its tenth; a negative time is read as the mirror
// of its magnitude, so that every time the writer produces reads back exactly.
std::int64_t tenthsOf(double seconds)
{
    // Example: 12.5 gives 12.55 * 10 = 125.5, truncated to 125. -0.7 gives 0.75 * 10 = 7.5,
    // truncated to 7 and negated to -7.
    return seconds < 0 ? -truncToInt64((-seconds + 0.05) * 10) : truncToInt64((seconds + 0.05) * 10);
}

std::int32_t clampToInt32(std::int64_t value)
{
    // Saturates instead of wrapping: anything outside the int32 range becomes INT32_MIN or
    // INT32_MAX.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Graph rows are read as written. Bind rows are offset by the record's resume time and depth, and
// they leave the water total alone.
enum class RowKind {
    Graph,
    Bind
};

template <typename View>
bool parseRow(TPIn_Data& record, TPIn_Unit& sample, View row, int mode, RowKind kind)
{
    // Each graph row first marks the record as having a time column, and a row whose acquisition
    // time stays 0 clears the mark, so among graph rows the last one parsed decides.
    if (kind == RowKind::Graph)
        record.mTimeColumn = 1;
    // Starting from the sample's own time and depth lets a row without those columns keep them.
    std::int32_t time = sample.mTime;
    std::int32_t depth = sample.mDepth;
    const bool ok = forEachRowToken(row, [&](int column, double v, View) {
        // Tokens beyond the table are ignored, so extra columns do not break a row.
        if (column >= kSampleRowColumns)
            return;
        const RowColumn& c = Columns[column];
        switch (c.kind) {
        case RowColumn::Time: {
            // Halving the range leaves room for the offset, so a time that
            // saturated stays saturated instead of overflowing.
            const std::int64_t tenths = std::clamp<std::int64_t>(tenthsOf(v), INT64_MIN / 2, INT64_MAX / 2);
            // Example: 12.5 s in a bind row with resume time 300 gives 125 + 300 = 425 tenths.
            time = clampToInt32(tenths + (kind == RowKind::Bind ? record.mResumeTime : 0));
            break;
        }
        case RowColumn::Depth:
            // Mode 10 depths are multiplied by 10 in both row kinds. In a graph row, a mode below
            // 10 leaves the depth unchanged.
            if (kind == RowKind::Bind)
                depth = truncToInt((mode == 10 ? v * 10 : v) + record.mResumeDepth);
            else if (mode >= 11)
                depth = truncToInt(v);
            else if (mode == 10)
                depth = truncToInt(v * 10); // mode 10 rows hold centimetres
            break;
        // Ids come from the column table, so every one names a field.
        case RowColumn::Item: static_cast<void>(sample.SetItemValue(c.id, truncToInt(v))); break;
        case RowColumn::Water:
            if (kind == RowKind::Graph)
                sample.mCur.mWaterTotal = v;
            break;
        case RowColumn::Zero: break;
        case RowColumn::Flag: static_cast<void>(sample.SetFlag(c.id, v != 0 ? 1 : 0)); break;
        case RowColumn::AcqTime: sample.mCur.mAcqTime = truncToInt64(v); break;
        }
    });
    // Set before the result is checked, so the sample gets the values read whether or not the row
    // parsed.
    sample.SetTime(time);
    sample.SetDepth(depth);
    if (!ok)
        return false;
    if (sample.mCur.mAcqTime == 0)
        record.mTimeColumn = 0;
    return true;
}

} // namespace

QString talvero::sampleRowHeader(bool timeColumn)
{
    QString header;
    // All but the last two headers, each followed by its comma; the last two come from timeColumn,
    // so the header has as many fields as a row.
    for (int i = 0; i < kSampleRowColumns - 2; ++i) {
        header += QString::fromUtf16(Columns[i].header);
        header += QLatin1Char(',');
    }
    header += timeColumn ? QStringLiteral("データ取得日時,予備1") : QStringLiteral("予備1,予備2");
    return header;
}

QString TPIn_Data::GetCsvLine(std::int32_t index) const
{
    // An out-of-range index yields this marker text instead of a row.
    if (index < 0 || index >= GetCount())
        return QStringLiteral("INDEX ERROR");
    const TPIn_Unit& u = *mUnits[static_cast<std::size_t>(index)];
    QString row;
    row.reserve(400);
    // Commas go only between cells, in table order, so the fields line up with sampleRowHeader's.
    for (int i = 0; i < kSampleRowColumns; ++i) {
        if (i > 0)
            row += QLatin1Char(',');
        const RowColumn& c = Columns[i];
        switch (c.kind) {
        case RowColumn::Time: appendTime(row, u.mTime); break;
        case RowColumn::Depth: row += IntToText(u.mDepth); break;
        case RowColumn::Item: row += IntToText(u.GetItemValue(c.id)); break;
        // The water total is held as a double and written truncated.
        case RowColumn::Water: row += IntToText(truncToInt(u.mCur.mWaterTotal)); break;
        case RowColumn::Zero: row += QLatin1Char('0'); break;
        case RowColumn::Flag: row += FlagToText(u.GetFlag(c.id)); break;
        case RowColumn::AcqTime: row += Int64ToText(u.mCur.mAcqTime); break;
        }
    }
    return row;
}

bool ParseGraphLine(TPIn_Data& record, TPIn_Unit& sample, QStringView row, int mode)
{
    return parseRow(record, sample, row, mode, RowKind::Graph);
}

std::unique_ptr<TPIn_Unit> ParseGraphLine(TPIn_Data& record, QStringView row, int mode)
{
    // Null when the row cannot be parsed; by then the record's mTimeColumn may already have been
    // set.
    auto sample = std::make_unique<TPIn_Unit>(0, 0);
    if (!ParseGraphLine(record, *sample, row, mode))
        return nullptr;
    return sample;
}

bool ParseGraphLine(TPIn_Data& record, TPIn_Unit& sample, std::string_view row, int mode)
{
    return parseRow(record, sample, row, mode, RowKind::Graph);
}

bool ParseBindGraphLine(TPIn_Data& record, TPIn_Unit& sample, QStringView row, int mode)
{
    return parseRow(record, sample, row, mode, RowKind::Bind);
}

bool ParseBindGraphLine(TPIn_Data& record, TPIn_Unit& sample, std::string_view row, int mode)
{
    return parseRow(record, sample, row, mode, RowKind::Bind);
}

std::unique_ptr<TPIn_Unit> ParseBindGraphLine(TPIn_Data& record, QStringView row, int mode)
{
    // Same as the graph form, but with the bind offsets applied.
    auto sample = std::make_unique<TPIn_Unit>(0, 0);
    if (!ParseBindGraphLine(record, *sample, row, mode))
        return nullptr;
    return sample;
}
