/*
 * Drives the machine's USB pipes as a link. open gets the pipes from the opener and then waits 100
 * ms. write and read each make one bulk transfer, using the stored direct-link time-out or the
 * caller's. finish turns each transfer outcome into a link result and resets the pipe on anything
 * but success. Without open pipes, write and read report a device error.
 */
#include "core/comm/UsbLink.h"

#include "core/comm/LibusbDevice.h"
#include "core/comm/LinkParameters.h"

#include <thread>

namespace talvero {

// An empty opener falls back to the libusb search, so mOpener is never empty.
UsbLink::UsbLink(UsbOpener opener) : mOpener(opener ? std::move(opener) : UsbOpener(openMachineUsbDevice)) {}

UsbLink::~UsbLink()
{
    close();
}

bool UsbLink::open(const LinkParameters& parameters, QString* error)
{
    close();
    mTimeout = std::chrono::milliseconds(parameters.directTimeoutMs);
    mPipes = mOpener(error);
    if (!mPipes)
        return false;
    // The device settles before the first transfer.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
}

void UsbLink::close()
{
    if (!mPipes)
        return;
    resetPipes();
    mPipes.reset();
}

int UsbLink::finish(UsbPipe pipe, UsbTransfer transfer, bool complete, int& transferred)
{
    int result = kLinkOk;
    switch (transfer) {
    case UsbTransfer::Done: result = complete ? kLinkOk : kLinkIncomplete; break;
    case UsbTransfer::TimedOut: result = kLinkTimeout; break;
    case UsbTransfer::Failed: result = kLinkIncomplete; break;
    case UsbTransfer::Gone: result = kLinkDeviceError; break;
    }
    if (result != kLinkOk) {
        // Nothing counts as moved after a failure, so read then reports 0 bytes received.
        transferred = 0;
        mPipes->resetPipe(pipe);
    }
    return result;
}

int UsbLink::write(std::span<const std::uint8_t> frame)
{
    if (!mPipes)
        return kLinkDeviceError;
    int transferred = 0;
    const UsbTransfer t = mPipes->writeOut(frame, transferred, mTimeout);
    // A short write counts as incomplete: 10 of 12 bytes gives kLinkIncomplete and a reset OUT
    // pipe.
    return finish(UsbPipe::Out, t, transferred == static_cast<int>(frame.size()), transferred);
}

int UsbLink::read(std::span<std::uint8_t> buffer, std::size_t& received, std::chrono::milliseconds timeout)
{
    received = 0;
    if (!mPipes)
        return kLinkDeviceError;
    int transferred = 0;
    const UsbTransfer t = mPipes->readIn(buffer, transferred, timeout);
    const int result = finish(UsbPipe::In, t, transferred >= 1, transferred);
    received = static_cast<std::size_t>(transferred);
    return result;
}

bool UsbLink::present()
{
    return mPipes && mPipes->present();
}

void UsbLink::resetPipes()
{
    if (!mPipes)
        return;
    mPipes->resetPipe(UsbPipe::Out);
    mPipes->resetPipe(UsbPipe::In);
}

} // namespace talvero
