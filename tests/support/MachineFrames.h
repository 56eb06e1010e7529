// Request frames as the program sends them and a reader of the machine's
// reply frames, for tests that talk to the machine simulator over a link
// before the program's own frame code takes part.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace machineframes {

inline std::vector<std::uint8_t> request(std::uint8_t command, std::initializer_list<std::uint8_t> payload)
{
    std::vector<std::uint8_t> f = {0x02, 0, 0, command};
    // Room for the whole frame before it grows: GCC 12 at -O3 takes the
    // growth of the four header bytes for a copy out of their bounds.
    f.reserve(f.size() + payload.size() + 3);
    f.insert(f.end(), payload.begin(), payload.end());
    const std::size_t length = f.size() + 3;
    f[1] = static_cast<std::uint8_t>(length >> 8);
    f[2] = static_cast<std::uint8_t>(length & 0xFF);
    std::uint8_t x = 0;
    for (std::uint8_t b : f)
        x ^= b;
    f.insert(f.end(), {x, 0x0D, 0x0A});
    return f;
}

inline std::vector<std::uint8_t> startComm()
{
    return request(0x01, {0x01, 0x40, 0x02, 0x1E, 0, 0, 0, 0, 0});
}
inline std::vector<std::uint8_t> endComm()
{
    return request(0x02, {0x01, 0x40, 0x01});
}
inline std::vector<std::uint8_t> location(std::uint8_t w, std::uint8_t l)
{
    return request(0x03, {w, l, 0x01});
}
inline std::vector<std::uint8_t> liveStart()
{
    return request(0x0A, {0x12, 0x10, 0x01});
}
inline std::vector<std::uint8_t> buttonCheck()
{
    return request(0x0A, {0x22, 0x10, 0x01});
}
inline std::vector<std::uint8_t> stop()
{
    return request(0x0C, {0x02, 0x10, 0x01});
}
// The 52-byte relay login of a power unit.
inline std::vector<std::uint8_t> relayLogin(const char* model = "NV-100", const char* number = "0007",
                                            const char* address = "10.1.2.3", const char* network = "NET-1",
                                            std::uint8_t boxType = 2)
{
    std::vector<std::uint8_t> f(52, 0);
    f[0] = 0x02;
    f[2] = 0x34;
    f[3] = 0xFF;
    auto put = [&f](std::size_t at, std::size_t width, const char* text) {
        for (std::size_t i = 0; i < width && text[i]; ++i)
            f[at + i] = static_cast<std::uint8_t>(text[i]);
    };
    put(7, 10, model);
    put(17, 4, number);
    put(21, 15, address);
    put(36, 12, network);
    f[48] = boxType;
    std::uint8_t x = 0;
    for (std::size_t i = 0; i < 49; ++i)
        x ^= f[i];
    f[49] = x;
    f[50] = 0x0D;
    f[51] = 0x0A;
    return f;
}

// Whether the bytes are one whole, valid reply frame.
inline bool validReply(std::span<const std::uint8_t> f)
{
    if (f.size() < 16 || f[0] != 0xFD || ((f[1] << 8) | f[2]) != static_cast<int>(f.size())
        || f[f.size() - 2] != 0x0D || f[f.size() - 1] != 0x0A)
        return false;
    std::uint8_t x = 0;
    for (std::size_t i = 0; i + 3 < f.size(); ++i)
        x ^= f[i];
    return x == f[f.size() - 3];
}

// Takes reply frames off the front of a byte stream: a start byte with a
// length of 16 to 10240 bytes and a line end where that length says; anything
// else before it is dropped, an incomplete frame stays. The checksum is not
// checked, so that a frame with a wrong one is seen as such.
struct ReplyStream {
    std::vector<std::uint8_t> bytes;
    int skipped = 0;

    void add(std::span<const std::uint8_t> more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    std::optional<std::vector<std::uint8_t>> next()
    {
        while (!bytes.empty() && bytes[0] != 0xFD) {
            bytes.erase(bytes.begin());
            ++skipped;
        }
        if (bytes.size() < 3)
            return std::nullopt;
        const std::size_t length = (static_cast<std::size_t>(bytes[1]) << 8) | bytes[2];
        if (length < 16 || length > 10240
            || (bytes.size() >= length && (bytes[length - 2] != 0x0D || bytes[length - 1] != 0x0A))) {
            bytes.erase(bytes.begin());
            ++skipped;
            return next();
        }
        if (bytes.size() < length)
            return std::nullopt;
        std::vector<std::uint8_t> frame(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        return frame;
    }
};

} // namespace machineframes
