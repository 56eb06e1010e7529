// Field reads of the machine's 128-byte press-in record and the position's
// digit groups.
#include "core/data/PressInRecord.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace talvero;

// Fields are read big-endian. When signed, the top bit is the sign and the rest the magnitude, so
// 80 00 64 over 3 bytes is −100 and a lone 0x80 is 0. A width of 0 or above 4, or a field past the
// buffer, gives 0.
TEST(PressInRecord, FieldsAreBigEndianAndSignedOnesSignMagnitude)
{
    const std::uint8_t bytes[] = {0x80, 0x00, 0x64, 0x7F, 0xFF, 0xFF, 0xFF};
    struct Case {
        std::size_t offset;
        int width;
        bool isSigned;
        std::int32_t value;
    };
    const Case cases[] = {
        {0, 3, true, -100},
        {0, 3, false, 0x800064},
        {0, 1, true, 0},
        {2, 1, false, 100},
        {3, 4, false, 0x7FFFFFFF},
        {3, 4, true, 0x7FFFFFFF},
        {0, 4, true, -0x0000647F},
        {4, 2, true, -0x7FFF},
        {0, 0, false, 0},
        {0, 5, false, 0},
        {5, 4, false, 0} /* past the end */,
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordValue(bytes, c.offset, c.width, c.isSigned), c.value)
            << c.offset << " " << c.width << " " << c.isSigned;
    // recordBit returns 0 for any bit index outside 0–7.
    EXPECT_EQ(recordBit(0x01, 0), 1);
    EXPECT_EQ(recordBit(0x80, 7), 1);
    EXPECT_EQ(recordBit(0x7F, 7), 0);
    EXPECT_EQ(recordBit(0xFF, 8), 0);
    EXPECT_EQ(recordBit(0xFF, -1), 0);
}

TEST(PressInRecord, PositionDigitGroups)
{
    // Latitude has two degree digits and longitude three, each followed by minutes: 12 + 30.6/60 =
    // 12.51, negated for S, and 45 + 15.3/60 = 45.255, negated for W.
    const QByteArray text("1230.6000S04515.3000W");
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.constData()),
                                              static_cast<std::size_t>(text.size()));
    GeoPosition p = decodePosition(bytes, 0);
    EXPECT_DOUBLE_EQ(p.latitude, -12.51);
    EXPECT_DOUBLE_EQ(p.longitude, -45.255);
    // Too short to reach the longitude's letter: no position.
    p = decodePosition(bytes.first(20), 0);
    EXPECT_EQ(p.latitude, 0.0);
    EXPECT_EQ(p.longitude, 0.0);
}
