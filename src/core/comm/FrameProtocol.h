// The frames exchanged with the machine set: request frames as the program
// builds them, and how reply frames are found in received bytes and tested.
// Pure functions over bytes, so that they are tested and fuzzed without a
// thread or a link.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

namespace qev_struct {
struct _mac_ship_record_information;
}

namespace talvero {

// The send and receive buffers of the communication thread: no frame is longer.
inline constexpr int kFrameBufferSize = 10240;
// The shortest reply frame.
inline constexpr int kMinReplyLength = 16;
inline constexpr std::uint8_t kRequestMark = 0x02;
inline constexpr std::uint8_t kReplyMark = 0xFD;

// Reply lengths of the requests: the short replies, the location frame and
// the live press-in frame.
inline constexpr int kShortReplyLength = 16;
inline constexpr int kLocationReplyLength = 40;
inline constexpr int kLiveReplyLength = 138;

// Frame bytes 7 to 48 of the relay login: model name (10), machine number
// (4 digits), box address (15), box network id (12), box type (1).
inline constexpr int kRelayLoginFieldsSize = 42;
inline constexpr int kRelayLoginLength = 52;

// XOR of the bytes.
std::uint8_t frameXor(std::span<const std::uint8_t> bytes);

// Writes a request frame into out: 02, its length big-endian, the command,
// the payload, the XOR of all bytes before it, CR LF. Returns the frame's
// length, or 0 when it does not fit out.
int buildRequestFrame(std::span<std::uint8_t> out, std::uint8_t command,
                      std::span<const std::uint8_t> payload);

// The relay login fields of a power unit's machine record: the model name's
// first 10 bytes, the machine number as "%04d" cut to 4 characters, the box
// address's first 15 bytes, the network id's first 12 bytes, each
// zero-filled, and the box type's low byte.
QByteArray relayLoginFields(const qev_struct::_mac_ship_record_information& record);

// What a scan of received bytes found.
struct FrameScan {
    int result = 0; // length of a valid frame (16 or more), 1: only checksum failures, 0: nothing
    int skip = 0;   // with a frame: the bytes before it, dropped when the frame is taken
    int badEnd = 0; // with result 1: where the last candidate that failed its checksum ends
};

// Looks for a reply frame in the bytes, which begin at the read position: a
// start mark, a length of 16 to 10240 that ends on CR LF within the bytes,
// and a matching XOR. Ends are tried from the nearest on and, for one end,
// starts from the first on; the first frame found is the one returned, so
// that frames are taken in the order they came. Nothing beyond the bytes is
// ever looked at.
FrameScan scanFrame(std::span<const std::uint8_t> bytes);

// Whether the bytes are one whole reply frame: the start mark, the length
// field equal to their size (16 to 10240), CR LF at the end, the XOR right.
bool isReplyFrame(std::span<const std::uint8_t> frame);

// The length up to and including the last CR LF in the bytes, or 0: what
// counts as read when a USB read reported an error after bytes had come.
int lengthToLastLineEnd(std::span<const std::uint8_t> bytes);

} // namespace talvero
