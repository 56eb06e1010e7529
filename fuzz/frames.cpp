// Reply bytes as a machine set, or anything that poses as one, may send them:
// frames are taken off the front as the communication thread takes them, and
// every frame taken must pass the checks of a whole USB read.
#include "core/comm/FrameProtocol.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace talvero;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    (void)isReplyFrame(bytes);
    (void)lengthToLastLineEnd(bytes);
    for (;;) {
        const FrameScan scan = scanFrame(bytes);
        if (scan.result < kMinReplyLength)
            break;
        const std::size_t end = static_cast<std::size_t>(scan.skip) + static_cast<std::size_t>(scan.result);
        if (scan.skip < 0 || end > bytes.size() || !isReplyFrame(bytes.subspan(scan.skip, scan.result)))
            __builtin_trap();
        bytes = bytes.subspan(end);
    }
    return 0;
}
