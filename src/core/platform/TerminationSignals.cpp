#include "core/platform/TerminationSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace talvero {

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

// The end the handler writes to; a handler may only make calls that are
// safe in a signal handler, and write is one.
std::atomic<int> gWriteFd{-1};
// When the program's end began, in nanoseconds of the monotonic clock; 0
// while it has not.
std::atomic<std::int64_t> gEndingSince{0};
// How long the end runs before a further signal ends the process.
std::atomic<std::int64_t> gPatience{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<std::int64_t>::is_always_lock_free,
              "a signal handler may only use lock-free atomics");

// The monotonic clock, never 0; clock_gettime is safe in a signal handler.
std::int64_t monotonicNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
    return ns > 0 ? ns : 1;
}

extern "C" void passSignalOn(int signalNumber)
{
    const int saved = errno;
    if (const std::int64_t since = gEndingSince.load(); since != 0) {
        // Sooner, the signal is the request the end under way answers.
        if (monotonicNow() - since < gPatience.load()) {
            errno = saved;
            return;
        }
        // The end hangs (ending the communication thread on a link stuck in
        // a system call): this request ends the process as the signal does
        // by default. The signal is blocked while its handler runs, so that
        // it arrives once the handler returns. sigaction and raise are safe
        // in a signal handler.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(signalNumber, &byDefault, nullptr);
        ::raise(signalNumber);
        errno = saved;
        return;
    }
    const auto byte = static_cast<unsigned char>(signalNumber);
    const int fd = gWriteFd.load();
    if (fd >= 0)
        static_cast<void>(::write(fd, &byte, 1)); // a full socket drops a repeat, which changes nothing
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent, std::chrono::milliseconds patience) : QObject(parent)
{
    gEndingSince.store(0);
    gPatience.store(std::chrono::duration_cast<std::chrono::nanoseconds>(patience).count());
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, mFds.data()) != 0) {
        qWarning("signals to end the program cannot be caught: %s", qUtf8Printable(qt_error_string(errno)));
        return;
    }
    for (int fd : mFds)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    gWriteFd.store(mFds[0]);
    mNotifier = new QSocketNotifier(mFds[1], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);

    struct sigaction action {};
    action.sa_handler = passSignalOn;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        // Ignored when the program starts, a signal was meant for others:
        // nohup's SIGHUP when the terminal closes, a shell's SIGINT for the
        // script whose background job the program is.
        if (::sigaction(kSignals[i], nullptr, &mOld[i]) != 0 || mOld[i].sa_handler == SIG_IGN)
            continue;
        mInstalled[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
    mCaught = true;
}

TerminationSignals::~TerminationSignals()
{
    // Once the program's end is under way the handler stays to the last
    // instruction: a further signal during the rest of that end (the
    // program's own teardown after this object) is still the request it
    // answers, and only one after the patience ends the process at once.
    // The handler then passes nothing on.
    if (gEndingSince.load() == 0) {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (mInstalled[i])
                ::sigaction(kSignals[i], &mOld[i], nullptr);
        }
    }
    gWriteFd.store(-1);
    delete mNotifier;
    for (int fd : mFds) {
        if (fd >= 0)
            ::close(fd);
    }
}

void TerminationSignals::markEnding()
{
    std::int64_t notYet = 0;
    gEndingSince.compare_exchange_strong(notYet, monotonicNow());
}

void TerminationSignals::readSignals()
{
    unsigned char bytes[16];
    ssize_t n = 0;
    while ((n = ::read(mFds[1], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            emit received(bytes[i]);
    }
}

} // namespace talvero
