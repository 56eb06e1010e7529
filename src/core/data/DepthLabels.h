// Texts of the depth labels that stand at every metre of a pile: how long the
// last metre took and how much water it used. The lists themselves are kept
// by the pile record (TPIn_Data::BuildDepthLabels, UpdateDepthLabels).
#pragma once

#include <QString>
#include <cstdint>

namespace talvero {

// Tenths of a second as hours, minutes and seconds with one decimal:
// 754 gives "00:01:15.4".
QString timeLabelText(std::int32_t tenths);

// Whole litres followed by " L": "12 L".
QString waterLabelText(std::int32_t litres);

} // namespace talvero
