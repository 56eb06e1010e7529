// The frame copy that every live and location reply goes through, and the
// choice of the location request by link.
#include "core/app/LinkSteps.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Fills size bytes with a filler byte. From three bytes up, it sets a leading byte and puts the
// length field big-endian in bytes 1 and 2, so 300 gives 0x01, 0x2C. A shorter block keeps only
// the filler.
QByteArray block(int lengthField, int size)
{
    QByteArray b(size, '\x5A');
    if (size >= 3) {
        b[0] = '\x02';
        b[1] = static_cast<char>((lengthField >> 8) & 0xFF);
        b[2] = static_cast<char>(lengthField & 0xFF);
    }
    return b;
}

} // namespace

TEST(ReplyFrameCopy, TheLengthFieldDecidesUpTo512BytesAndNothingIsReadPastTheBlock)
{
    struct Case {
        const char* name;
        int lengthField;
        int blockSize;
        int length; // handed on
        int copied; // bytes taken from the block; the rest of the buffer stays zero
    };
    // A field of 600 or 0xFFFF is cut to 512 for both length and copy. A field of 300 over a
    // 138-byte block keeps length 300 but copies only 138 bytes. A 2-byte block holds no whole
    // field, so it gives length 0.
    const Case cases[] = {
        {"live frame", 138, 138, 138, 138},
        {"location frame", 40, 40, 40, 40},
        {"field above 512", 600, 600, 512, 512},
        {"field 0xFFFF", 0xFFFF, 1024, 512, 512},
        {"field longer than the block", 300, 138, 300, 138},
        {"block shorter than the field's bytes", 138, 2, 0, 0},
        {"empty block", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray b = block(c.lengthField, c.blockSize);
        const ReplyFrame frame = copyReplyFrame(b);
        EXPECT_EQ(frame.length, c.length);
        // Every byte up to the capacity is checked, so anything past copied must read zero rather
        // than stray block or buffer bytes.
        for (int i = 0; i < kReplyFrameCapacity; ++i) {
            const unsigned char expected = i < c.copied ? static_cast<unsigned char>(b[i]) : 0;
            ASSERT_EQ(frame.bytes[static_cast<std::size_t>(i)], expected) << "byte " << i;
        }
    }
}

TEST(LocationRequest, AskedOnceSinceTheLastFrameWithGpsOnAndOnComOnlyWhenTheMachineAnswersIt)
{
    struct Case {
        int link;
        bool gps;
        bool received;
        bool supported;
        std::optional<std::pair<int, int>> selector;
    };
    // Com links get their own selector pair; Usb and Relay share the other.
    const std::pair<int, int> other{17, 64};
    const std::pair<int, int> com{18, 16};
    const Case cases[] = {
        {kLinkModeUsb, true, false, false, other},        {kLinkModeRelay, true, false, false, other},
        {kLinkModeRelay, true, false, true, other},       {kLinkModeCom, true, false, true, com},
        {kLinkModeCom, true, false, false, std::nullopt}, {kLinkModeRelay, false, false, true, std::nullopt},
        {kLinkModeCom, false, false, true, std::nullopt}, {kLinkModeUsb, true, true, true, std::nullopt},
        {kLinkModeCom, true, true, true, std::nullopt},
    };
    // No request follows a received frame or GPS off. Com asks only when supported, while Usb and
    // Relay ask even when unsupported.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "link " << c.link << " gps " << c.gps << " received "
                                          << c.received << " supported " << c.supported);
        const std::optional<LocationSelector> s = locationRequest(c.link, c.gps, c.received, c.supported);
        ASSERT_EQ(s.has_value(), c.selector.has_value());
        if (s) {
            EXPECT_EQ(s->first, c.selector->first);
            EXPECT_EQ(s->second, c.selector->second);
        }
    }
}
