#include "core/comm/StoredDataDecoder.h"

#include <algorithm>

namespace talvero {

int StoredDataDecoder::decodeToken(std::uint8_t b0, std::uint8_t b1, std::array<std::uint8_t, kMaxCopy>& out)
{
    int length = 1;
    if ((b0 & 0x80) == 0) {
        mRegion[kWindowSize] = b1;
    } else {
        const int position = ((b0 & 0x7F) << 3) | (b1 >> 5);
        length = (b1 & 0x1F) + 1;
        // Forward, one byte at a time: a copy that runs past the window's end
        // repeats bytes this token has just written.
        for (int i = 0; i < length; ++i)
            mRegion[std::size_t(kWindowSize + i)] = mRegion[std::size_t(position + i)];
    }
    std::copy_n(mRegion.begin() + kWindowSize, length, out.begin());
    // The window always ends with the newest bytes; the position counts from the oldest.
    std::copy(mRegion.begin() + length, mRegion.end(), mRegion.begin());
    return length;
}

void StoredDataDecoder::decompress(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out)
{
    std::array<std::uint8_t, kMaxCopy> bytes{};
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const int n = decodeToken(data[i], data[i + 1], bytes);
        out.insert(out.end(), bytes.begin(), bytes.begin() + n);
    }
}

} // namespace talvero
