/*
 * Decodes the machine's live frames into a sample. frameBit and frameValue read single bits and
 * big-endian fields. storeLiveFrame copies the flag runs, the three status bit groups and each
 * item of kItems into the sample, while the small accessors read recording, time and depth
 * straight from the frame. workModeNumber reads back the work-mode flags that storeLiveFrame set,
 * and decodeLocationFrame reads a position frame's ASCII coordinates. No function checks the
 * frame's length, so the frame must reach every offset used.
 */
#include "core/data/LiveFrame.h"

#include "core/data/PInUnit.h"

#include <array>

namespace talvero {

namespace {

// Frame byte 7 bits 0-5, byte 8, byte 9 bits 0-4, byte 10, byte 11 bits 0-1:
// status flags 0 to 28 in order.
struct FlagRun {
    int frameByte;
    int bits;
    int firstFlag;
};
constexpr std::array<FlagRun, 5> kFlagRuns{{{7, 6, 0}, {8, 8, 6}, {9, 5, 14}, {10, 8, 19}, {11, 2, 27}}};

// One item: its id for SetItemValue, the frame offset of its first byte, its width in bytes,
// whether the top bit is a sign, and whether the value is multiplied by 10 before it is stored.
struct ItemField {
    int id;
    int frameByte;
    int width;
    bool isSigned;
    bool times10;
};

constexpr ItemField kItems[] = {
    {400, 12, 1, false, false},  {428, 13, 1, false, false},  {302, 33, 2, false, true},
    {303, 35, 2, false, false},  {304, 37, 2, false, false},  {305, 39, 2, false, true},
    {306, 41, 2, false, true},   {307, 43, 2, false, false},  {308, 45, 2, false, false},
    {309, 47, 2, false, false},  {310, 49, 2, false, false},  {311, 51, 2, false, false},
    {312, 53, 2, false, false},  {313, 55, 2, false, false},  {314, 57, 2, true, false},
    {315, 59, 2, true, false},   {316, 61, 2, true, false},   {317, 63, 2, true, false},
    {318, 65, 2, false, false},  {401, 67, 2, false, true},   {402, 69, 2, false, false},
    {403, 71, 2, false, false},  {404, 73, 2, false, false},  {405, 75, 2, false, false},
    {406, 77, 2, false, false},  {407, 79, 2, false, false},  {408, 81, 2, false, false},
    {409, 83, 2, false, false},  {410, 85, 1, false, false},  {411, 86, 1, false, false},
    {412, 87, 1, false, false},  {413, 88, 1, false, false},  {414, 89, 1, false, false},
    {415, 90, 1, false, false},  {416, 91, 2, false, false},  {417, 93, 2, false, false},
    {418, 95, 1, false, false},  {419, 96, 1, false, false},  {319, 97, 2, false, false},
    {320, 99, 2, false, false},  {420, 101, 1, false, false}, {421, 102, 1, false, false},
    {422, 103, 1, false, false}, {321, 110, 3, false, false}, {322, 113, 2, false, false},
    {323, 115, 2, false, false}, {324, 117, 2, false, false}, {325, 119, 4, false, false},
    {427, 123, 2, false, true},  {326, 127, 1, false, false}, {327, 128, 1, false, false},
    {328, 129, 1, false, false}, {329, 130, 1, false, false},
};

constexpr int kTimeByte = 104;
constexpr int kDepthByte = 107;
constexpr int kLowestTorqueByte = 125;

// Bits of `count` bytes from `frameByte` into consecutive status bytes.
void storeBits(const unsigned char* frame, int frameByte, std::uint8_t* target, int count)
{
    // Bit j comes from byte frameByte + j/8, bit j%8, least significant first. With 6 bits from
    // byte 7, flags 0-5 get bits 0-5 of byte 7.
    for (int j = 0; j < count; ++j)
        target[j] = static_cast<std::uint8_t>(frameBit(frame[frameByte + j / 8], j % 8));
}

// A group of ASCII decimal digits; anything else in it makes the group 0.
int digitGroup(const unsigned char* frame, int from, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char c = frame[from + i];
        // A blank or a sign inside the group gives 0 rather than a partial value.
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

double angle(const unsigned char* frame, int degreesAt, int degreeDigits)
{
    const int minutesAt = degreesAt + degreeDigits;
    const int fractionAt = minutesAt + 3; // past the decimal point
    // Degrees, minutes and a four-digit minute fraction: "4830.1500" gives 48 + 30/60 +
    // 1500/600000 = 48.5025.
    return digitGroup(frame, degreesAt, degreeDigits) + digitGroup(frame, minutesAt, 2) / 60.0
           + digitGroup(frame, fractionAt, 4) / 600000.0;
}

} // namespace

int frameBit(unsigned char byte, int bit)
{
    if (bit < 0 || bit > 7)
        return 0;
    return (byte >> bit) & 1;
}

int frameValue(const unsigned char* bytes, int width, bool isSigned)
{
    if (width < 1 || width > 4)
        return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    if (!isSigned)
        return static_cast<int>(value); // a 4-byte value above INT_MAX wraps as the machine's register does
    // Sign and magnitude, not two's complement: the 2 bytes 0x8005 give -5.
    const std::uint32_t sign = std::uint32_t{1} << (width * 8 - 1);
    const auto magnitude = static_cast<std::int64_t>(value & (sign - 1));
    return static_cast<int>((value & sign) ? -magnitude : magnitude);
}

bool liveFrameRecording(const unsigned char* frame)
{
    return frameBit(frame[9], 0) == 1;
}

std::int32_t liveFrameTime(const unsigned char* frame)
{
    return frameValue(frame + kTimeByte, 3, false);
}

std::int32_t liveFrameDepth(const unsigned char* frame)
{
    return frameValue(frame + kDepthByte, 3, true);
}

void storeLiveFrame(const unsigned char* frame, TPIn_Unit& sample)
{
    for (const FlagRun& run : kFlagRuns)
        storeBits(frame, run.frameByte, sample.mSts.mFlags + run.firstFlag, run.bits);
    storeBits(frame, 13, sample.mSts.mBits1, TPIn_Unit::Bits1Count);
    storeBits(frame, 17, sample.mSts.mBits2, TPIn_Unit::Bits2Count);
    storeBits(frame, 25, sample.mSts.mBits3, TPIn_Unit::Bits3Count);
    for (const ItemField& f : kItems) {
        // Items marked times10 are scaled before they are stored, so 123 is stored as 1230.
        const int value = frameValue(frame + f.frameByte, f.width, f.isSigned);
        // Every id of the table has storage in a sample.
        static_cast<void>(sample.SetItemValue(f.id, f.times10 ? value * 10 : value));
    }
    sample.mSet.mTorqueLowestRaw = frameValue(frame + kLowestTorqueByte, 2, false);
}

int workModeNumber(const TPIn_Unit& sample)
{
    // Flags 6 to 13 each mark one work mode. The first set flag wins, so flag 8 gives mode 2.
    for (int flag = 6; flag <= 13; ++flag) {
        if (sample.mSts.mFlags[flag] == 1)
            return flag - 6;
    }
    return kNoWorkMode;
}

std::optional<GeoPosition> decodeLocationFrame(const unsigned char* frame)
{
    GeoPosition p{angle(frame, 13, 2), angle(frame, 23, 3)};
    // Byte 22 follows the latitude's digits and byte 33 the longitude's; S and W make the angle
    // negative.
    if (frame[22] == 'S')
        p.latitude = -p.latitude;
    if (frame[33] == 'W')
        p.longitude = -p.longitude;
    // A position of exactly 0,0 counts as no fix, which is also what all-non-digit fields give.
    if (p.latitude == 0.0 && p.longitude == 0.0)
        return std::nullopt;
    return p;
}

} // namespace talvero
