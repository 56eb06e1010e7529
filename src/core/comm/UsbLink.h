// The link to the power unit over USB: frames are written to the bulk OUT pipe
// and replies read from the bulk IN pipe, one transfer each, by the
// communication thread itself.
#pragma once

#include "core/comm/MachineLink.h"
#include "core/comm/UsbPipes.h"

#include <QString>
#include <functional>
#include <memory>

namespace talvero {

// Finds and opens the machine's device; null, with the reason, when there is none.
using UsbOpener = std::function<std::unique_ptr<UsbPipes>(QString* error)>;

class UsbLink : public MachineLink {
public:
    // The opener defaults to the libusb search for the machine's device.
    explicit UsbLink(UsbOpener opener = {});
    ~UsbLink() override;

    LinkKind kind() const override { return LinkKind::Usb; }
    // Opens the device; its transfers use the direct-link time-out.
    [[nodiscard]] bool open(const LinkParameters& parameters, QString* error = nullptr) override;
    void close() override;
    bool isOpen() const override { return mPipes != nullptr; }
    // One transfer of the whole frame on the OUT pipe.
    [[nodiscard]] int write(std::span<const std::uint8_t> frame) override;
    // One transfer on the IN pipe, at least one byte.
    [[nodiscard]] int read(std::span<std::uint8_t> buffer, std::size_t& received,
                           std::chrono::milliseconds timeout) override;
    [[nodiscard]] bool present() override;
    void resetPipes() override;

    std::chrono::milliseconds timeout() const { return mTimeout; }

private:
    // A transfer's outcome as a link result; after a time-out, a failed or an
    // incomplete transfer the pipe is reset and nothing counts as moved.
    int finish(UsbPipe pipe, UsbTransfer transfer, bool complete, int& transferred);

    UsbOpener mOpener;
    std::unique_ptr<UsbPipes> mPipes;
    std::chrono::milliseconds mTimeout{150};
};

} // namespace talvero
