// The requests to end that reach the program as signals: SIGTERM (a shutdown
// or a logout), SIGHUP (its terminal went away) and SIGINT (Ctrl+C). Each is
// turned into a Qt signal on the thread that made the object, where the
// program can save what it holds before it ends; without this, each ends
// the process at once. A signal the program was started to ignore (under
// nohup, or SIGINT in a shell's background job) stays ignored.
#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace talvero {

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // Catches the three signals while the object lives, except those that
    // are ignored when it is made; one such object at a time. Without a way
    // to pass them on (no socket pair could be made) the signals keep their
    // old handling.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool caught() const { return mCaught; }

    // The program's end is under way: from now on each of the signals ends
    // the process at once, as it would without this object, so that an end
    // that hangs still ends by a second request.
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
