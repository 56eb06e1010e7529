// Request frames, the relay login fields, the scan of received bytes for
// reply frames and the request gate, as pure functions over bytes.
#include "core/comm/FrameProtocol.h"
#include "core/comm/CommGate.h"
#include "core/comm/MacShipRecord.h"
#include "core/platform/MessageIds.h"

#include <gtest/gtest.h>
#include <vector>

using namespace talvero;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A valid reply frame of the given length and command; the filler bytes are
// chosen so that they hold no start mark and no line end.
Bytes reply(int length, std::uint8_t command, std::uint8_t filler = 0x11)
{
    Bytes f(static_cast<std::size_t>(length), filler);
    f[0] = kReplyMark;
    f[1] = static_cast<std::uint8_t>(length >> 8);
    f[2] = static_cast<std::uint8_t>(length & 0xFF);
    f[3] = command;
    f[f.size() - 2] = 0x0D;
    f[f.size() - 1] = 0x0A;
    f[f.size() - 3] = frameXor(std::span(f).first(f.size() - 3));
    return f;
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes badXor(Bytes f)
{
    f[f.size() - 3] ^= 0x5A;
    return f;
}

} // namespace

TEST(RequestFrame, EnvelopeAroundThePayload)
{
    std::array<std::uint8_t, 32> out{};
    const std::uint8_t endPayload[] = {0x01, 0x40, 0x01};
    ASSERT_EQ(buildRequestFrame(out, 0x02, endPayload), 10);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 10),
              (Bytes{0x02, 0x00, 0x0A, 0x02, 0x01, 0x40, 0x01, 0x4A, 0x0D, 0x0A}));

    const std::uint8_t startPayload[] = {0x01, 0x40, 0x02, 0x1E, 0, 0, 0, 0, 0};
    ASSERT_EQ(buildRequestFrame(out, 0x01, startPayload), 16);
    EXPECT_EQ(out[13], 0x4E);
    EXPECT_EQ(out[1], 0x00);
    EXPECT_EQ(out[2], 0x10);

    // A frame that does not fit is not written.
    std::array<std::uint8_t, 9> small{};
    EXPECT_EQ(buildRequestFrame(small, 0x02, endPayload), 0);
    EXPECT_EQ(small, (std::array<std::uint8_t, 9>{}));
}

TEST(RelayLoginFields, FixedWidthsCutAndZeroFilled)
{
    qev_struct::_mac_ship_record_information r;
    r.real_name = "ABCDEFGHIJKL"; // 12 bytes: only the first 10 go out
    r.machine_no = 7;
    r.mac_ip = "192.168.100.200X"; // 16 bytes: 15 go out
    r.dezode_id = "NET-1";
    r.box_type = 0x102; // one byte
    const QByteArray f = relayLoginFields(r);
    ASSERT_EQ(f.size(), kRelayLoginFieldsSize);
    EXPECT_EQ(f.mid(0, 10), QByteArray("ABCDEFGHIJ"));
    EXPECT_EQ(f.mid(10, 4), QByteArray("0007"));
    EXPECT_EQ(f.mid(14, 15), QByteArray("192.168.100.200"));
    EXPECT_EQ(f.mid(29, 12), QByteArray("NET-1\0\0\0\0\0\0\0", 12));
    EXPECT_EQ(f.at(41), '\x02');

    // A number of more than four digits keeps its first four characters.
    r.machine_no = 123456;
    EXPECT_EQ(relayLoginFields(r).mid(10, 4), QByteArray("1234"));
    r = {};
    EXPECT_EQ(relayLoginFields(r), QByteArray("\0\0\0\0\0\0\0\0\0\0"
                                              "0000",
                                              14)
                                       + QByteArray(28, '\0'));
}

TEST(ScanFrame, FindsTheFrameAtTheReadPositionOrAfterWhatPrecedesIt)
{
    const Bytes shortReply = reply(16, 0x01);
    const Bytes live = reply(138, 0x0A);
    const Bytes garbage = {0x47, 0x41, 0xFD};
    // A line end inside a payload, and a start mark whose length does not
    // end on a line end, are no frames.
    Bytes lineEndInside = reply(40, 0x03);
    lineEndInside[20] = 0x0D;
    lineEndInside[21] = 0x0A;
    lineEndInside[39 - 2] = frameXor(std::span(lineEndInside).first(37));

    // Two valid frames that end at the same byte: a 32-byte frame whose
    // payload ends with a whole 16-byte one. Its first 16 bytes XOR to zero,
    // so that both checksums are the inner frame's.
    const Bytes sameEnd = join({Bytes{kReplyMark, 0x00, 0x20, 0xDD}, Bytes(12, 0x00), shortReply});
    // A frame inside a longer one that ends earlier is the nearer end.
    Bytes innerEndsFirst = reply(40, 0x0A);
    std::copy(shortReply.begin(), shortReply.end(), innerEndsFirst.begin() + 4);
    innerEndsFirst[37] = frameXor(std::span(innerEndsFirst).first(37));

    struct Case {
        const char* name;
        Bytes bytes;
        int result;
        int skip;
    };
    const Case cases[] = {
        {"too few bytes", Bytes(shortReply.begin(), shortReply.begin() + 15), 0, 0},
        {"one frame", shortReply, 16, 0},
        {"three garbage bytes first", join({garbage, shortReply}), 16, 3},
        {"half a frame", Bytes(live.begin(), live.begin() + 69), 0, 0},
        {"a line end inside a payload", lineEndInside, 40, 0},
        {"two frames: the first is taken", join({shortReply, live}), 16, 0},
        {"garbage, a bad frame, a good one", join({garbage, badXor(shortReply), live}), 138, 19},
        {"garbage that never ends a frame", Bytes(40, 0xFD), 0, 0},
        {"two frames ending at the same byte: the one that starts first", sameEnd, 32, 0},
        {"a frame inside a longer one ends first", innerEndsFirst, 16, 4},
    };
    for (const Case& c : cases) {
        const FrameScan s = scanFrame(c.bytes);
        EXPECT_EQ(s.result, c.result) << c.name;
        EXPECT_EQ(s.skip, c.skip) << c.name;
    }
}

TEST(ScanFrame, AChecksumFailureAloneIsReportedWithItsEnd)
{
    const Bytes bad = badXor(reply(16, 0x01));
    FrameScan s = scanFrame(bad);
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.badEnd, 16);

    // Still reported after more bytes came that do not yet finish a frame.
    const Bytes live = reply(138, 0x0A);
    Bytes more = join({Bytes{0x33}, bad, Bytes(live.begin(), live.begin() + 50)});
    s = scanFrame(more);
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.badEnd, 17);
}

TEST(ScanFrame, LengthsBeyondTheReceiveBufferAreNoFrame)
{
    // A frame whose length field says 12000, with its line end and checksum
    // where that length puts them.
    const Bytes oversized = reply(12000, 0x0A);
    EXPECT_EQ(scanFrame(oversized).result, 0);
    EXPECT_FALSE(isReplyFrame(oversized));
    // The longest frame there may be is found.
    const Bytes longest = reply(kFrameBufferSize, 0x0A);
    EXPECT_EQ(scanFrame(longest).result, kFrameBufferSize);
    EXPECT_TRUE(isReplyFrame(longest));
    // Behind the oversized one, the next reply is found.
    const FrameScan s = scanFrame(join({oversized, reply(16, 0x02)}));
    EXPECT_EQ(s.result, 16);
    EXPECT_EQ(s.skip, 12000);
}

TEST(ScanFrame, NeverLooksBeyondTheBytesItHas)
{
    // Storage that still holds an old frame after the bytes handed over: the
    // bytes begin with that frame's first half, and only the bytes count.
    const Bytes old = reply(138, 0x0A);
    const std::span<const std::uint8_t> half = std::span(old).first(69);
    EXPECT_EQ(scanFrame(half).result, 0);
    // And once part of a frame was dropped, what is left is no frame either.
    EXPECT_EQ(scanFrame(std::span(old).subspan(3)).result, 0);
}

TEST(IsReplyFrame, EveryCheckOfAWholeUsbRead)
{
    const Bytes good = reply(40, 0x03);
    EXPECT_TRUE(isReplyFrame(good));
    Bytes f = good;
    f[0] = 0xFE;
    EXPECT_FALSE(isReplyFrame(f)) << "start mark";
    f = good;
    f[2] = 41;
    EXPECT_FALSE(isReplyFrame(f)) << "length field";
    f = good;
    f[39] = 0x0B;
    EXPECT_FALSE(isReplyFrame(f)) << "line end";
    EXPECT_FALSE(isReplyFrame(badXor(good))) << "checksum";
    EXPECT_FALSE(isReplyFrame(std::span(good).first(15))) << "shorter than any reply";
}

TEST(LengthToLastLineEnd, UpToTheLastCrLf)
{
    std::array<std::uint8_t, 64> buffer{};
    EXPECT_EQ(lengthToLastLineEnd(buffer), 0);
    const Bytes f = reply(16, 0x01);
    std::copy(f.begin(), f.end(), buffer.begin());
    EXPECT_EQ(lengthToLastLineEnd(buffer), 16);
    buffer[30] = 0x0D;
    buffer[31] = 0x0A;
    EXPECT_EQ(lengthToLastLineEnd(buffer), 32);
}

TEST(CommGate, AdmitsByLinkAndRequestInProgress)
{
    const auto gate = commGate();
    EXPECT_EQ(gate.size(), 12u);
    const auto verdict = [&gate](unsigned id, bool connected, int current) {
        return gateVerdict(gate.at(id), connected, current);
    };
    using enum GateVerdict;
    struct Case {
        unsigned id;
        bool connected;
        int current;
        GateVerdict expected;
    };
    const Case cases[] = {
        {WM_MC_CONNECT, false, kRequestIdle, Admit},
        {WM_MC_CONNECT, true, kRequestIdle, Drop}, // no notice while a link is open
        {WM_MC_START_COMM, false, kRequestIdle, NotConnected},
        {WM_MC_START_COMM, true, kRequestIdle, Admit},
        {WM_MC_START_COMM, true, kRequestLive, Drop},
        {WM_MC_READ_LOCATION, true, kRequestLive, Admit},
        {WM_MC_READ_LOCATION, true, kRequestButton, Admit},
        {WM_MC_READ_LOCATION, true, kRequestLiveStop, Admit},
        {WM_MC_READ_LOCATION, true, kRequestStartComm, Drop},
        {WM_MC_LIVE_START, true, kRequestLive, Drop},
        {WM_MC_LIVE_START, true, kRequestLocation, Drop},
        {WM_MC_BUTTON_CHECK, true, kRequestLive, Admit},
        {WM_MC_BUTTON_CHECK, true, kRequestLocation, Admit},
        {WM_MC_BUTTON_CHECK, true, kRequestLiveStop, Drop},
        {WM_MC_LIVE_STOP, true, kRequestButton, Admit},
        // A stop still unanswered does not swallow a stop of live data or
        // an end of communication, which their owner awaits.
        {WM_MC_LIVE_STOP, true, kRequestCancel, Admit},
        {WM_MC_LIVE_STOP, true, kRequestIndexBlock, Drop},
        {WM_MC_DISCONNECT, false, kRequestIdle, Admit},
        {WM_MC_DISCONNECT, true, kRequestDataBlock, Admit},
        {WM_MC_CANCEL, true, kRequestIndexBlock, Admit},
        {WM_MC_CANCEL, false, kRequestIdle, NotConnected},
        {WM_MC_READ_INDEX, true, kRequestIdle, Admit},
        {WM_MC_READ_INDEX, true, kRequestDataBlock, Drop},
        {WM_MC_READ_DATA, false, kRequestIdle, NotConnected},
        {WM_MC_RELAY_LOGIN, true, kRequestIdle, Admit},
        {WM_MC_END_COMM, true, kRequestButton, Drop},
        {WM_MC_END_COMM, true, kRequestCancel, Admit},
        {WM_MC_END_COMM, false, kRequestIdle, NotConnected},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verdict(c.id, c.connected, c.current), c.expected)
            << "message " << c.id - WM_USER << " connected " << c.connected << " current " << c.current;

    // Each request starts its own type in the build phase.
    EXPECT_EQ(gate.at(WM_MC_READ_DATA).newType, kRequestDataInfo);
    EXPECT_EQ(gate.at(WM_MC_CANCEL).newType, kRequestCancel);
    for (const auto& [id, entry] : gate)
        EXPECT_EQ(entry.newPhase, kPhaseBuild) << id;
    EXPECT_FALSE(gate.contains(WM_MC_WAKE));
}
