/*
 * Offers the simulated machine over TCP on loopback, one client at a time. start binds and
 * listens, then a thread runs serve. serve accepts a client, marks the machine connected, hands
 * the socket to servePeer until it returns, then disconnects and closes it before accepting again.
 * stop sets mStop, joins the thread and only then closes the listening socket, so the socket is
 * never closed while serve polls it.
 */
#include "RelayServer.h"

#include "SimPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace talvero {

RelayServer::~RelayServer()
{
    stop();
}

bool RelayServer::start(std::uint16_t port, QString* error)
{
    stop();
    mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The error text takes errno from whichever call failed first.
    if (mListen < 0 || ::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(mListen, 4) != 0
        || ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        *error = QStringLiteral("relay server on port %1: %2")
                     .arg(port)
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (mListen >= 0)
            ::close(mListen);
        mListen = -1;
        return false;
    }
    // With port 0 the system picks a free port; getsockname has read back the port actually bound.
    mPort = ntohs(address.sin_port);
    mStop = false;
    mThread = std::thread([this] { serve(); });
    return true;
}

void RelayServer::stop()
{
    mStop = true;
    if (mThread.joinable())
        mThread.join();
    if (mListen >= 0)
        ::close(mListen);
    mListen = -1;
}

void RelayServer::serve()
{
    while (!mStop.load()) {
        pollfd p{mListen, POLLIN, 0};
        // The 10 ms timeout lets the loop see mStop soon after stop sets it.
        if (::poll(&p, 1, 10) <= 0)
            continue;
        const int client = ::accept4(mListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // While one client is served, further connections wait in the listen backlog of 4.
        ++mConnections;
        mClient = true;
        mMachine.connected(true);
        (void)servePeer(client, true, mMachine, mStop);
        mMachine.disconnected();
        ::close(client);
        mClient = false;
    }
}

} // namespace talvero
