// A pile record whose samples give every item and every flag of a sample row
// a value of its own: two columns of the row layout exchanged change the
// written text and read back into the wrong item. The flags are 0 or 1, so
// each flag gets its own pattern over the rows instead (the binary digits of
// its place in kFlags, plus one).
#pragma once

#include "core/data/PInData.h"

#include <cstdint>
#include <iterator>
#include <memory>

namespace goldenrecord {

inline constexpr int kRows = 5;

// The items and flags of a sample row, by id.
inline constexpr int kItems[] = {307, 308, 309, 312, 313, 314, 315, 316, 317, 318, 319, 320, 321, 322, 323,
                                 324, 326, 327, 328, 329, 401, 402, 403, 406, 407, 408, 409, 410, 411, 412,
                                 413, 414, 415, 416, 417, 418, 419, 420, 421, 422, 427, 428, 500, 501, 502,
                                 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 520, 527, 528};
inline constexpr int kFlags[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                 13, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
static_assert(std::size(kFlags) < (1u << kRows), "every flag needs a pattern of its own");

inline std::int32_t itemValue(int row, int id)
{
    const std::int32_t value = (row + 1) * 10000 + id;
    return row % 2 ? -value : value;
}

inline std::uint8_t flagValue(int row, int index)
{
    for (std::size_t k = 0; k < std::size(kFlags); ++k) {
        if (kFlags[k] == index)
            return static_cast<std::uint8_t>(((k + 1) >> row) & 1);
    }
    return 0;
}

inline std::int32_t timeTenths(int row)
{
    return 1234 + 10 * row + row; // 123.4 s, 124.5 s, ...
}

inline std::int32_t depthMm(int row)
{
    return 2500 + 7 * row;
}

inline double waterTotal(int row)
{
    return 100.0 * (row + 1) + 0.75; // written without its fraction
}

inline std::int64_t acquisitionTime(int row)
{
    return 1700000000LL + 37 * row;
}

// Appends the rows to the record and marks it as one with acquisition times.
inline void fill(TPIn_Data& record)
{
    for (int row = 0; row < kRows; ++row) {
        auto sample = std::make_unique<TPIn_Unit>(timeTenths(row), depthMm(row));
        for (int id : kItems)
            static_cast<void>(sample->SetItemValue(id, itemValue(row, id)));
        for (int index : kFlags)
            static_cast<void>(sample->SetFlag(index, flagValue(row, index)));
        sample->mCur.mWaterTotal = waterTotal(row);
        sample->mCur.mAcqTime = acquisitionTime(row);
        record.mUnits.push_back(std::move(sample));
    }
    record.mTimeColumn = 1;
}

} // namespace goldenrecord
