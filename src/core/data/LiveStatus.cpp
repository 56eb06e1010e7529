/*
 * Fills the two machine status lists from the newest sample of the pile being recorded, and
 * addresses each entry by its position in the list. Most entries come from a table of position,
 * item id and text format. Each one is read through the sample's item ids and turned into text by
 * formatted. writeSetStatus adds the press-in method and the active operation mode, and
 * writeNowStatus adds elapsed time, depth, inclination sides and the record's chuck counts.
 * Positions at or past a list's end are skipped, so a shorter list is filled only as far as it
 * reaches.
 */
#include "core/data/LiveStatus.h"

#include "core/data/LiveFrame.h"
#include "core/data/PInData.h"
#include "core/platform/Catalogue.h"

#include <cstdlib>

namespace talvero {

namespace {

// Catalogue id of work mode 0's name; mode n reads this plus n, so mode 3 reads 5747.
constexpr int kFirstWorkModeText = 5744;

// For the value -129, Integer gives "-129", Tenths "-12.9", AbsTenths "12.9" and IntegerTenth
// "-12".
enum class Format {
    Integer,      // the value in decimal
    Tenths,       // value / 10, one decimal
    AbsTenths,    // |value| / 10, one decimal
    IntegerTenth, // value / 10 toward zero, in decimal
};

struct Entry {
    int position;
    int itemId;
    Format format;
};

constexpr Entry kSetEntries[] = {
    {4, 401, Format::Integer},  {5, 402, Format::IntegerTenth}, {6, 403, Format::IntegerTenth},
    {7, 510, Format::Integer},  {8, 511, Format::Integer},      {9, 406, Format::Tenths},
    {10, 407, Format::Tenths},  {11, 512, Format::Integer},     {12, 513, Format::Integer},
    {13, 408, Format::Tenths},  {14, 409, Format::Tenths},      {15, 410, Format::Integer},
    {16, 411, Format::Integer}, {17, 412, Format::Integer},     {18, 413, Format::Integer},
    {19, 414, Format::Integer}, {20, 415, Format::Integer},     {21, 416, Format::Tenths},
    {22, 417, Format::Tenths},  {23, 418, Format::Integer},     {24, 419, Format::Integer},
    {25, 427, Format::Integer}, {26, 527, Format::Integer},     {27, 528, Format::Integer},
};

// Positions 0 to 3 and 19 to 22 are written by writeNowStatus itself, hence the gaps in this
// table.
constexpr Entry kNowEntries[] = {
    {4, 500, Format::Integer},    {5, 501, Format::Integer},    {6, 502, Format::Integer},
    {7, 503, Format::Integer},    {8, 505, Format::Integer},    {9, 504, Format::Integer},
    {10, 509, Format::Integer},   {11, 508, Format::Integer},   {12, 506, Format::Integer},
    {13, 507, Format::Integer},   {14, 318, Format::Integer},   {15, 319, Format::Integer},
    {16, 320, Format::AbsTenths}, {17, 316, Format::AbsTenths}, {18, 317, Format::AbsTenths},
    {23, 309, Format::AbsTenths}, {24, 310, Format::AbsTenths}, {25, 311, Format::AbsTenths},
    {26, 312, Format::Tenths},    {27, 313, Format::Tenths},    {28, 326, Format::Integer},
    {29, 327, Format::Integer},   {30, 328, Format::Integer},   {31, 329, Format::Integer},
};

// Takes 64 bits so that the absolute value of INT32_MIN, 2147483648, still fits and prints as
// "214748364.8".
QString tenths64(std::int64_t value)
{
    return QString::number(static_cast<double>(value) / 10.0, 'f', 1);
}

QString formatted(std::int32_t value, Format format)
{
    switch (format) {
    case Format::Integer: return QString::number(value);
    case Format::Tenths: return tenths64(value);
    case Format::AbsTenths: return tenths64(std::llabs(static_cast<std::int64_t>(value)));
    case Format::IntegerTenth: return QString::number(value / 10);
    }
    return QString();
}

int sign(std::int32_t v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Null for a position at or past the end; every position passed here is a non-negative constant.
TSts_Data* at(StatusList& list, int position)
{
    return position < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(position)] : nullptr;
}

void setValue(StatusList& list, int position, const QString& text)
{
    if (TSts_Data* e = at(list, position))
        e->ValueText = text;
}

} // namespace

QString tenthsText(std::int32_t value)
{
    return tenths64(value);
}

// An hour is 36000 tenths and a minute 600, so 37234 gives "01:02:03". Hours do not wrap, so 100
// hours prints three digits.
QString elapsedText(std::int32_t t)
{
    return QString::asprintf("%02d:%02d:%02d", t / 36000, (t / 600) % 60, (t / 10) % 60);
}

int writeSetStatus(StatusList& setSts, const TPIn_Unit& newest, int languageBase)
{
    const int mode = workModeNumber(newest);
    if (TSts_Data* e = at(setSts, 0)) {
        e->Code = mode;
        e->ValueText = mode == kNoWorkMode ? QStringLiteral("ERROR")
                                           : catalogueText(languageBase, kFirstWorkModeText + mode);
    }
    const std::int32_t settable = newest.GetItemValue(428);
    // Item 428 picks the entry marked active: 1 marks entry 2, 2 marks entry 3, and any other
    // value marks entry 1.
    const int active = settable == 1 ? 2 : (settable == 2 ? 3 : 1);
    for (int k = 1; k <= 3; ++k) {
        TSts_Data* e = at(setSts, k);
        // Positions ascend, so once one is missing the later ones are too.
        if (!e)
            break;
        const std::int32_t number = newest.GetItemValue(419 + k); // 420, 421, 422
        e->Code = number;
        e->UnitText = QString::number(number);
        e->Active = k == active ? 1 : 0;
    }
    for (const Entry& entry : kSetEntries)
        setValue(setSts, entry.position, formatted(newest.GetItemValue(entry.itemId), entry.format));
    return mode;
}

void writeNowStatus(StatusList& nowSts, const TPIn_Unit& newest, const TPIn_Data& record,
                    std::int32_t startDepthCm)
{
    setValue(nowSts, 0, elapsedText(newest.mTime));
    // Sample depth in mm becomes cm toward zero before the start depth is added: 12345 mm and a 50
    // cm start give 12.84, shown as "12.8".
    const double metres = (static_cast<double>(newest.GetDepth()) + startDepthCm) / 100.0;
    setValue(nowSts, 1, QString::number(metres, 'f', 1));
    // Front / back: the sign of the value; left / right: the other way round.
    const struct {
        int position;
        int itemId;
        int factor;
    } inclinations[] = {{2, 314, 1}, {3, 315, -1}, {17, 316, 1}, {18, 317, -1}};
    for (const auto& inc : inclinations) {
        if (TSts_Data* e = at(nowSts, inc.position))
            e->Code = inc.factor * sign(newest.GetItemValue(inc.itemId));
    }
    // kNowEntries starts at 4, so the texts of positions 2 and 3 are set here as magnitudes; their
    // sides are already in Code.
    setValue(nowSts, 2, formatted(newest.GetItemValue(314), Format::AbsTenths));
    setValue(nowSts, 3, formatted(newest.GetItemValue(315), Format::AbsTenths));
    for (const Entry& entry : kNowEntries)
        setValue(nowSts, entry.position, formatted(newest.GetItemValue(entry.itemId), entry.format));
    // These counts are the record's running totals over the pile, not values of the sample.
    setValue(nowSts, 19, QString::number(record.mChuckUpCount));
    setValue(nowSts, 20, QString::number(record.mChuckDownCount));
    setValue(nowSts, 21, QString::number(record.mChuckOpenCount));
    setValue(nowSts, 22, QString::number(record.mChuckCloseCount));
}

} // namespace talvero
