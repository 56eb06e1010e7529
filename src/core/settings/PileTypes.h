// The built-in pile-type table: 16 steel sheet-pile sections and the steel
// pipe pile, each a name and a text of eight comma-separated numbers (width,
// height, thickness, steel area, enclosed area, perimeter, mass per metre,
// fill ratio).
#pragma once

#include <QString>
#include <array>

namespace talvero {

struct PileTableRow {
    const char* name;
    const char* numbers;
};

inline constexpr int kPileTableRows = 17;
inline constexpr int kPipePileIndex = 16;

const std::array<PileTableRow, kPileTableRows>& builtInPileTable();

} // namespace talvero
