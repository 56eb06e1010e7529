/*
 * Encodes input greedily into two-byte tokens against a window of the last kWindowSize bytes
 * already encoded. At each input position compress tries every window start and keeps the longest
 * match up to kMaxCopy, then writes a copy token or a literal token. push then appends the bytes
 * that token stands for, so the next token can refer to them. The window persists between calls
 * until reset, so successive blocks share history.
 */
#include "StoredCompressor.h"

#include <algorithm>

namespace talvero {

std::vector<std::uint8_t> StoredCompressor::compress(std::span<const std::uint8_t> input, std::size_t& offset,
                                                     std::size_t maxTokenBytes)
{
    std::vector<std::uint8_t> tokens;
    // Only whole tokens count: maxTokenBytes 5 allows 2 tokens, and 0 or 1 still allows one.
    const std::size_t maxTokens = std::max<std::size_t>(maxTokenBytes / 2, 1);
    while (offset < input.size() && tokens.size() / 2 < maxTokens) {
        const std::span<const std::uint8_t> rest = input.subspan(offset);
        const int limit = static_cast<int>(std::min<std::size_t>(rest.size(), kMaxCopy));
        int bestPosition = 0;
        int bestLength = 0;
        // The search stops once a match reaches limit. Ties keep the earliest position, because
        // only a strictly longer k replaces the best.
        for (int p = 0; p < kWindowSize && bestLength < limit; ++p) {
            // The decoder copies forward: past the window's end it reads the
            // bytes this copy has already put out.
            int k = 0;
            while (k < limit) {
                const int from = p + k;
                const std::uint8_t source = from < kWindowSize
                                                ? mWindow[static_cast<std::size_t>(from)]
                                                : rest[static_cast<std::size_t>(from - kWindowSize)];
                if (source != rest[static_cast<std::size_t>(k)])
                    break;
                ++k;
            }
            if (k > bestLength) {
                bestLength = k;
                bestPosition = p;
            }
        }
        if (bestLength > 0) {
            // The position takes 10 bits and length-1 takes 5. Position 100 with length 5 gives
            // 0x8C, then 0x84.
            tokens.push_back(static_cast<std::uint8_t>(0x80 | (bestPosition >> 3)));
            tokens.push_back(static_cast<std::uint8_t>(((bestPosition & 0x07) << 5) | (bestLength - 1)));
        } else {
            // This branch runs only when rest[0] appears nowhere in the window.
            bestLength = 1;
            tokens.push_back(0x00);
            tokens.push_back(rest[0]);
        }
        push(rest.first(static_cast<std::size_t>(bestLength)));
        offset += static_cast<std::size_t>(bestLength);
    }
    return tokens;
}

void StoredCompressor::push(std::span<const std::uint8_t> output)
{
    const std::size_t k = output.size();
    // Shifts out the oldest k bytes (k is at most kMaxCopy) and puts the new ones at the end, so
    // index kWindowSize - 1 always holds the newest byte.
    std::copy(mWindow.begin() + static_cast<std::ptrdiff_t>(k), mWindow.end(), mWindow.begin());
    std::copy(output.begin(), output.end(), mWindow.end() - static_cast<std::ptrdiff_t>(k));
}

} // namespace talvero
