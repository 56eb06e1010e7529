// The simulated machine set behind the program's links: it checks each
// request's framing, length and checksum, answers start and end of
// communication, relay login, location, data button and stop, streams live
// frames from its piles at a steady rate, and injects faults on demand. It
// knows no transport: the relay server, the pseudo-terminal and the fake USB
// device feed it bytes and write what it gives them.
#pragma once

#include "PileScript.h"
#include "StoredCompressor.h"

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace talvero {

// Faults, each for the next replies the machine sends (live frames included),
// except the dropped connection, which happens at once.
enum class SimFault {
    BadXor,        // the checksum byte is wrong
    GarbageBefore, // stray bytes come before the frame
    SplitFrame,    // the frame goes out in two writes with a pause between
    WrongEcho,     // the command byte is not the request's (checksum still right)
    Silence,       // the reply is not sent at all
    WrongLength,   // the reply carries one byte more than its request's reply has (envelope still right)
    Oversized,     // the reply comes as a frame of 12000 bytes, longer than any reply may be
    // Stored-data download, each for the next download replies of its kind:
    BusyBlock,        // a data block in compressed mode comes without data: flags 00, the block not advanced
    WrongBlockNumber, // a block reply carries the number after the one asked for
    ZeroTotal,        // an information reply offers no blocks
    FirstBlockTwo,    // an information reply starts at block 2 (block 1's data are never sent)
    BusyForever,      // from now on every data block in compressed mode comes busy: no last block ever comes
    // In place of the reply, filler bytes that never form a frame, one every
    // trickleGap, until the next request comes (a noisy line, or a machine
    // stuck sending something that is no reply).
    Trickle,
    DropConnection, // the relay server closes, the terminal hangs up, the USB device is unplugged
};

struct SimOptions {
    double rateHz = 10.0;            // live frames per second
    std::uint8_t startStatus = 0x11; // accepted (bit 0), location answered (bit 4)
    bool refuseRelayLogin = false;   // the relay server closes the connection on a login
    double latitude = 35.6544;       // degrees, south negative
    double longitude = 139.7447;     // degrees, west negative
    // After a pile has ended, the data button counts as pressed this long
    // later while another pile follows (or for ever with loopPiles).
    int buttonDelayMs = 3000;
    bool loopPiles = false;
    int splitPauseMs = 30;
    // Between the filler bytes of a trickle: 100 ms by default; 1 s / 3840
    // is as fast as the piler's line carries them.
    std::chrono::microseconds trickleGap = std::chrono::milliseconds(100);
    // The stored records: one per pile, numbered from firstRecordNumber, made
    // on 2021-03-24 at 14:05:10 plus one hour per pile, under the piler's
    // name and number (blank-padded to 10 and 4 bytes).
    QByteArray pilerName = "NV-100";
    QByteArray pilerNumber = "0007";
    int firstRecordNumber = 301;
    // The block size the machine uses when the request leaves it to it.
    int defaultBlockSize = 1010;
    QByteArray garbage = QByteArray("\x47\x41\xFD", 3);
    // After this many live frames the machine goes silent: it sends nothing
    // more, neither live frames nor replies, until released (0: never).
    int silentAfterFrames = 0;
    // Asked to stop its live data, the machine goes silent instead of
    // answering (a stop of anything else is answered).
    bool silentAtLiveStop = false;
};

struct SimStats {
    int requests = 0;    // well-formed requests
    int badRequests = 0; // candidates dropped for framing, length or checksum
    int ignored = 0;     // well-formed requests the machine does not answer
    int replies = 0;     // frames sent, live frames included
    int liveFrames = 0;
    int stops = 0;
    int logins = 0;
    int fillerBytes = 0; // sent by trickles
};

// What the relay login carried.
struct SimLogin {
    QByteArray modelName; // up to 10 bytes, zeros dropped
    QByteArray machineNo; // 4 digits
    QByteArray address;   // up to 15 bytes
    QByteArray networkId; // up to 12 bytes
    std::uint8_t boxType = 0;
};

class MachineSim {
public:
    using Clock = std::chrono::steady_clock;

    explicit MachineSim(std::vector<Pile> piles, SimOptions options = {});

    // Transport side.
    // A new connection; a relay connection wants a login before anything else.
    void connected(bool relay);
    void disconnected();
    // USB: the machine answers each live request with one frame instead of streaming.
    void setPolledLive(bool polled);
    void receive(std::span<const std::uint8_t> bytes);
    struct Write {
        std::vector<std::uint8_t> bytes;
        bool drop = false; // close the connection instead of writing
    };
    // The next write due at the given time.
    std::optional<Write> nextWrite(Clock::time_point now);
    // When the next write falls due, if any is planned.
    std::optional<Clock::time_point> nextDue() const;

    // Control side, from any thread.
    void inject(SimFault fault, int count = 1);
    void pressDataButton();
    // After `frames` more live frames the stream holds: no live frame
    // follows until release(). silent: nothing else is sent either, as by a
    // machine that has gone quiet. Replaces a hold asked for before.
    void holdAfter(int frames, bool silent = false);
    // The stream goes on where it held, and a silent machine answers again.
    void release();
    // The stream goes on for this many more live frames, then holds again.
    void releaseFor(int frames);
    // A hold has begun and not been released.
    bool holding() const;
    SimStats stats() const;
    // Every well-formed request received, in order.
    std::vector<std::vector<std::uint8_t>> requests() const;
    std::vector<SimLogin> logins() const;
    bool streaming() const;
    // Index of the pile in progress and of its next sample.
    int pileIndex() const;
    int sampleIndex() const;
    const std::vector<Pile>& piles() const { return mPiles; }

    // The stored data: the index (7 bytes per record), the record number of
    // a pile, and a pile's stored file (header, 128 bytes per sample,
    // location trailer).
    std::vector<std::uint8_t> storedIndex() const;
    int storedRecordNumber(int pile) const;
    std::vector<std::uint8_t> storedFile(int pile) const;
    // Block replies sent for the stored-data downloads, resends included.
    int blocksSent() const;

    // The reply frames the machine builds, for tests that compare bytes.
    static std::vector<std::uint8_t> shortReply(std::uint8_t command, std::span<const std::uint8_t, 3> echo,
                                                std::uint8_t status);
    static std::vector<std::uint8_t> liveFrame(const LiveSample& sample);
    static std::vector<std::uint8_t> locationFrame(double latitude, double longitude, std::uint8_t w,
                                                   std::uint8_t l);
    static std::uint8_t checksum(std::span<const std::uint8_t> bytes);
    // The 30-byte location trailer of a stored file: latitude digits from
    // byte 6 with its hemisphere letter at 15, longitude digits from 16 with
    // its letter at 26.
    static std::vector<std::uint8_t> locationTrailer(double latitude, double longitude);

private:
    struct Pending {
        std::vector<std::uint8_t> bytes;
        Clock::time_point notBefore;
        bool drop = false;
        bool live = false;
    };

    // The download in progress on this connection.
    struct Download {
        bool data = false;
        bool compressed = false;
        std::vector<std::uint8_t> bytes;
        int blockSize = 0;
        int total = 0;
        std::size_t encoded = 0;                       // compressed mode: input bytes encoded so far
        std::vector<std::vector<std::uint8_t>> blocks; // compressed mode: blocks encoded, for resends
    };

    void scan(Clock::time_point now);
    void answerInfo(const std::vector<std::uint8_t>& request, bool data, Clock::time_point now);
    void answerBlock(const std::vector<std::uint8_t>& request, Clock::time_point now);
    bool takeFault(SimFault fault);
    std::vector<std::uint8_t> storedFileLocked(int pile) const;
    bool wholeFrameAt(std::size_t at) const;
    bool wholeFrameAfterStart() const;
    void answer(const std::vector<std::uint8_t>& request, Clock::time_point now);
    void queueReply(std::vector<std::uint8_t> frame, Clock::time_point now, bool live);
    // Sends the next live frame and holds the stream when the hold's count is reached.
    void sendLive(Clock::time_point now);
    void queueLive(Clock::time_point now);
    bool buttonPressed(Clock::time_point now) const;
    void startNextPile();
    Clock::duration period() const;

    mutable std::mutex mLock;
    const std::vector<Pile> mPiles;
    const SimOptions mOptions;
    std::vector<std::uint8_t> mInput;
    std::deque<Pending> mOutput;
    std::vector<std::vector<std::uint8_t>> mRequests;
    std::vector<SimLogin> mLogins;
    SimStats mStats;
    int mFaults[static_cast<int>(SimFault::DropConnection)] = {};

    bool mRelay = false;
    bool mLoggedIn = false;
    bool mPolled = false;
    bool mStreaming = false;
    int mPolls = 0;
    Clock::time_point mNextLive{};
    Clock::time_point mLastLive{};
    // Live data asked for and not stopped since.
    bool mLiveAsked = false;
    int mLiveSent = 0;
    int mHoldAt = -1; // the count of live frames sent at which the stream holds
    bool mHoldSilent = false;
    bool mHeld = false;
    bool mSilent = false; // held silent: nothing at all is sent

    int mPile = 0;
    int mSample = 0;
    bool mPileActive = true;
    Clock::time_point mPileEnded{};
    bool mButton = false;

    // A trickle runs in place of a reply; its next filler byte falls due then.
    bool mTrickling = false;
    Clock::time_point mNextFiller{};

    Download mDownload;
    StoredCompressor mCompressor;
    int mBlocksSent = 0;
};

} // namespace talvero
