// The bulk pipes of the machine's USB device, as the USB link drives them:
// the device found through libusb, or a fake device in the tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace talvero {

enum class UsbPipe {
    In,
    Out,
};

// How one bulk transfer ended.
enum class UsbTransfer {
    Done,     // completed; the count says how much moved
    TimedOut, // the time-out passed first
    Failed,   // completed with an error (stall, overflow, line error)
    Gone,     // the device is no longer there
};

class UsbPipes {
public:
    virtual ~UsbPipes() = default;
    // One bulk transfer on the OUT pipe.
    [[nodiscard]] virtual UsbTransfer writeOut(std::span<const std::uint8_t> data, int& transferred,
                                               std::chrono::milliseconds timeout) = 0;
    // One bulk transfer on the IN pipe into the buffer.
    [[nodiscard]] virtual UsbTransfer readIn(std::span<std::uint8_t> buffer, int& transferred,
                                             std::chrono::milliseconds timeout) = 0;
    // Abort, flush and reset of one pipe after a failed transfer.
    virtual void resetPipe(UsbPipe pipe) = 0;
    // Whether the device still answers.
    [[nodiscard]] virtual bool present() = 0;
};

} // namespace talvero
