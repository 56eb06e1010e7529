// Colours as the settings, soil patterns and drawing calls hold them: a
// 32-bit value 0x00BBGGRR, red in the lowest byte.
#pragma once

#include <QColor>
#include <cstdint>

namespace talvero {

inline QColor colourOf(std::int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline std::int32_t colourValue(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace talvero
