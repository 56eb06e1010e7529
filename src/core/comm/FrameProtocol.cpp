/*
 * Builds request frames and finds reply frames, working on plain byte spans. Both kinds of frame
 * share one layout: a mark byte, a big-endian 16-bit total length, the body, the XOR of all
 * earlier bytes, then CR LF. scanFrame searches received bytes for the earliest-ending valid
 * reply. It uses a lazily filled prefix-XOR table, so checking a candidate's checksum costs one
 * lookup instead of a pass over its bytes.
 */
#include "core/comm/FrameProtocol.h"

#include "core/comm/MacShipRecord.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace talvero {

namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;

int lengthField(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Bytes at + 1 and at + 2 are the length, high byte first: 00 10 reads as 16.
    return (static_cast<int>(bytes[at + 1]) << 8) | bytes[at + 2];
}

void putText(QByteArray& out, const QByteArray& text, qsizetype width)
{
    // A longer text is cut and a shorter one zero-filled, so the field is always exactly width
    // bytes.
    QByteArray field = text.left(width);
    field.append(width - field.size(), '\0');
    out.append(field);
}

} // namespace

std::uint8_t frameXor(std::span<const std::uint8_t> bytes)
{
    std::uint8_t x = 0;
    for (std::uint8_t b : bytes)
        x ^= b;
    return x;
}

int buildRequestFrame(std::span<std::uint8_t> out, std::uint8_t command,
                      std::span<const std::uint8_t> payload)
{
    // Seven bytes of framing: the mark, two length bytes, the command, the XOR, CR and LF. An
    // empty payload gives a 7-byte frame.
    const std::size_t length = payload.size() + 7;
    if (length > out.size() || length > static_cast<std::size_t>(kFrameBufferSize))
        return 0;
    out[0] = kRequestMark;
    out[1] = static_cast<std::uint8_t>(length >> 8);
    out[2] = static_cast<std::uint8_t>(length & 0xFF);
    out[3] = command;
    std::copy(payload.begin(), payload.end(), out.begin() + 4);
    // The XOR covers the mark, the length, the command and the payload, every byte before its own
    // position.
    out[length - 3] = frameXor(out.first(length - 3));
    out[length - 2] = kCr;
    out[length - 1] = kLf;
    return static_cast<int>(length);
}

QByteArray relayLoginFields(const qev_struct::_mac_ship_record_information& record)
{
    QByteArray fields;
    fields.reserve(kRelayLoginFieldsSize);
    putText(fields, record.real_name, 10);
    char number[16] = {};
    // %04d pads to four digits (7 becomes "0007"); a longer number keeps only its first four
    // characters through putText.
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(record.machine_no));
    putText(fields, QByteArray(number), 4);
    putText(fields, record.mac_ip, 15);
    putText(fields, record.dezode_id, 12);
    // 10 + 4 + 15 + 12 + 1 = 42 bytes, which is kRelayLoginFieldsSize.
    fields.append(static_cast<char>(record.box_type & 0xFF));
    return fields;
}

FrameScan scanFrame(std::span<const std::uint8_t> bytes)
{
    FrameScan scan;
    const std::size_t n = bytes.size();
    if (n < static_cast<std::size_t>(kMinReplyLength))
        return scan;
    // XOR of the bytes before each position, filled as far as a candidate
    // needs it; kept per thread so that a scan allocates nothing.
    thread_local std::vector<std::uint8_t> before;
    before.resize(n + 1);
    before[0] = 0;
    std::size_t known = 0;
    // The XOR of bytes[from, to) is before[to] ^ before[from], because the shared prefix cancels
    // out. known only grows, so over one scan each byte is folded in at most once.
    auto xorOf = [&](std::size_t from, std::size_t to) {
        for (; known < to; ++known)
            before[known + 1] = before[known] ^ bytes[known];
        return static_cast<std::uint8_t>(before[to] ^ before[from]);
    };

    std::size_t bestEnd = 0;
    std::size_t bestStart = 0;
    for (std::size_t s = 0; s + kMinReplyLength <= n; ++s) {
        // A frame starting here or later cannot end before the one found.
        if (bestEnd != 0 && s + kMinReplyLength > bestEnd)
            break;
        if (bytes[s] != kReplyMark)
            continue;
        const int length = lengthField(bytes, s);
        // Lengths below 16 or above the buffer size are never frames, and the shape test below
        // relies on that lower bound.
        if (length < kMinReplyLength || length > kFrameBufferSize)
            continue;
        const std::size_t e = s + static_cast<std::size_t>(length);
        if (e > n || bytes[e - 2] != kCr || bytes[e - 1] != kLf)
            continue;
        if (bestEnd != 0 && e >= bestEnd)
            continue; // for one end, the first start wins
        // The checksum byte sits at e − 3 and covers s up to e − 3.
        if (xorOf(s, e - 3) == bytes[e - 3]) {
            bestEnd = e;
            bestStart = s;
        } else {
            // A candidate with the right shape but a wrong XOR is remembered by its end, and the
            // furthest such end is kept.
            scan.badEnd = std::max(scan.badEnd, static_cast<int>(e));
        }
    }
    if (bestEnd != 0) {
        scan.result = static_cast<int>(bestEnd - bestStart);
        scan.skip = static_cast<int>(bestStart);
        // A valid frame clears badEnd, so checksum failures are reported only when nothing valid
        // was found.
        scan.badEnd = 0;
    } else if (scan.badEnd != 0) {
        scan.result = 1;
    }
    return scan;
}

bool isReplyFrame(std::span<const std::uint8_t> frame)
{
    const std::size_t n = frame.size();
    if (n < static_cast<std::size_t>(kMinReplyLength) || n > static_cast<std::size_t>(kFrameBufferSize))
        return false;
    return frame[0] == kReplyMark && lengthField(frame, 0) == static_cast<int>(n) && frame[n - 2] == kCr
           && frame[n - 1] == kLf && frameXor(frame.first(n - 3)) == frame[n - 3];
}

int lengthToLastLineEnd(std::span<const std::uint8_t> bytes)
{
    // Searches from the end. For "A\r\nB" (4 bytes), i = 4 fails and i = 3 matches, returning 3.
    // Fewer than two bytes give 0.
    for (std::size_t i = bytes.size(); i >= 2; --i) {
        if (bytes[i - 2] == kCr && bytes[i - 1] == kLf)
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace talvero
