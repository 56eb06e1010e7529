// One item of the machine status lists: a caption with the value, unit, code
// and mark that the live decoding writes from the newest sample.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct TSts_Data {
    QString Caption;          // catalogue text, fixed when the list is built
    QString ValueText;        // display text of the value; empty until a live frame
    QString UnitText;         // unit beside the value (for the mode items the mode number)
    std::int32_t ItemId = -1; // item id shown, -1 for the fixed items at the head
    std::int32_t Code = 0;    // small code written by the decoding
    std::uint8_t Active = 0;  // 1 = this mode group is the one in use

    TSts_Data(const QString& caption, const QString& unit, std::int32_t itemId)
        : Caption(caption), UnitText(unit), ItemId(itemId)
    {}
};

namespace talvero {

// The main window's two lists; positions are fixed, the decoding writes by
// position, so a list is never shorter than these.
using StatusList = std::vector<TSts_Data>;
inline constexpr int kNowStsCount = 32;
inline constexpr int kSetStsCount = 28;

} // namespace talvero
