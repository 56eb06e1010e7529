// The machine's 128-byte press-in record: the payload of a live press-in
// frame (frame bytes 7 to 134) and the unit of the press-in data the machine
// stores, with the same layout in both. Also the ASCII digit groups of a
// position, which the location frame and the stored data's trailer carry the
// same way at different offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class TPIn_Unit;

namespace talvero {

inline constexpr std::size_t kPressInRecordSize = 128;

// A field of width 1 to 4 at the offset, big-endian. Signed fields are
// sign-magnitude: the first byte's top bit is the sign and the rest is the
// magnitude. Any other width, or a field that does not lie within the bytes,
// reads as 0.
std::int32_t recordValue(std::span<const std::uint8_t> bytes, std::size_t offset, int width, bool isSigned);

// 1 when bit (0 = least significant) of the byte is set; 0 otherwise and for
// a bit outside 0 to 7.
int recordBit(std::uint8_t byte, int bit);

// The sample's time in 0.1 s and its depth in millimetres, as the record
// carries them (before any resume offset).
std::int32_t recordTime(std::span<const std::uint8_t, kPressInRecordSize> record);
std::int32_t recordDepth(std::span<const std::uint8_t, kPressInRecordSize> record);

// Writes the record's status flags, measured values, set values and raw
// lowest set torque into the sample; its time and depth are the caller's.
void decodePressInRecord(std::span<const std::uint8_t, kPressInRecordSize> record, TPIn_Unit& sample);

// A position in degrees, south and west negative.
struct GeoPosition {
    double latitude = 0.0;
    double longitude = 0.0;
};

// Reads the digit groups of a position whose latitude degrees begin at the
// offset: latitude degrees (2 digits), minutes (2), a separator, ten-
// thousandths of a minute (4), the hemisphere letter ("S" makes it
// negative); then longitude degrees (3 digits), minutes (2), a separator,
// ten-thousandths (4) and its letter ("W" makes it negative). A group that is
// not all digits counts as 0. The bytes must reach the longitude's letter
// (offset + 20); otherwise the position is 0.
GeoPosition decodePosition(std::span<const std::uint8_t> bytes, std::size_t offset);

} // namespace talvero
