// The pump threads of the TCP and COM links: each moves the bytes that arrive
// on its link into a receive ring and sends what the communication thread put
// into its send ring, until the link ends or it is told to stop.
#pragma once

#include "core/comm/RingBuf.h"

#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <future>

// The COM pump: opens the serial port itself, so that the port lives on the
// thread that reads it, and drives it until the port hangs up.
class TRead : public QThread {
public:
    TRead(const QString& portName, int ringSize);
    ~TRead() override;

    TRingBuf& ReceiveRing() { return mReceive; }
    TRingBuf& SendRing() { return mSend; }
    // Set when the pump's loop has ended: the link is gone or it was stopped.
    bool FinishedFlag() const { return mFinishedFlag.load(); }
    // Asks the loop to end; returns at once.
    void Terminate() { requestInterruption(); }
    // Starts the pump and waits until the port is open and set up: 38400
    // baud, 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS
    // off, opened exclusively. False, with the reason, when it did not open;
    // the pump has then ended.
    [[nodiscard]] bool StartAndWaitOpened(QString* error);

    // Runs on the pump thread as the pump ends.
    std::function<void()> OnTerminate;

protected:
    explicit TRead(int ringSize);
    void run() final;
    virtual void Execute();
    void ReportOpened(bool opened, const QString& error);

    TRingBuf mReceive;
    TRingBuf mSend;
    // Set last on the pump thread: read after the wait for the thread, it
    // orders everything the pump did before its owner goes on (QThread's own
    // ordering is invisible to the thread sanitizer).
    std::atomic<bool> mRunDone{false};

private:
    QString mPortName;
    std::promise<QString> mOpened; // empty text: opened
    bool mOpenReported = false;
    std::atomic<bool> mFinishedFlag{false};
};

// The TCP pump: drives a connected socket until the relay server closes it.
// The pump owns the socket and closes it when it ends.
class TTcpThread : public TRead {
public:
    TTcpThread(int socketFd, int ringSize);
    ~TTcpThread() override;

protected:
    void Execute() override;

private:
    int mSocket = -1;
};
