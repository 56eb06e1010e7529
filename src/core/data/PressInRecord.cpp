/*
 * Decodes the fixed 128-byte press-in record into a sample and reads positions from ASCII digit
 * groups. Two tables drive decodePressInRecord: the flag runs are unpacked bit by bit, and the
 * item fields are read big-endian, some multiplied by ten. All field reads go through recordValue,
 * whose bounds check turns a bad offset or width into 0. Time and depth are read separately,
 * because the caller applies them itself.
 */
#include "core/data/PressInRecord.h"

#include "core/data/PInUnit.h"

namespace talvero {

namespace {

// Items of the record: offset, width, signed, times ten.
struct ItemField {
    int id;
    std::size_t offset;
    int width;
    bool isSigned;
    bool timesTen;
};

// For example, {302, 26, 2, false, true} reads bytes 26 and 27 as an unsigned value. It then
// stores ten times that value under id 302. Every scaled entry is 2 bytes wide.
constexpr ItemField kItems[] = {
    {400, 5, 1, false, false},   {428, 6, 1, false, false},   {302, 26, 2, false, true},
    {303, 28, 2, false, false},  {304, 30, 2, false, false},  {305, 32, 2, false, true},
    {306, 34, 2, false, true},   {307, 36, 2, false, false},  {308, 38, 2, false, false},
    {309, 40, 2, false, false},  {310, 42, 2, false, false},  {311, 44, 2, false, false},
    {312, 46, 2, false, false},  {313, 48, 2, false, false},  {314, 50, 2, true, false},
    {315, 52, 2, true, false},   {316, 54, 2, true, false},   {317, 56, 2, true, false},
    {318, 58, 2, false, false},  {401, 60, 2, false, true},   {402, 62, 2, false, false},
    {403, 64, 2, false, false},  {404, 66, 2, false, false},  {405, 68, 2, false, false},
    {406, 70, 2, false, false},  {407, 72, 2, false, false},  {408, 74, 2, false, false},
    {409, 76, 2, false, false},  {410, 78, 1, false, false},  {411, 79, 1, false, false},
    {412, 80, 1, false, false},  {413, 81, 1, false, false},  {414, 82, 1, false, false},
    {415, 83, 1, false, false},  {416, 84, 2, false, false},  {417, 86, 2, false, false},
    {418, 88, 1, false, false},  {419, 89, 1, false, false},  {319, 90, 2, false, false},
    {320, 92, 2, false, false},  {420, 94, 1, false, false},  {421, 95, 1, false, false},
    {422, 96, 1, false, false},  {321, 103, 3, false, false}, {322, 106, 2, false, false},
    {323, 108, 2, false, false}, {324, 110, 2, false, false}, {325, 112, 4, false, false},
    {427, 116, 2, false, true},  {326, 120, 1, false, false}, {327, 121, 1, false, false},
    {328, 122, 1, false, false}, {329, 123, 1, false, false},
};

// Runs of status flags: first flag id, first byte, how many flags.
struct FlagRun {
    int firstId;
    std::size_t offset;
    int count;
};

// Consecutive flags fill each byte from bit 0 upward and then move to the next byte. For example,
// {50, 6, 32} spans bytes 6 to 9 and gives ids 50 to 81.
constexpr FlagRun kFlags[] = {
    {0, 0, 6}, {6, 1, 8}, {14, 2, 5}, {19, 3, 8}, {27, 4, 2}, {50, 6, 32}, {100, 10, 64}, {200, 18, 64},
};

constexpr std::size_t kTimeOffset = 97;
constexpr std::size_t kDepthOffset = 100;
constexpr std::size_t kLowestTorqueOffset = 118;

// A group of ASCII digits as a number; 0 unless every byte is a digit.
int digitGroup(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width)
{
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::uint8_t c = bytes[offset + i];
        // A stray byte anywhere in the group drops the digits already read. The caller must keep
        // offset + width inside the bytes, because this function does not check.
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

double angle(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t degreeDigits)
{
    const int degrees = digitGroup(bytes, offset, degreeDigits);
    const int minutes = digitGroup(bytes, offset + degreeDigits, 2);
    // The +3 skips the two minute digits and the separator byte.
    const int tenThousandths = digitGroup(bytes, offset + degreeDigits + 3, 4);
    // A minute has 600000 ten-thousandths of a degree. For example, 35 degrees, 41 minutes and
    // 2500 gives 35 + 0.68333 + 0.00417.
    return degrees + minutes / 60.0 + tenThousandths / 600000.0;
}

} // namespace

std::int32_t recordValue(std::span<const std::uint8_t> bytes, std::size_t offset, int width, bool isSigned)
{
    // The size is compared after subtracting the offset, so offset + width cannot wrap around.
    if (width < 1 || width > 4 || offset > bytes.size() || bytes.size() - offset < std::size_t(width))
        return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | bytes[offset + std::size_t(i)];
    if (!isSigned)
        return static_cast<std::int32_t>(value);
    // Worked example: with width 2 and bytes 0x80 0x05, sign is 0x8000 and magnitude is 5. The
    // result is -5, not the two's-complement value.
    const std::uint32_t sign = 1u << (8 * width - 1);
    const auto magnitude = static_cast<std::int32_t>(value & (sign - 1));
    return (value & sign) ? -magnitude : magnitude;
}

int recordBit(std::uint8_t byte, int bit)
{
    if (bit < 0 || bit > 7)
        return 0;
    return (byte >> bit) & 1;
}

std::int32_t recordTime(std::span<const std::uint8_t, kPressInRecordSize> record)
{
    return recordValue(record, kTimeOffset, 3, false);
}

std::int32_t recordDepth(std::span<const std::uint8_t, kPressInRecordSize> record)
{
    return recordValue(record, kDepthOffset, 3, true);
}

void decodePressInRecord(std::span<const std::uint8_t, kPressInRecordSize> record, TPIn_Unit& sample)
{
    for (const FlagRun& run : kFlags) {
        for (int j = 0; j < run.count; ++j) {
            // j / 8 selects the byte within the run and j % 8 selects the bit.
            const int bit = recordBit(record[run.offset + std::size_t(j / 8)], j % 8);
            // Every id of the runs has storage in a sample.
            (void)sample.SetFlag(run.firstId + j, static_cast<std::uint8_t>(bit));
        }
    }
    for (const ItemField& f : kItems) {
        std::int32_t value = recordValue(record, f.offset, f.width, f.isSigned);
        if (f.timesTen)
            value *= 10;
        // Every id of the table has storage in a sample.
        (void)sample.SetItemValue(f.id, value);
    }
    // This field is read outside the item table and kept raw, without any scaling.
    sample.mSet.mTorqueLowestRaw = recordValue(record, kLowestTorqueOffset, 2, false);
}

GeoPosition decodePosition(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    constexpr std::size_t kLongitudeLetter = 20;
    // Here <= guarantees that offset + 20, the last byte read, is a valid index.
    if (offset > bytes.size() || bytes.size() - offset <= kLongitudeLetter)
        return {};
    GeoPosition p;
    p.latitude = angle(bytes, offset, 2);
    p.longitude = angle(bytes, offset + 10, 3);
    // The latitude letter sits after 2 + 2 + 1 + 4 bytes, at offset + 9. Longitude starts at
    // offset + 10.
    if (bytes[offset + 9] == 'S')
        p.latitude = -p.latitude;
    if (bytes[offset + kLongitudeLetter] == 'W')
        p.longitude = -p.longitude;
    return p;
}

} // namespace talvero
