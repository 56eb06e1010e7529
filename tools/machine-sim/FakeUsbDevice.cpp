/*
 * Simulates the machine's USB device. The UsbOpener from opener() hands out Pipes, which pass bulk
 * writes to MachineSim::receive and serve reads from the machine's next write. mLock guards the
 * plugged flag, the failure queues, the counters and the leftover input bytes, and each call into
 * MachineSim is made with it released. failNext queues scripted results per pipe, and each
 * transfer on that pipe takes at most one of them before anything else happens. Unplugging, by
 * unplug() or by a machine write marked drop, makes later transfers and openings fail.
 */
#include "FakeUsbDevice.h"

#include <algorithm>
#include <thread>

namespace talvero {

namespace {
// In maps to slot 0 and every other pipe to slot 1 of the reset and transfer counters.
int index(UsbPipe pipe)
{
    return pipe == UsbPipe::In ? 0 : 1;
}
} // namespace

class FakeUsbDevice::Pipes : public UsbPipes {
public:
    // Each opened Pipes holds a strong reference, so the device outlives every pipe handed out.
    explicit Pipes(std::shared_ptr<FakeUsbDevice> device) : mDevice(std::move(device)) {}
    UsbTransfer writeOut(std::span<const std::uint8_t> data, int& transferred,
                         std::chrono::milliseconds) override
    {
        return mDevice->writeOut(data, transferred);
    }
    UsbTransfer readIn(std::span<std::uint8_t> buffer, int& transferred,
                       std::chrono::milliseconds timeout) override
    {
        return mDevice->readIn(buffer, transferred, timeout);
    }
    void resetPipe(UsbPipe pipe) override
    {
        std::lock_guard<std::mutex> lock(mDevice->mLock);
        ++mDevice->mResets[index(pipe)];
        // Resetting In discards bytes left over from a machine write larger than the last read
        // buffer.
        if (pipe == UsbPipe::In)
            mDevice->mInLeft.clear();
    }
    bool present() override { return mDevice->plugged(); }

private:
    std::shared_ptr<FakeUsbDevice> mDevice;
};

FakeUsbDevice::FakeUsbDevice(MachineSim& machine) : mMachine(machine)
{
    mMachine.setPolledLive(true);
    mMachine.connected(false);
}

std::shared_ptr<FakeUsbDevice> FakeUsbDevice::create(MachineSim& machine)
{
    // Owned by a shared_ptr from the start, because opener() calls weak_from_this, which needs
    // that ownership.
    return std::shared_ptr<FakeUsbDevice>(new FakeUsbDevice(machine));
}

UsbOpener FakeUsbDevice::opener()
{
    // The opener keeps only a weak reference. Once the device is destroyed, opening fails just as
    // it does for an unplugged device.
    std::weak_ptr<FakeUsbDevice> weak = weak_from_this();
    return [weak](QString* error) -> std::unique_ptr<UsbPipes> {
        const std::shared_ptr<FakeUsbDevice> device = weak.lock();
        if (!device || !device->plugged()) {
            if (error)
                *error = QStringLiteral("No USB device of the machine is connected.");
            return nullptr;
        }
        return std::make_unique<Pipes>(device);
    };
}

void FakeUsbDevice::unplug()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mPlugged = false;
    }
    // Called after the lock is released. readIn also calls unplug() only after unlocking, since
    // std::mutex is not recursive.
    mMachine.disconnected();
}

bool FakeUsbDevice::plugged() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mPlugged;
}

void FakeUsbDevice::failNext(UsbPipe pipe, UsbTransfer how, int transferred)
{
    std::lock_guard<std::mutex> lock(mLock);
    (pipe == UsbPipe::In ? mFailIn : mFailOut).push_back({how, transferred});
}

int FakeUsbDevice::resets(UsbPipe pipe) const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mResets[index(pipe)];
}

int FakeUsbDevice::transfers(UsbPipe pipe) const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mTransfers[index(pipe)];
}

// The caller must hold mLock; scripted failures are taken first in, first out.
std::optional<FakeUsbDevice::Failure> FakeUsbDevice::takeFailure(UsbPipe pipe)
{
    std::deque<Failure>& queue = pipe == UsbPipe::In ? mFailIn : mFailOut;
    if (queue.empty())
        return std::nullopt;
    const Failure f = queue.front();
    queue.pop_front();
    return f;
}

UsbTransfer FakeUsbDevice::writeOut(std::span<const std::uint8_t> data, int& transferred)
{
    transferred = 0;
    std::unique_lock<std::mutex> lock(mLock);
    ++mTransfers[index(UsbPipe::Out)];
    // An unplugged device still counts the attempt, then reports Gone without touching the
    // machine.
    if (!mPlugged)
        return UsbTransfer::Gone;
    std::size_t moved = data.size();
    UsbTransfer result = UsbTransfer::Done;
    if (const std::optional<Failure> f = takeFailure(UsbPipe::Out)) {
        result = f->how;
        // A scripted Done is a short write: for 10 bytes and a failure of {Done, 4}, the machine
        // receives the first 4 and transferred is 4. Any other result moves nothing.
        moved = result == UsbTransfer::Done
                    ? std::min<std::size_t>(static_cast<std::size_t>(f->transferred), moved)
                    : 0;
    }
    lock.unlock();
    if (moved > 0)
        mMachine.receive(data.first(moved));
    transferred = static_cast<int>(moved);
    return result;
}

// Puts up to count bytes into the buffer for a failing read, taking the machine's next write when
// nothing is left over.
void FakeUsbDevice::deliverPart(std::span<std::uint8_t> buffer, std::size_t count)
{
    std::unique_lock<std::mutex> lock(mLock);
    if (mInLeft.empty()) {
        lock.unlock();
        std::optional<MachineSim::Write> w = mMachine.nextWrite(MachineSim::Clock::now());
        lock.lock();
        // A write marked drop gives no bytes here, and no unplug either.
        if (w && !w->drop)
            mInLeft = std::move(w->bytes);
    }
    // Limited by the scripted count, the buffer and the bytes left, whichever is smallest.
    const std::size_t n = std::min({count, buffer.size(), mInLeft.size()});
    std::copy_n(mInLeft.begin(), n, buffer.begin());
    mInLeft.erase(mInLeft.begin(), mInLeft.begin() + static_cast<std::ptrdiff_t>(n));
}

UsbTransfer FakeUsbDevice::readIn(std::span<std::uint8_t> buffer, int& transferred,
                                  std::chrono::milliseconds timeout)
{
    using Clock = MachineSim::Clock;
    transferred = 0;
    std::optional<Failure> failure;
    {
        std::lock_guard<std::mutex> lock(mLock);
        ++mTransfers[index(UsbPipe::In)];
        if (!mPlugged)
            return UsbTransfer::Gone;
        failure = takeFailure(UsbPipe::In);
    }
    if (failure) {
        // Bytes that came before the transfer failed are in the buffer.
        if (failure->transferred > 0)
            deliverPart(buffer, static_cast<std::size_t>(failure->transferred));
        // A scripted timeout takes the full timeout, as a real one would.
        if (failure->how == UsbTransfer::TimedOut)
            std::this_thread::sleep_for(timeout);
        return failure->how;
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        std::unique_lock<std::mutex> lock(mLock);
        if (!mPlugged)
            return UsbTransfer::Gone;
        if (mInLeft.empty()) {
            lock.unlock();
            std::optional<MachineSim::Write> w = mMachine.nextWrite(Clock::now());
            // The lock is already released here, so unplug() can take it.
            if (w && w->drop) {
                unplug();
                return UsbTransfer::Gone;
            }
            lock.lock();
            if (w)
                mInLeft = std::move(w->bytes);
        }
        if (!mInLeft.empty()) {
            // One write of the machine is one transfer; what does not fit
            // the buffer comes with the next.
            const std::size_t n = std::min(buffer.size(), mInLeft.size());
            std::copy_n(mInLeft.begin(), n, buffer.begin());
            mInLeft.erase(mInLeft.begin(), mInLeft.begin() + static_cast<std::ptrdiff_t>(n));
            transferred = static_cast<int>(n);
            return UsbTransfer::Done;
        }
        lock.unlock();
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return UsbTransfer::TimedOut;
        // Sleeps at most 2 ms and never past the deadline, waking earlier if the machine has a
        // write due sooner; a due time already past means no sleep at all.
        Clock::time_point wake = std::min(deadline, now + std::chrono::milliseconds(2));
        if (const std::optional<Clock::time_point> due = mMachine.nextDue())
            wake = std::min(wake, std::max(*due, now));
        std::this_thread::sleep_until(wake);
    }
}

} // namespace talvero
