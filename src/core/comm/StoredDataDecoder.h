// The decoder of the machine's compressed stored-data blocks: two-byte
// tokens, each a literal byte or a copy of up to 32 bytes from a window of
// the latest 1024 bytes output. The window outlives blocks and downloads: the
// machine compresses against what it has sent before, so the decoder keeps it
// for as long as it talks to the same machine.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace talvero {

class StoredDataDecoder {
public:
    static constexpr int kWindowSize = 1024;
    static constexpr int kMaxCopy = 32;

    // One token: writes its output bytes to out and returns how many (1 to
    // 32). The window then holds the bytes just output as its newest.
    int decodeToken(std::uint8_t b0, std::uint8_t b1, std::array<std::uint8_t, kMaxCopy>& out);
    // The tokens of one block appended to out; an odd last byte is ignored.
    void decompress(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);

    // The window followed by the output area of the token in progress.
    const std::array<std::uint8_t, kWindowSize + kMaxCopy>& region() const { return mRegion; }

private:
    std::array<std::uint8_t, kWindowSize + kMaxCopy> mRegion{};
};

} // namespace talvero
