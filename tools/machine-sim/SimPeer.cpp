#include "SimPeer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace talvero {

PeerEnd servePeer(int fd, bool socket, MachineSim& machine, const std::atomic<bool>& stop)
{
    using Clock = MachineSim::Clock;
    constexpr auto kPass = std::chrono::milliseconds(5);
    constexpr std::size_t kBacklog = 64 * 1024;
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 4096> buffer{};
    while (!stop.load()) {
        const Clock::time_point now = Clock::now();
        // The machine sends no faster than the line takes its bytes.
        while (out.size() < kBacklog) {
            std::optional<MachineSim::Write> w = machine.nextWrite(now);
            if (!w)
                break;
            if (w->drop)
                return PeerEnd::Dropped;
            out.insert(out.end(), w->bytes.begin(), w->bytes.end());
        }
        auto wait = kPass;
        if (out.empty()) {
            if (const std::optional<Clock::time_point> due = machine.nextDue())
                wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*due - now),
                                  std::chrono::milliseconds(0), kPass);
        }
        pollfd p{fd, static_cast<short>(POLLIN | (out.empty() ? 0 : POLLOUT)), 0};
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
            if (n > 0)
                machine.receive(std::span(buffer).first(static_cast<std::size_t>(n)));
        }
        if ((p.revents & POLLOUT) && !out.empty()) {
            const ssize_t n = socket ? ::send(fd, out.data(), out.size(), MSG_NOSIGNAL)
                                     : ::write(fd, out.data(), out.size());
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return PeerEnd::Closed;
            if (n > 0)
                out.erase(out.begin(), out.begin() + n);
        }
    }
    return PeerEnd::Stopped;
}

} // namespace talvero
