/*
 * Reads the sample rows and per-depth setting lines of data modes 0, 1 and 2 into TPIn_Unit
 * samples, mapping each column to an item id, a flag, the time, the depth or the water total. Each
 * row parser passes forEachRowToken a callback keyed by column index and returns that call's
 * result. Setting lines are split on commas here, and their 19 set values can be copied onto other
 * samples. After loading, DropZeroTimeUnits reorders a set through SelectionOrder, which repeats
 * the swaps of a selection sort. DeriveFlags then sets motion flags from item values.
 */
#include "core/files/OldRows.h"

#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/platform/Numbers.h"
#include "core/platform/RowText.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace talvero;

namespace {

// Columns 2 to 49 of a mode 2 row of versions 5 and 6 (column 17, the water
// total, is handled apart): the item ids they hold.
constexpr std::array<int, 48> kM2Items = {
    500, 501, 502, 503, 504, 505, 506, 507, 508, 509, // 2..11
    307, 308, 318, 319, 320, 0,                       // 12..17
    314, 315, 316, 317, 418, 419, 420, 421, 422,      // 18..26
    321, 322, 323, 324, 411, 410, 401, 402, 403,      // 27..35
    510, 511, 406, 407, 413, 412, 512, 513, 408, 409, // 36..45
    415, 414, 416, 417,                               // 46..49
};

// Flag columns 52 to 76 of mode 2 versions 5 and 6.
constexpr std::array<int, 25> kM2Flags = {0,  1,  2,  3, 4, 5, 19, 20, 23, 24, 27, 28, 21,
                                          22, 25, 26, 6, 7, 8, 10, 11, 12, 13, 16, 17};

bool parseM2(TPIn_Unit& sample, QStringView row, bool setValuesInTenths)
{
    return forEachRowToken(row, [&](int col, double v, QStringView token) {
        // A time with a point is rounded to tenths: 12.36 gives 124 and 12.34 gives 123. A time
        // without a point is stored as it is.
        if (col == 0) {
            // Seconds with a decimal, or tenths already.
            sample.SetTime(token.contains(QLatin1Char('.')) ? truncToInt((v + 0.05) * 10) : truncToInt(v));
        } else if (col == 1) {
            // Depth is kept in tenths and truncated, so 3.25 gives 32.
            sample.SetDepth(truncToInt(v * 10));
        } else if (col == 17) {
            sample.mCur.mWaterTotal = v;
        } else if (col >= 2 && col <= 49) {
            const int id = kM2Items[std::size_t(col - 2)];
            const bool tenths = setValuesInTenths && (id == 401 || id == 402 || id == 403);
            static_cast<void>(sample.SetItemValue(id, truncToInt(tenths ? v * 10 : v)));
        } else if (col >= 52 && col <= 76) {
            // A non-zero value sets the flag to 1 and zero writes 0, whereas DeriveFlags only ever
            // sets flags.
            static_cast<void>(sample.SetFlag(kM2Flags[std::size_t(col - 52)], v != 0 ? 1 : 0));
        }
        return true;
    });
}

} // namespace

bool ParseGraphLineM2V6(TPIn_Unit& sample, QStringView row)
{
    return parseM2(sample, row, false);
}

bool ParseGraphLineM2V5(TPIn_Unit& sample, QStringView row)
{
    return parseM2(sample, row, true);
}

// Entries of -1 mark columns handled before the table: time, depth and the water total at 18. A -1
// therefore never reaches SetItemValue. Columns from 25 on are ignored. Time is taken without the
// decimal check of later versions.
bool ParseGraphLineM2V4(TPIn_Unit& sample, QStringView row)
{
    static constexpr std::array<int, 25> items = {
        -1,  -1,                                          // time, depth
        500, 501, 502, 503, 504, 505, 506, 507, 508, 509, // 2..11
        307, 308, 421, 318, 319, 320, -1,                 // 12..18
        314, 315, 316, 317, 418, 419,                     // 19..24
    };
    return forEachRowToken(row, [&](int col, double v, QStringView) {
        if (col == 0)
            sample.SetTime(truncToInt(v));
        else if (col == 1)
            sample.SetDepth(truncToInt(v * 10));
        else if (col == 18)
            sample.mCur.mWaterTotal = v;
        else if (col < int(items.size()))
            static_cast<void>(sample.SetItemValue(items[std::size_t(col)], truncToInt(v)));
        return true;
    });
}

// Press-in reads columns 1 to 19 (odd), time at 21, flags at 23 and water at 47. Extraction reads
// 24 to 42 (even), time at 44 and water at 49. Depth in column 0 is shared by both sets.
bool ParseGraphLineM1(TPIn_Unit& sample, QStringView row, int set, int formatVersion)
{
    const bool pressIn = set == 0;
    // Columns of the set: depth is shared, the rest is offset per set.
    struct Column {
        int pressIn;
        int extraction;
        int item;
    };
    static constexpr std::array<Column, 10> items = {{
        {1, 24, 500}, // 501 in the extraction set
        {3, 26, 319},
        {5, 28, 320},
        {7, 30, 314},
        {9, 32, 315},
        {11, 34, 406},
        {13, 36, 502},
        {15, 38, 503},
        {17, 40, 504}, // 505 in the extraction set
        {19, 42, 421},
    }};
    const int timeColumn = pressIn ? 21 : 44;
    const int waterColumn = pressIn ? 47 : 49;
    return forEachRowToken(row, [&](int col, double v, QStringView token) {
        if (col == 0) {
            sample.SetDepth(truncToInt(v * 10));
            return true;
        }
        if (col == timeColumn) {
            // A negative time is re-read as an integer and wrapped into 0 to 65535, so -1 becomes
            // 65535. A token that is not an integer fails the whole row.
            if (v < 0) {
                // The machine counted seconds in 16 bits.
                const auto whole = parseInt(token.trimmed());
                if (!whole)
                    return false;
                v = ((*whole % 65536) + 65536) % 65536;
            }
            // Seconds become tenths: 65535 gives 655350.
            sample.SetTime(truncToInt(v * 10));
            return true;
        }
        if (col == waterColumn) {
            // Version 3 water totals are multiplied by ten; other versions are kept as written.
            sample.mCur.mWaterTotal = formatVersion == 3 ? v * 10 : v;
            return true;
        }
        // Bits 0, 3, 5, 6 and 7 set flags 20, 3, 28, 21 and 22, so a word of 9 sets flags 20 and
        // 3. Cleared bits leave their flags untouched.
        if (pressIn && col == 23) {
            const int word = truncToInt(v);
            static constexpr std::array<std::pair<int, int>, 5> bits = {
                {{0, 20}, {3, 3}, {5, 28}, {6, 21}, {7, 22}}};
            for (const auto& [bit, flag] : bits) {
                if (word & (1 << bit))
                    static_cast<void>(sample.SetFlag(flag, 1));
            }
            return true;
        }
        for (const Column& c : items) {
            if (col != (pressIn ? c.pressIn : c.extraction))
                continue;
            // The table names the press-in id. Extraction swaps 500 for 501 and 504 for 505; the
            // other ids are shared by both sets.
            int id = c.item;
            if (!pressIn && id == 500)
                id = 501;
            else if (!pressIn && id == 504)
                id = 505;
            static_cast<void>(sample.SetItemValue(id, truncToInt(v)));
        }
        return true;
    });
}

// Depth (column 0) and time (column 11, in tenths) are read for both sets. Columns 1 and 2 are
// divided by 1000 before truncation, so 2500 gives 2. Id 319 comes from column 7 for press-in and
// column 8 for extraction.
bool ParseGraphLineM0(TPIn_Unit& sample, QStringView row, int set)
{
    const bool pressIn = set == 0;
    return forEachRowToken(row, [&](int col, double v, QStringView) {
        switch (col) {
        case 0: sample.SetDepth(truncToInt(v * 10)); break;
        case 1:
            if (pressIn)
                static_cast<void>(sample.SetItemValue(500, truncToInt(v / 1000)));
            break;
        case 2:
            if (!pressIn)
                static_cast<void>(sample.SetItemValue(501, truncToInt(v / 1000)));
            break;
        case 5:
            if (pressIn)
                static_cast<void>(sample.SetItemValue(314, truncToInt(v)));
            break;
        case 6:
            if (pressIn)
                static_cast<void>(sample.SetItemValue(315, truncToInt(v)));
            break;
        case 7:
            if (pressIn)
                static_cast<void>(sample.SetItemValue(319, truncToInt(v)));
            break;
        case 8:
            if (!pressIn)
                static_cast<void>(sample.SetItemValue(319, truncToInt(v)));
            break;
        case 11: sample.SetTime(truncToInt(v * 10)); break;
        default: break;
        }
        return true;
    });
}

namespace {

// Set values of a setting line, in the order of the fields of mode 2
// version 4 (fields 1 to 19); mode 1 has an unused field after 401.
constexpr std::array<int, 19> kRdepItems = {411, 410, 401, 402, 403, 510, 511, 413, 412, 406,
                                            407, 512, 513, 408, 409, 415, 414, 416, 417};

// A missing field leaves its value unchanged, while a present field that is not an integer writes
// 0. In mode 1 the depth is taken unscaled, field 4 is skipped, so the fourth value onward shifts
// by one, and the time moves from field 24 to field 25.
void parseRdep(TPIn_Unit& setting, QStringView line, bool modeOne)
{
    const auto fields = line.split(QLatin1Char(','));
    auto field = [&](int index) {
        if (index >= fields.size())
            return std::optional<int>();
        return std::optional<int>(parseInt(fields[index].trimmed()).value_or(0));
    };
    if (auto depth = field(0))
        setting.SetDepth(modeOne ? *depth : truncToInt(*depth * 10.0));
    for (int k = 0; k < int(kRdepItems.size()); ++k) {
        const int id = kRdepItems[std::size_t(k)];
        const int index = (modeOne && k >= 3) ? k + 2 : k + 1;
        auto value = field(index);
        if (!value)
            continue;
        // Ids 401 to 403 are multiplied by ten in both modes. Mode 1 also multiplies 510 to 513 by
        // ten, so a field of 7 stores 70.
        int factor = 1;
        if (id == 401 || id == 402 || id == 403)
            factor = 10;
        else if (modeOne && (id == 510 || id == 511 || id == 512 || id == 513))
            factor = 10;
        static_cast<void>(setting.SetItemValue(id, truncToInt(double(*value) * factor)));
    }
    // Time is stored as written, without scaling.
    if (auto time = field(modeOne ? 25 : 24))
        setting.SetTime(*time);
}

} // namespace

void ParseRdepLine(TPIn_Unit& setting, QStringView line)
{
    parseRdep(setting, line, true);
}

void ParseRdepLineX10(TPIn_Unit& setting, QStringView line)
{
    parseRdep(setting, line, false);
}

// Only the kRdepItems ids are copied; the target's depth, time and other items stay as they are.
void CopyRdepSettings(TPIn_Unit& target, const TPIn_Unit& setting)
{
    for (int id : kRdepItems)
        static_cast<void>(target.SetItemValue(id, setting.GetItemValue(id)));
}

namespace {

// Replays a selection sort (for each position from the first, the first of
// the best samples from there on is swapped in) without its quadratic scan.
// The sort is not stable, and files rely on its order of equal samples, so
// the swaps are kept: a tournament tree over the positions names, at every
// step, the first position that holds the best key among those not placed.
class SelectionOrder {
public:
    // Keys are computed once and later swapped together with the units. Leaves are padded to a
    // power of two with kNone, which loses every match, and internal nodes are filled bottom-up.
    // With a single unit, node 1 is already the leaf.
    SelectionOrder(std::vector<std::unique_ptr<TPIn_Unit>>& units, bool deeperFirst)
        : mUnits(units), mDeeperFirst(deeperFirst)
    {
        mKeys.reserve(units.size());
        for (const auto& u : units)
            mKeys.push_back(keyOf(*u));
        while (mLeaves < units.size())
            mLeaves *= 2;
        mTree.assign(2 * mLeaves, kNone);
        for (std::size_t p = 0; p < units.size(); ++p)
            mTree[mLeaves + p] = p;
        for (std::size_t node = mLeaves - 1; node >= 1; --node)
            mTree[node] = winner(mTree[2 * node], mTree[2 * node + 1]);
    }

    // Each step takes the root as the best unplaced position. After a swap, the leaf of the sample
    // that moved out is replayed. Position p is then retired with kNone so later steps skip it.
    // The last position needs no step. Example: keys 2, 2, 1 end as 1 followed by the two 2s in
    // reversed order.
    void run()
    {
        for (std::size_t p = 0; p + 1 < mUnits.size(); ++p) {
            const std::size_t best = mTree[1];
            if (best != p) {
                std::swap(mUnits[p], mUnits[best]);
                std::swap(mKeys[p], mKeys[best]);
                // The sample that was at p now competes from best.
                replay(best);
            }
            mTree[mLeaves + p] = kNone;
            replay(p);
        }
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Orders by time, then depth. Depth is held in 64 bits, so negating it for deeper-first cannot
    // overflow.
    struct Key {
        std::int64_t time;
        std::int64_t depth; // negated when the deeper sample goes first
        bool operator<(const Key& o) const { return time < o.time || (time == o.time && depth < o.depth); }
    };

    Key keyOf(const TPIn_Unit& u) const
    {
        const std::int64_t depth = u.GetDepth();
        return {u.mTime, mDeeperFirst ? -depth : depth};
    }

    // The better of two positions; of equal keys the earlier position, as
    // the scan keeps the first best it found.
    std::size_t winner(std::size_t a, std::size_t b) const
    {
        // A kNone side yields the other side, so padding and retired leaves never win while any
        // real position remains.
        if (a == kNone)
            return b;
        if (b == kNone)
            return a;
        if (mKeys[b] < mKeys[a])
            return b;
        if (mKeys[a] < mKeys[b])
            return a;
        return std::min(a, b);
    }

    void replay(std::size_t position)
    {
        // Recomputes the winners on the path from the leaf's parent to the root, a logarithmic
        // cost per change. Both positions touched by a swap must be replayed, or the root could
        // name a stale winner.
        for (std::size_t node = (mLeaves + position) / 2; node >= 1; node /= 2)
            mTree[node] = winner(mTree[2 * node], mTree[2 * node + 1]);
    }

    std::vector<std::unique_ptr<TPIn_Unit>>& mUnits;
    const bool mDeeperFirst;
    std::vector<Key> mKeys;
    // Smallest power of two not below the unit count, and at least 1.
    std::size_t mLeaves = 1;
    std::vector<std::size_t> mTree; // node 1 is the root; leaves from mLeaves
};

} // namespace

void DropZeroTimeUnits(TPIn_Data& set, int setKind)
{
    auto& units = set.mUnits;
    // Erasing comes before the sort so removed samples take no part in it. Samples are only moved,
    // never copied, as they are owned through unique_ptr.
    if (units.empty())
        return;
    if (setKind == 1)
        std::erase_if(units, [](const std::unique_ptr<TPIn_Unit>& u) { return u->mTime == 0; });
    SelectionOrder(units, setKind == 1).run();
}

void DeriveFlags(TPIn_Data& record)
{
    // An item value above zero sets its flag; zero or below leaves the flag as it is. A unit with
    // 500 at 3 and 421 at 0 gets only flag 20.
    static constexpr std::array<std::pair<int, int>, 7> rules = {
        {{500, 20}, {501, 19}, {502, 21}, {503, 22}, {504, 28}, {505, 27}, {421, 16}}};
    for (const auto& unit : record.mUnits) {
        for (const auto& [item, flag] : rules) {
            if (unit->GetItemValue(item) > 0)
                static_cast<void>(unit->SetFlag(flag, 1));
        }
    }
}
