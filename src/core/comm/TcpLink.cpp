/*
 * Opens the relay link in steps. It checks the port and the dotted IPv4 address, makes a
 * non-blocking TCP connection whose wait is bounded by kConnectTimeoutMs, and then hands the
 * socket to a pump thread. PumpLink adopts that thread only once it reports itself opened. Each
 * failure returns false, with a reason through the optional error string.
 */
#include "core/comm/TcpLink.h"

#include "core/comm/LinkParameters.h"

#include <QString>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace talvero {

namespace {

// How long a connection attempt may take before it counts as refused.
constexpr int kConnectTimeoutMs = 20'000;

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

bool TcpLink::open(const LinkParameters& parameters, QString* error)
{
    close();
    if (parameters.relayPort < 1 || parameters.relayPort > 65535)
        return fail(error, QStringLiteral("The relay server port lies outside 1..65535."));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(parameters.relayPort));
    if (::inet_pton(AF_INET, parameters.relayAddress.toLatin1().constData(), &address.sin_addr) != 1)
        return fail(error, QStringLiteral("\"%1\" is no IPv4 address.").arg(parameters.relayAddress));

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(error, systemError(errno));
    int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // The socket is non-blocking, so connect usually returns EINPROGRESS. Poll for writability
    // then waits up to kConnectTimeoutMs, and SO_ERROR gives the connection's own result.
    if (result != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        result = ::poll(&p, 1, kConnectTimeoutMs);
        if (result == 1) {
            int code = 0;
            socklen_t length = sizeof code;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &length);
            errno = code;
            result = code == 0 ? 0 : -1;
        } else {
            // A poll result of 0 means the wait ran out, which is reported as ETIMEDOUT. A poll
            // error keeps its own errno.
            errno = result == 0 ? ETIMEDOUT : errno;
            result = -1;
        }
    }
    if (result != 0) {
        // errno is saved before close(), which may overwrite it.
        const int code = errno;
        ::close(fd);
        return fail(error, QStringLiteral("%1:%2: %3")
                               .arg(parameters.relayAddress)
                               .arg(parameters.relayPort)
                               .arg(systemError(code)));
    }
    // Frames are small and each one is awaited: send them at once.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    auto pump = std::make_unique<TTcpThread>(fd, parameters.ringSize);
    // A pump that does not report itself opened is dropped, and the link is not adopted.
    if (!pump->StartAndWaitOpened(error))
        return false;
    adoptPump(std::move(pump));
    return true;
}

} // namespace talvero
