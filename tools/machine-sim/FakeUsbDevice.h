// A fake of the machine's USB device: its bulk pipes carry the simulated
// machine's frames through the program's USB link, and it fails transfers or
// goes away on demand.
#pragma once

#include "MachineSim.h"

#include "core/comm/UsbLink.h"

#include <deque>
#include <memory>
#include <mutex>

namespace talvero {

class FakeUsbDevice : public std::enable_shared_from_this<FakeUsbDevice> {
public:
    // The machine answers each live request with one frame, as over USB.
    static std::shared_ptr<FakeUsbDevice> create(MachineSim& machine);

    // The opener a USB link takes: pipes of this device, or none while it is
    // unplugged.
    UsbOpener opener();

    // The device disappears: every transfer fails and presence is lost.
    void unplug();
    bool plugged() const;
    // The next transfer on the pipe ends this way instead of moving bytes; a
    // Done with fewer bytes than asked is an incomplete transfer (on OUT the
    // machine gets only those bytes). On IN, a failure with bytes leaves that
    // many bytes of the machine's next write in the buffer, as a transfer
    // that broke off after they came.
    void failNext(UsbPipe pipe, UsbTransfer how, int transferred = 0);
    int resets(UsbPipe pipe) const;
    int transfers(UsbPipe pipe) const;

private:
    explicit FakeUsbDevice(MachineSim& machine);
    class Pipes;
    friend class Pipes;

    struct Failure {
        UsbTransfer how;
        int transferred;
    };
    UsbTransfer writeOut(std::span<const std::uint8_t> data, int& transferred);
    UsbTransfer readIn(std::span<std::uint8_t> buffer, int& transferred, std::chrono::milliseconds timeout);
    std::optional<Failure> takeFailure(UsbPipe pipe);
    void deliverPart(std::span<std::uint8_t> buffer, std::size_t count);

    MachineSim& mMachine;
    mutable std::mutex mLock;
    bool mPlugged = true;
    std::deque<Failure> mFailIn;
    std::deque<Failure> mFailOut;
    std::vector<std::uint8_t> mInLeft; // rest of a write longer than the last IN transfer took
    int mResets[2] = {};
    int mTransfers[2] = {};
};

} // namespace talvero
