/*
 * Runs the pump loops of the COM and TCP links. StartAndWaitOpened starts the thread and blocks on
 * a promise that Execute fulfils once the link is set up or has failed. run then drives Execute
 * until the link is lost or interruption is requested, and afterwards marks the pump finished and
 * wakes readers of the receive ring. Each pass reads only what the receive ring has room for,
 * leaving the rest in the port or socket, and takes out of the send ring only what the link
 * accepted.
 */
#include "core/comm/Pumps.h"

#include <QSerialPort>
#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One pass of a pump waits at most this long for its link.
constexpr int kPassMs = 1;
// Bytes moved per pass and direction.
constexpr int kChunk = 4096;

// Only a timeout or no error at all leaves the port usable; any other error state ends the loop.
bool lostPort(const QSerialPort& port)
{
    switch (port.error()) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError: return false;
    default: return true;
    }
}

// DTR and RTS off. A port without modem lines (a pseudo-terminal) refuses the
// request as unsupported, which leaves nothing to switch off.
bool modemLinesOff(QSerialPort& port)
{
    const auto off = [&port](bool ok) {
        const bool unsupported = port.error() == QSerialPort::UnsupportedOperationError;
        // Cleared so that the unsupported-operation state is not later taken by lostPort as a lost
        // port.
        port.clearError();
        return ok || unsupported;
    };
    return off(port.setDataTerminalReady(false)) && off(port.setRequestToSend(false));
}

} // namespace

TRead::TRead(const QString& portName, int ringSize) : mReceive(ringSize), mSend(ringSize), mPortName(portName)
{}

TRead::TRead(int ringSize) : mReceive(ringSize), mSend(ringSize) {}

TRead::~TRead()
{
    Terminate();
    wait();
    (void)mRunDone.load(std::memory_order_acquire);
}

bool TRead::StartAndWaitOpened(QString* error)
{
    std::future<QString> opened = mOpened.get_future();
    start();
    // Blocks until ReportOpened sets the promise; run reports a failure after Execute returns, so
    // a pump that never reported still releases this wait.
    const QString reason = opened.get();
    if (reason.isEmpty())
        return true;
    // The thread is already ending here; waiting for it lets the caller destroy the pump at once.
    wait();
    (void)mRunDone.load(std::memory_order_acquire);
    if (error)
        *error = reason;
    return false;
}

void TRead::ReportOpened(bool opened, const QString& error)
{
    // A promise takes one value; the guard turns the second report, made by run after a successful
    // open, into a no-op instead of an exception.
    if (mOpenReported)
        return;
    mOpenReported = true;
    mOpened.set_value(opened ? QString() : (error.isEmpty() ? QStringLiteral("not opened") : error));
}

void TRead::run()
{
    Execute();
    ReportOpened(false, QString());
    mFinishedFlag.store(true);
    // Wakes a reader blocked in WaitForData, so it sees FinishedFlag without waiting out its
    // time-out.
    mReceive.EndWaits();
    if (OnTerminate)
        OnTerminate();
    mRunDone.store(true, std::memory_order_release);
}

void TRead::Execute()
{
    QSerialPort port(mPortName);
    const bool set = port.open(QIODevice::ReadWrite) && port.setBaudRate(38400)
                     && port.setDataBits(QSerialPort::Data8) && port.setParity(QSerialPort::NoParity)
                     && port.setStopBits(QSerialPort::OneStop)
                     && port.setFlowControl(QSerialPort::NoFlowControl) && modemLinesOff(port);
    if (!set) {
        ReportOpened(false, QStringLiteral("%1: %2").arg(mPortName, port.errorString()));
        return;
    }
    ReportOpened(true, QString());

    std::array<std::uint8_t, kChunk> buffer{};
    while (!isInterruptionRequested()) {
        // Received bytes wait in the port's own buffer while the ring is
        // full, so that none is lost.
        if (port.bytesAvailable() == 0 && !port.waitForReadyRead(kPassMs)) {
            if (lostPort(port))
                break;
            port.clearError();
        }
        // Example: with 100 bytes free in the receive ring, at most 100 are read here even if 4096
        // wait in the port.
        const int room = std::min(mReceive.Free(), kChunk);
        if (room > 0 && port.bytesAvailable() > 0) {
            const qint64 n = port.read(reinterpret_cast<char*>(buffer.data()), room);
            if (n < 0)
                break;
            mReceive.Write(buffer.data(), static_cast<int>(n));
        } else if (room == 0) {
            // Ring full: a short sleep keeps the loop from spinning while the reader drains it.
            QThread::msleep(kPassMs);
        }

        const int pending = mSend.Peek(buffer.data(), kChunk);
        if (pending > 0) {
            const qint64 n = port.write(reinterpret_cast<const char*>(buffer.data()), pending);
            if (n < 0)
                break;
            // Only the bytes the port accepted leave the ring; the rest go on a later pass.
            mSend.Skip(static_cast<int>(n));
            // A write still pending after 100 ms is tolerated; only a lost port ends the loop.
            if (!port.waitForBytesWritten(100) && lostPort(port))
                break;
            port.clearError();
        }
    }
    port.close();
}

TTcpThread::TTcpThread(int socketFd, int ringSize) : TRead(ringSize), mSocket(socketFd) {}

TTcpThread::~TTcpThread()
{
    Terminate();
    wait();
    (void)mRunDone.load(std::memory_order_acquire);
    if (mSocket >= 0)
        ::close(mSocket);
}

void TTcpThread::Execute()
{
    ReportOpened(true, QString());
    std::array<std::uint8_t, kChunk> buffer{};
    while (!isInterruptionRequested()) {
        const int room = std::min(mReceive.Free(), kChunk);
        const bool sending = mSend.Count() > 0;
        // Bytes wait in the socket while the receive ring is full, so that
        // none is lost.
        pollfd p{mSocket, static_cast<short>((room > 0 ? POLLIN : 0) | (sending ? POLLOUT : 0)), 0};
        // POLLIN is asked for only while the ring has room and POLLOUT only while bytes wait to be
        // sent; hang-up and error are reported regardless.
        const int ready = ::poll(&p, 1, kPassMs);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready == 0)
            continue;
        if (room == 0 && !(p.revents & POLLOUT))
            QThread::msleep(kPassMs); // only a hang-up to see, and no room to read what precedes it
        if (room > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
            // A hang-up or error is read too, so recv returns 0 or fails and the loop ends once
            // the bytes before it are taken.
            const ssize_t n = ::recv(mSocket, buffer.data(), static_cast<std::size_t>(room), 0);
            if (n == 0)
                break; // the peer closed the connection
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                break;
            if (n > 0)
                mReceive.Write(buffer.data(), static_cast<int>(n));
        }
        if (p.revents & POLLOUT) {
            const int pending = mSend.Peek(buffer.data(), kChunk);
            // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising
            // SIGPIPE.
            const ssize_t n = ::send(mSocket, buffer.data(), static_cast<std::size_t>(pending), MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                break;
            if (n > 0)
                mSend.Skip(static_cast<int>(n));
        }
    }
    ::shutdown(mSocket, SHUT_RDWR);
}
