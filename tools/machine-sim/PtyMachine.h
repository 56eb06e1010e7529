// The simulated piler on a pseudo-terminal: the program opens the terminal's
// path as its COM port.
#pragma once

#include "MachineSim.h"

#include <QString>
#include <atomic>
#include <mutex>
#include <optional>
#include <termios.h>
#include <thread>

namespace talvero {

class PtyMachine {
public:
    // lineRate: bytes per second the line carries each way, as the serial
    // line to a piler does (38400 baud: 3840); 0 for as fast as the
    // terminal takes them.
    explicit PtyMachine(MachineSim& machine, int lineRate = 0) : mMachine(machine), mLineRate(lineRate) {}
    ~PtyMachine();
    PtyMachine(const PtyMachine&) = delete;
    PtyMachine& operator=(const PtyMachine&) = delete;

    // Opens a pseudo-terminal in raw mode and serves it in a thread of its
    // own; false, with the reason, when none can be opened.
    [[nodiscard]] bool start(QString* error);
    // The terminal's path, to be opened like a serial port.
    QString portPath() const { return mPath; }
    // Closes the terminal: the program's side of the line hangs up.
    void hangUp();
    bool hungUp() const { return mHungUp.load(); }
    // The line settings the program's side has set (baud rate, character
    // size, parity, flow control).
    std::optional<termios> lineSettings();
    void stop();

private:
    void closeTerminal();

    MachineSim& mMachine;
    const int mLineRate;
    QString mPath;
    int mMaster = -1;
    int mSlave = -1;     // kept open, so that the line stays up between the program's openings
    int mHeldSlave = -1; // the slave of a terminal hung up, which keeps its number taken
    std::mutex mCloseLock;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mHungUp{false};
    std::thread mThread;
};

} // namespace talvero
