// The machine's compressor of stored data: two-byte tokens, each a literal
// byte or a copy of 1 to 32 bytes from a window of the latest 1024 bytes the
// machine has sent. The window lives as long as the connection: the program
// decodes against what it has received before, block after block and
// download after download.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace talvero {

class StoredCompressor {
public:
    static constexpr int kWindowSize = 1024;
    static constexpr int kMaxCopy = 32;

    // Tokens for input from offset on, at most maxTokenBytes of them (rounded
    // down to whole tokens, at least one token); offset moves past the bytes
    // they stand for.
    std::vector<std::uint8_t> compress(std::span<const std::uint8_t> input, std::size_t& offset,
                                       std::size_t maxTokenBytes);
    // A new connection: the window starts as zeros again.
    void reset() { mWindow.fill(0); }

private:
    void push(std::span<const std::uint8_t> output);

    std::array<std::uint8_t, kWindowSize> mWindow{};
};

} // namespace talvero
