#include "SimPeer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace talvero {

namespace {

using Clock = MachineSim::Clock;

// One direction of a line with a rate: a byte is handed on only once the
// time it takes on the wire has passed since the line began to carry it, so
// nothing crosses faster than the rate allows. Without a rate every byte
// crosses at once.
class Line {
public:
    explicit Line(int bytesPerSecond) : mRate(bytesPerSecond) {}

    // How many of the waiting bytes have crossed by now.
    std::size_t crossed(Clock::time_point now, std::size_t waiting)
    {
        if (mRate <= 0 || waiting == 0)
            return waiting;
        if (!mBusy) {
            // The line takes up these bytes once the ones before them are through.
            mStart = std::max(now, mStart + carryTime(mCarried));
            mCarried = 0;
            mBusy = true;
        }
        const long long elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - mStart).count();
        const long long through = elapsed * mRate / kNanosPerSecond - static_cast<long long>(mCarried);
        return static_cast<std::size_t>(std::clamp<long long>(through, 0, static_cast<long long>(waiting)));
    }

    // n of the crossed bytes were handed on, and left still wait. A side
    // that took fewer than had crossed ends the line's run, so that the
    // bytes it left do not follow in a burst.
    void handedOn(std::size_t n, std::size_t crossedBytes, std::size_t left)
    {
        mCarried += n;
        if (left == 0 || n < crossedBytes)
            mBusy = false;
    }

    // When the next waiting byte will have crossed (the line carries some).
    std::optional<Clock::time_point> nextByte() const
    {
        if (mRate <= 0 || !mBusy)
            return std::nullopt;
        return mStart + carryTime(mCarried + 1);
    }

private:
    static constexpr long long kNanosPerSecond = 1'000'000'000;

    Clock::duration carryTime(std::size_t bytes) const
    {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::nanoseconds(static_cast<long long>(bytes) * kNanosPerSecond / mRate));
    }

    const int mRate;
    bool mBusy = false;
    Clock::time_point mStart{};
    std::size_t mCarried = 0;
};

} // namespace

PeerEnd servePeer(int fd, bool socket, MachineSim& machine, const std::atomic<bool>& stop, int lineRate)
{
    constexpr auto kPass = std::chrono::milliseconds(5);
    constexpr std::size_t kBacklog = 64 * 1024;
    std::vector<std::uint8_t> out;
    // Received bytes still on their way to the machine.
    std::vector<std::uint8_t> in;
    Line outbound(lineRate);
    Line inbound(lineRate);
    std::array<std::uint8_t, 4096> buffer{};
    auto deliver = [&](Clock::time_point now) {
        const std::size_t n = inbound.crossed(now, in.size());
        if (n == 0)
            return;
        machine.receive(std::span(in).first(n));
        in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
        inbound.handedOn(n, n, in.size());
    };
    // How long to wait at most for the next byte of a line to cross.
    auto until = [](std::chrono::milliseconds wait, std::optional<Clock::time_point> due,
                    Clock::time_point now) {
        if (!due)
            return wait;
        return std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*due - now),
                          std::chrono::milliseconds(0), wait);
    };
    while (!stop.load()) {
        const Clock::time_point now = Clock::now();
        deliver(now);
        // The machine sends no faster than the line takes its bytes.
        while (out.size() < kBacklog) {
            std::optional<MachineSim::Write> w = machine.nextWrite(now);
            if (!w)
                break;
            if (w->drop)
                return PeerEnd::Dropped;
            out.insert(out.end(), w->bytes.begin(), w->bytes.end());
        }
        const std::size_t sendable = outbound.crossed(now, out.size());
        auto wait = kPass;
        if (out.empty()) {
            if (const std::optional<Clock::time_point> due = machine.nextDue())
                wait = until(kPass, due, now);
        } else if (sendable == 0) {
            wait = until(kPass, outbound.nextByte(), now);
        }
        if (!in.empty())
            wait = until(wait, inbound.nextByte(), now);
        pollfd p{fd, static_cast<short>(POLLIN | (sendable > 0 ? POLLOUT : 0)), 0};
        const int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
        if (ready < 0 && errno != EINTR)
            return PeerEnd::Closed;
        if (ready <= 0)
            continue;
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = socket ? ::recv(fd, buffer.data(), buffer.size(), 0)
                                     : ::read(fd, buffer.data(), buffer.size());
            if (n == 0)
                return PeerEnd::Closed;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return PeerEnd::Closed;
            if (n > 0) {
                in.insert(in.end(), buffer.begin(), buffer.begin() + n);
                deliver(Clock::now());
            }
        }
        if ((p.revents & POLLOUT) && sendable > 0) {
            const ssize_t n =
                socket ? ::send(fd, out.data(), sendable, MSG_NOSIGNAL) : ::write(fd, out.data(), sendable);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return PeerEnd::Closed;
            const std::size_t written = n > 0 ? static_cast<std::size_t>(n) : 0;
            out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written));
            outbound.handedOn(written, sendable, out.size());
        }
    }
    return PeerEnd::Stopped;
}

} // namespace talvero
