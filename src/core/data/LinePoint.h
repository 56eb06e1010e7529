// One point of a graph line: a pile record's quantity at one centimetre of
// depth. Kept with the lines that draw them and in the settings record's
// reference-line caches.
#pragma once

#include <cstdint>

struct TLineData {
    std::uint8_t mValid = 0; // 1: drawn and read; 0: no data here, the drawn line breaks
    std::int32_t mDepth = 0; // centimetres
    std::int32_t mValue = 0; // item value in stored units times the display factor, truncated

    bool operator==(const TLineData&) const = default;
};
