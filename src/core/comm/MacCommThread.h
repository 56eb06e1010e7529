// The communication thread: the one worker through which the program talks
// to a machine set. It owns the link, admits posted requests through its
// gate, builds each request's frame, sends it, awaits the reply, sends it
// again when an attempt fails and posts every result to its owner.
//
// Threads. Protocol state has one owner thread: the request in progress, its
// phase, the retry count, the reply timer, the snapshot a request is sent
// again from and the receive buffers belong to this thread alone. The pumps
// of the TCP and COM links hand the bytes they receive over through their
// locked rings, and this thread scans and parses them itself; USB replies it
// reads itself. Requests come in through a locked queue. Data cross to the
// owner only as copies in posted messages: a live or location result carries
// the frame's own bytes as its payload, never a pointer into the thread, and
// a download's progress travels the same way. The stored-data download's
// temporary files are written here too; one that a download leaves
// unfinished (cancelled, given up, link lost, thread ended) is deleted.
#pragma once

#include "core/comm/CommConfig.h"
#include "core/comm/CommGate.h"
#include "core/comm/FrameProtocol.h"
#include "core/comm/MachineLink.h"
#include "core/comm/StoredDataDecoder.h"
#include "core/comm/StoredDataFrames.h"
#include "core/comm/UsbLink.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QThread>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace mac_comm {

class TMacCommThread final : public QThread {
public:
    // linkKind: 0 USB, 1 TCP through the relay server, 2 COM; comPortName:
    // the COM port ("0" for the other links); loopSleepMs: the pause of each
    // pass of the loop; owner: where every result is posted, which must
    // outlive the thread. usbOpener: how the USB link finds its device (by
    // default the machine's device through libusb).
    TMacCommThread(bool createSuspended, const QString& comPortName, int linkKind, int loopSleepMs,
                   QObject* owner, talvero::UsbOpener usbOpener = {});
    // Ends the thread and waits for it; an open link is closed.
    ~TMacCommThread() override;

    // Queues a request for the thread, from any thread. WM_MC_CONNECT brings
    // the communication settings as its payload (talvero::commConfigPayload),
    // WM_MC_RELAY_LOGIN the power unit's login fields (talvero::relayLoginFields).
    void PostThreadMessage(unsigned id, qintptr wParam = 0, qintptr lParam = 0, QByteArray payload = {});
    // Starts a thread that was created suspended.
    void Resume();
    // Asks the thread to end and returns at once.
    void Terminate();
    // Asks the thread to end once it has told the machine to stop its live
    // data, and returns at once: requests still queued are dropped, the stop
    // goes out on the open link, and the thread ends when the stop is
    // answered or its attempts have failed, or after `limit`, whichever
    // comes first; without an open link, at once.
    void TerminateAfterStop(std::chrono::milliseconds limit);
    bool Terminated() const { return mTerminated.load(); }
    void WaitFor() { wait(); }

private:
    struct Message {
        unsigned id = 0;
        qintptr wParam = 0;
        qintptr lParam = 0;
        QByteArray payload;
        // The thread ends once this request is done, or after this long.
        std::optional<std::chrono::milliseconds> thenEnd;
    };
    // The copy a request is sent again from.
    struct Snapshot {
        int type = 0;
        int phase = 0;
        int resendPhase = talvero::kPhaseResend;
        unsigned msgId = 0;
        unsigned resultMsg = 0;
        qintptr resultLParam = 0;
        int frameLength = 0;
        std::array<std::uint8_t, talvero::kFrameBufferSize> frame{};
    };
    using Clock = std::chrono::steady_clock;
    // Received TCP and COM bytes wait here until they are taken as frames:
    // room for a whole frame behind one that is still incomplete.
    static constexpr int kReceiveCapacity = 2 * talvero::kFrameBufferSize;

    void run() override;
    void Execute();
    std::optional<Message> TakeMessage();
    void Gate(Message message);
    void Pause();
    void CheckLink();
    // The stop the thread ends after is done (answered, failed or never
    // admitted), or its time is up.
    bool StopBeforeEndDone() const;
    bool HasPumps() const;
    bool IsUsb() const;
    void Post(unsigned id, qintptr wParam, qintptr lParam, QByteArray payload = {});

    // The request cycle.
    void DispatchRequest();
    void BuildRequest();
    void SendRequest();
    void RetryRequest();
    void SaveSnapshot(unsigned resultMsg, qintptr resultLParam);
    void RestoreSnapshot();
    void PostFailure(int code);
    void SetIdle();
    void ArmReplyTimer();
    void StopReplyTimer();
    void CheckReplyTimeout(std::chrono::milliseconds timeout);
    // COM: bytes came while a reply is awaited.
    void ReplyBytesArrived();
    void CheckLiveSilence();

    // Links.
    void DoConnect();
    void DoDisconnect();
    [[nodiscard]] bool OpenLink();
    void CloseLink();
    void OnPumpTerminate();

    // Frames.
    void BuildFrame(std::uint8_t command, std::span<const std::uint8_t> payload,
                    std::chrono::milliseconds tcpTimeout);
    [[nodiscard]] bool BuildStartComm();
    [[nodiscard]] bool BuildEndComm();
    [[nodiscard]] bool BuildRelayLogin();
    [[nodiscard]] bool BuildReadLocation();
    [[nodiscard]] bool BuildLiveStart();
    [[nodiscard]] bool BuildButtonCheck();
    [[nodiscard]] bool BuildLiveStop();
    [[nodiscard]] bool BuildCancel();
    void ParseReply();
    [[nodiscard]] bool ReplyIs(std::uint8_t command, int length);
    void RefuseReply(bool badLength);
    void ParseStartCommReply();
    void ParseEndCommReply();
    void ParseRelayLoginReply();
    void ParseLocationReply();
    void ParseLiveData();
    void ParseButtonReply();
    void ParseLiveStopReply();
    void ParseCancelReply();
    void ReadUsbReply();
    void ReceiveFromPump();

    // The stored-data download (MacCommThreadDownload.cpp).
    [[nodiscard]] bool BuildIndexInfo();
    [[nodiscard]] bool BuildDataInfo();
    [[nodiscard]] bool BuildIndexRead();
    [[nodiscard]] bool BuildDataRead();
    void ParseIndexInfo();
    void ParseDataInfo();
    void StoreIndexBlock();
    void StoreDataBlock();
    // The block reply of the block in progress, or nothing when the reply
    // is refused (then sent again: wrong command, too short, wrong number).
    std::optional<talvero::DownloadBlock> TakeBlock(int expectedNumber);
    [[nodiscard]] bool CreateDownloadFile(const char* base);
    [[nodiscard]] bool AppendToDownload(std::span<const std::uint8_t> bytes);
    [[nodiscard]] bool Decompress(std::span<const std::uint8_t> data);
    void FinishDownload(unsigned progressMsg);
    void FailDownload(unsigned progressMsg, int code);
    void PostProgress(unsigned progressMsg, int percent, bool withPath);
    // How long a block may stay busy: as long as the attempts of a request
    // may take on this link.
    std::chrono::milliseconds BusyLimit() const;
    // Closes and deletes the file of an unfinished download, if one is open.
    void AbandonDownload();
    // A download file still open while no download is in progress is
    // unfinished.
    void DropUnfinishedDownload();
    void OnReceiveData();
    void ClearReceived();

    // Set at construction.
    const QString mComPortName;
    const int mLinkKind;
    const std::chrono::milliseconds mLoopSleep;
    QObject* const mOwner;
    const talvero::UsbOpener mUsbOpener;
    bool mStarted = false;

    // Shared with the threads that post requests and end the thread.
    std::mutex mQueueLock;
    std::condition_variable mQueueChanged;
    std::deque<Message> mQueue;
    std::atomic<bool> mTerminated{false};
    // Set last on the thread: read after the wait for it, it orders all the
    // thread did before its owner goes on (QThread's own ordering is
    // invisible to the thread sanitizer).
    std::atomic<bool> mRunDone{false};

    // Everything below belongs to the communication thread alone.
    std::map<unsigned, CommMsgState> mGate;
    std::unique_ptr<talvero::MachineLink> mLink;
    TCommConfig mCommConfig{};
    int mRetries = 3;
    std::chrono::milliseconds mTcpTimeout{5000};
    std::chrono::milliseconds mStartEndTimeout{5000};
    std::chrono::milliseconds mLoginTimeout{5000};
    std::chrono::milliseconds mNormalTimeout{5000};
    std::chrono::milliseconds mDirectTimeout{5000};

    // Set by TerminateAfterStop: the thread ends once its stop is done, or by
    // then.
    std::optional<Clock::time_point> mEndDeadline;

    int mRequestType = talvero::kRequestIdle;
    int mPreviousType = talvero::kRequestIdle;
    int mPhase = 0;
    bool mConnected = false;
    // The relay server closed the connection: nothing more is sent.
    bool mLinkClosed = false;
    int mRetryCount = 0;
    // The code posted when the last attempt has failed: 2, or 4 when the
    // last reply was refused for its length.
    int mGiveUpCode = 2;

    qintptr mWParam = 0;
    qintptr mLParam = 0;
    unsigned mMsgId = 0;
    QByteArray mPayload;

    int mSendLength = 0;
    std::array<std::uint8_t, talvero::kFrameBufferSize + 1> mSendBuf{};
    int mRecvLength = 0;
    std::array<std::uint8_t, talvero::kFrameBufferSize> mRecvBuf{};
    Snapshot mSnapshot;

    bool mAwaited = false;
    Clock::time_point mAwaitStamp{};
    // COM: the attempt awaiting its reply ends then, whatever arrives.
    Clock::time_point mAttemptDeadline{};
    // COM: the reply of an attempt abandoned for another request may still
    // be on the line until then, ahead of the reply the next attempt awaits.
    Clock::time_point mLineOwedUntil{};
    Clock::time_point mLoginStamp{};
    // Live data: a frame of a pile being recorded has come (and when), so
    // the next one is due within the normal time-out.
    bool mLiveWatch = false;
    Clock::time_point mLiveStamp{};

    // Taken from the start-communication reply for the stored-data download.
    bool mCompressed = false;
    bool mLargeBlock = false;

    // The stored-data download in progress.
    int mIndexBlock = 0;
    int mIndexTotal = 0;
    int mDataBlock = 0;
    int mDataTotal = 0;
    bool mFirstDataBlock = false;
    // Compressed mode: since when the machine has answered the block asked
    // for as busy.
    std::optional<Clock::time_point> mBusySince;
    std::unique_ptr<QFile> mDownloadFile;
    TDownloadProgress mProgress;
    // Kept for the thread's life: the machine compresses against all it has sent.
    talvero::StoredDataDecoder mDecoder;
    std::vector<std::uint8_t> mDecoded;

    std::array<std::uint8_t, kReceiveCapacity> mReceived{};
    int mReceivedBegin = 0;
    int mReceivedEnd = 0;
    // How many of the waiting bytes were scanned without a frame in them, so
    // that a checksum failure among them costs one attempt, not one per scan.
    int mScanned = 0;
};

} // namespace mac_comm

namespace talvero {

// The payload of WM_MC_CONNECT: a copy of the settings record.
QByteArray commConfigPayload(const TCommConfig& config);

} // namespace talvero
