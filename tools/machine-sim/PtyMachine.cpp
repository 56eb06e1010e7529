/*
 * Runs the simulated machine behind a pseudo-terminal pair opened in raw mode. start opens the
 * pair, and a worker thread serves the non-blocking master through servePeer. closeTerminal tears
 * it down, either when that thread gets PeerEnd::Dropped or when hangUp or stop is called.
 * mCloseLock serialises closing with lineSettings, and a closed terminal's slave stays held until
 * the next close or destruction.
 */
#include "PtyMachine.h"

#include "SimPeer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace talvero {

PtyMachine::~PtyMachine()
{
    stop();
    if (mHeldSlave >= 0)
        ::close(mHeldSlave);
}

bool PtyMachine::start(QString* error)
{
    stop();
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (::openpty(&mMaster, &mSlave, name, &raw, nullptr) != 0) {
        *error = QStringLiteral("pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::fcntl(mMaster, F_SETFL, ::fcntl(mMaster, F_GETFL) | O_NONBLOCK);
    ::fcntl(mMaster, F_SETFD, FD_CLOEXEC);
    ::fcntl(mSlave, F_SETFD, FD_CLOEXEC);
    mPath = QString::fromLocal8Bit(name);
    mStop = false;
    mHungUp = false;
    mMachine.connected(false);
    // The thread gets its own copy of the descriptor, because closeTerminal sets mMaster to -1.
    const int master = mMaster;
    mThread = std::thread([this, master] {
        if (servePeer(master, false, mMachine, mStop, mLineRate) == PeerEnd::Dropped)
            closeTerminal();
    });
    return true;
}

void PtyMachine::closeTerminal()
{
    std::lock_guard<std::mutex> lock(mCloseLock);
    // Returns early when already closed, so the thread and hangUp can both call it.
    if (mMaster < 0)
        return;
    ::close(mMaster);
    // The terminal's number stays taken until the machine goes: the other
    // side releases its port's lock file only after its descriptor, and
    // another terminal under the same number meanwhile would find it locked.
    if (mHeldSlave >= 0)
        ::close(mHeldSlave);
    mHeldSlave = mSlave;
    mMaster = -1;
    mSlave = -1;
    mHungUp = true;
    mMachine.disconnected();
}

std::optional<termios> PtyMachine::lineSettings()
{
    std::lock_guard<std::mutex> lock(mCloseLock);
    termios t{};
    if (mSlave < 0 || ::tcgetattr(mSlave, &t) != 0)
        return std::nullopt;
    return t;
}

void PtyMachine::hangUp()
{
    mStop = true;
    // Skips the join when called on the serving thread itself, where std::thread::join would
    // throw.
    if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id())
        mThread.join();
    closeTerminal();
}

void PtyMachine::stop()
{
    hangUp();
}

} // namespace talvero
