// The machine's index of stored press-in data, as the index download leaves
// it in a file: 7 bytes per stored record (number, date and time).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace qev_struct {

// One stored record of the index.
struct _pin_data_index {
    std::int32_t mNumber = 0;
    std::int32_t mYear = 0; // with the century
    std::int32_t mMonth = 0;
    std::int32_t mDay = 0;
    std::int32_t mHour = 0;
    std::int32_t mMinute = 0;
};

} // namespace qev_struct

namespace talvero {

inline constexpr int kStoredIndexRecordSize = 7;

// The entries of an index file, in order; bytes after the last whole entry
// are ignored. Nothing when the file cannot be read.
std::optional<std::vector<qev_struct::_pin_data_index>> readStoredIndex(const QString& path);

// The entry's list line: "0300 - 2021/03/24 14:05".
QString storedIndexLine(const qev_struct::_pin_data_index& entry);

} // namespace talvero
