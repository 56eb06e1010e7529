#include "core/comm/PumpLink.h"

#include <algorithm>
#include <climits>

namespace talvero {

PumpLink::~PumpLink()
{
    close();
}

void PumpLink::close()
{
    // The pump's destructor stops it and waits for it.
    mPump.reset();
}

int PumpLink::write(std::span<const std::uint8_t> frame)
{
    if (!mPump)
        return kLinkNoPump;
    TRingBuf& ring = mPump->SendRing();
    // The communication thread is the ring's only writer and the pump only
    // takes bytes out, so room seen here is still there for the whole frame:
    // a frame is queued whole or not at all.
    if (frame.size() > static_cast<std::size_t>(ring.Free()))
        return kLinkDeviceError;
    ring.Write(frame.data(), static_cast<int>(frame.size()));
    return kLinkOk;
}

int PumpLink::read(std::span<std::uint8_t> buffer, std::size_t& received, std::chrono::milliseconds timeout)
{
    received = 0;
    if (!mPump)
        return kLinkNotOpen;
    TRingBuf& ring = mPump->ReceiveRing();
    if (ring.WaitForData(timeout) == 0)
        return mPump->FinishedFlag() ? kLinkNotOpen : kLinkTimeout;
    const int want = static_cast<int>(std::min<std::size_t>(buffer.size(), INT_MAX));
    const int n = ring.Peek(buffer.data(), want);
    ring.Skip(n);
    received = static_cast<std::size_t>(n);
    return kLinkOk;
}

bool PumpLink::present()
{
    return mPump && !mPump->FinishedFlag();
}

} // namespace talvero
