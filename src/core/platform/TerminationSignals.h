// The requests to end that reach the program as signals: SIGTERM (a shutdown
// or a logout), SIGHUP (its terminal went away) and SIGINT (Ctrl+C). Each is
// turned into a Qt signal on the thread that made the object, where the
// program can save what it holds before it ends; without this, each ends
// the process at once. A signal the program was started to ignore (under
// nohup, or SIGINT in a shell's background job) stays ignored.
#pragma once

#include <QObject>
#include <array>
#include <chrono>
#include <csignal>

class QSocketNotifier;

namespace talvero {

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // How long the program's end runs before a further signal ends the
    // process at once. An ordinary end takes well under a second; signals
    // often come in twos (a terminal closing, a service manager stopping a
    // session, a double Ctrl+C), and one that comes sooner is the same
    // request.
    static constexpr std::chrono::milliseconds kPatience{10000};

    // Catches the three signals while the object lives, except those that
    // are ignored when it is made; one such object at a time. Without a way
    // to pass them on (no socket pair could be made) the signals keep their
    // old handling. patience: as kPatience, shorter in tests.
    explicit TerminationSignals(QObject* parent = nullptr, std::chrono::milliseconds patience = kPatience);
    // Gives the signals their old handling back, unless the program's end
    // is under way: they are then handled as during the end until the
    // process is gone.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool caught() const { return mCaught; }

    // The program's end is under way (marked once; later calls change
    // nothing). A signal that comes within the patience of this is taken as
    // the request already made, and the end goes on; one that comes later
    // ends the process at once, as it would without this object, so that an
    // end that hangs still ends by a further request.
    void markEnding();

signals:
    void received(int signalNumber);

private:
    void readSignals();

    std::array<int, 2> mFds{-1, -1};
    QSocketNotifier* mNotifier = nullptr;
    std::array<struct sigaction, 3> mOld{};
    std::array<bool, 3> mInstalled{};
    bool mCaught = false;
};

} // namespace talvero
