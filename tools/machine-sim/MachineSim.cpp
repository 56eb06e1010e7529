/*
 * Implements the simulated machine. Bytes from a transport collect in an input buffer, scan cuts
 * well-formed requests out of it, and answer turns each request into replies. queueReply bends
 * each reply by any injected faults and queues it with a due time. Live frames are not queued when
 * asked for; nextWrite makes them when the stream or a poll falls due, and it also hands out
 * trickle filler and queued writes, one per call, while nextDue tells the transport when to call
 * next. Every public method takes mLock and the private helpers assume it is held. Stored-data
 * downloads keep their state in mDownload across the info and block requests of one connection.
 */
#include "MachineSim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace talvero {

namespace {

constexpr std::uint8_t kRequestStart = 0x02;
constexpr std::uint8_t kReplyStart = 0xFD;
// Bounds the length a request's header may declare; scan and wholeFrameAt treat any larger value
// as a false start.
constexpr std::size_t kMaxFrame = 10240;
// A reply longer than any frame may be.
constexpr std::size_t kOversized = 12000;
// What a trickle sends: no start mark, no line end, so no frame ever forms.
constexpr std::uint8_t kFiller = 0x00;
// Filler bytes handed on at most at once, however late the transport asks.
constexpr std::size_t kMaxFillerBurst = 4096;

constexpr std::uint8_t kStartComm = 0x01;
constexpr std::uint8_t kEndComm = 0x02;
constexpr std::uint8_t kLocation = 0x03;
constexpr std::uint8_t kData = 0x0A;
constexpr std::uint8_t kStop = 0x0C;
constexpr std::uint8_t kLogin = 0xFF;

constexpr std::uint8_t kLiveSub = 0x12;
constexpr std::uint8_t kButtonSub = 0x22;
constexpr std::uint8_t kIndexInfoSub = 0x31;
constexpr std::uint8_t kIndexBlockSub = 0x41;
constexpr std::uint8_t kDataInfoSub = 0x51;
constexpr std::uint8_t kDataBlockSub = 0x61;

// Unused here beyond naming the index layout that storedIndex writes: a big-endian record number,
// then five bytes matching the stored file's header bytes 14 to 18.
constexpr std::size_t kIndexRecordSize = 7;
constexpr std::size_t kStoredHeaderSize = 20;
constexpr std::size_t kTrailerSize = 30;
// Block flags of compressed data blocks.
constexpr std::uint8_t kFlagCompressed = 0x02;
constexpr std::uint8_t kFlagLast = 0x04;

// The length each request has; the download requests (16 bytes) are not
// answered by this machine.
std::size_t expectedLength(std::uint8_t command, std::uint8_t sub)
{
    // Lengths count the whole frame, from start mark to line end. A data request is 10 bytes for
    // live and button and 16 for every other sub, so download requests are held to 16.
    switch (command) {
    case kStartComm: return 16;
    case kLogin: return 52;
    case kData: return sub == kLiveSub || sub == kButtonSub ? 10 : 16;
    default: return 10;
    }
}

void setChecksum(std::vector<std::uint8_t>& frame)
{
    // The checksum sits three bytes from the end, before CR LF, and covers every byte ahead of it,
    // start mark included; the frame needs at least three bytes.
    const std::size_t n = frame.size();
    frame[n - 3] = MachineSim::checksum(std::span(frame).first(n - 3));
}

std::vector<std::uint8_t> envelope(std::size_t length, std::uint8_t command)
{
    // The declared length is the whole frame's size, big-endian in bytes 1 and 2 (16 gives 0x00
    // 0x10). Callers fill the payload and call setChecksum last, because the checksum covers it.
    std::vector<std::uint8_t> frame(length, 0);
    frame[0] = kReplyStart;
    frame[1] = static_cast<std::uint8_t>(length >> 8);
    frame[2] = static_cast<std::uint8_t>(length & 0xFF);
    frame[3] = command;
    frame[length - 2] = 0x0D;
    frame[length - 1] = 0x0A;
    return frame;
}

int word(const std::vector<std::uint8_t>& r, std::size_t at)
{
    // Big-endian: bytes 0x01 0x2D give 301.
    return (r[at] << 8) | r[at + 1];
}

void putWord(std::vector<std::uint8_t>& frame, std::size_t at, int value)
{
    frame[at] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    frame[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// Text blank-padded (or cut) to its width.
void putPadded(std::vector<std::uint8_t>& out, std::size_t at, const QByteArray& text, std::size_t width)
{
    // Bytes past the text's end become spaces; text longer than width is cut.
    for (std::size_t i = 0; i < width; ++i)
        out[at + i] = i < static_cast<std::size_t>(text.size())
                          ? static_cast<std::uint8_t>(text[static_cast<qsizetype>(i)])
                          : ' ';
}

QByteArray text(const std::vector<std::uint8_t>& r, std::size_t from, std::size_t width)
{
    QByteArray t(reinterpret_cast<const char*>(r.data() + from), static_cast<qsizetype>(width));
    // A zero byte ends the field early, so a zero-padded field comes back without its padding.
    const qsizetype zero = t.indexOf('\0');
    return zero < 0 ? t : t.left(zero);
}

// Degrees as ASCII digits: whole degrees, whole minutes and ten-thousandths
// of a minute.
void putAngle(std::vector<std::uint8_t>& frame, std::size_t at, int degreeDigits, double degrees)
{
    // Sign is dropped here, because callers write it as a hemisphere letter; the value is capped
    // so the digits fit.
    const double a = std::min(std::fabs(degrees), 999.0);
    int deg = static_cast<int>(a);
    // Example: 35.6544 gives 35 degrees and 0.6544 × 60 × 10000 = 392640, that is 39 minutes and
    // 2640, written "3539.2640".
    long long tenThousandths = std::llround((a - deg) * 60.0 * 10000.0);
    // Rounding can reach a full 60 minutes (a value just under a whole degree); that carries into
    // the degrees.
    if (tenThousandths >= 60LL * 10000) {
        ++deg;
        tenThousandths -= 60LL * 10000;
    }
    deg = std::min(deg, degreeDigits == 2 ? 99 : 999);
    const int minutes = static_cast<int>(tenThousandths / 10000);
    const int fraction = static_cast<int>(tenThousandths % 10000);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*d%02d.%04d", degreeDigits, deg, minutes, fraction);
    // Writes exactly degreeDigits + 7 characters (digits, minutes, point, four decimals); the
    // terminating zero is never copied into the frame.
    for (int i = 0; digits[i] && i < degreeDigits + 7; ++i)
        frame[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(digits[i]);
}

} // namespace

MachineSim::MachineSim(std::vector<Pile> piles, SimOptions options)
    : mPiles(std::move(piles)), mOptions(std::move(options))
{
    // A positive silentAfterFrames arms a silent hold from the start, as holdAfter would; 0 or
    // less leaves the stream unheld.
    if (mOptions.silentAfterFrames > 0) {
        mHoldAt = mOptions.silentAfterFrames;
        mHoldSilent = true;
    }
}

std::uint8_t MachineSim::checksum(std::span<const std::uint8_t> bytes)
{
    // Plain XOR; an empty span gives 0.
    std::uint8_t x = 0;
    for (std::uint8_t b : bytes)
        x ^= b;
    return x;
}

std::vector<std::uint8_t> MachineSim::shortReply(std::uint8_t command, std::span<const std::uint8_t, 3> echo,
                                                 std::uint8_t status)
{
    // A 16-byte reply: the request's bytes 4 to 6 echoed at 4 to 6, the status at 7, bytes 8 to 12
    // left zero.
    std::vector<std::uint8_t> frame = envelope(16, command);
    std::copy(echo.begin(), echo.end(), frame.begin() + 4);
    frame[7] = status;
    setChecksum(frame);
    return frame;
}

std::vector<std::uint8_t> MachineSim::liveFrame(const LiveSample& sample)
{
    // A 138-byte frame; the sample's bytes are copied in from LiveSample::kFirstFrameByte on.
    std::vector<std::uint8_t> frame = envelope(138, kData);
    frame[4] = kLiveSub;
    frame[5] = 0x10;
    frame[6] = 0x01;
    std::copy(sample.bytes.begin(), sample.bytes.end(), frame.begin() + LiveSample::kFirstFrameByte);
    setChecksum(frame);
    return frame;
}

std::vector<std::uint8_t> MachineSim::locationFrame(double latitude, double longitude, std::uint8_t w,
                                                    std::uint8_t l)
{
    // w and l are the request's bytes 4 and 5, echoed back.
    std::vector<std::uint8_t> frame = envelope(40, kLocation);
    frame[4] = w;
    frame[5] = l;
    frame[6] = 0x01;
    frame[7] = 0x01;
    // Latitude at 13 (DDMM.MMMM) with its hemisphere at 22, longitude at 23
    // (DDDMM.MMMM) with its hemisphere at 33.
    putAngle(frame, 13, 2, latitude);
    frame[22] = latitude < 0 ? 'S' : 'N';
    putAngle(frame, 23, 3, longitude);
    frame[33] = longitude < 0 ? 'W' : 'E';
    setChecksum(frame);
    return frame;
}

void MachineSim::connected(bool relay)
{
    // A new connection starts with no login, no live request, no buffered bytes and no download.
    // The hold state, the pile position, the polled mode and the pending fault counts all carry
    // over.
    std::lock_guard<std::mutex> lock(mLock);
    mRelay = relay;
    mLoggedIn = false;
    mStreaming = false;
    mLiveAsked = false;
    mPolls = 0;
    mInput.clear();
    mOutput.clear();
    mTrickling = false;
    mDownload = Download{};
    mCompressor.reset();
}

// Unlike connected, the download and the compressor's state are kept until the next connection.
void MachineSim::disconnected()
{
    std::lock_guard<std::mutex> lock(mLock);
    mRelay = false;
    mLoggedIn = false;
    mStreaming = false;
    mLiveAsked = false;
    mPolls = 0;
    mInput.clear();
    mOutput.clear();
    mTrickling = false;
}

void MachineSim::setPolledLive(bool polled)
{
    std::lock_guard<std::mutex> lock(mLock);
    mPolled = polled;
}

void MachineSim::receive(std::span<const std::uint8_t> bytes)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Bytes may arrive in any pieces; scan takes out every request already complete and leaves a
    // partial one in the buffer.
    mInput.insert(mInput.end(), bytes.begin(), bytes.end());
    scan(Clock::now());
}

void MachineSim::scan(Clock::time_point now)
{
    for (;;) {
        // Everything before the first start mark is discarded; with no start mark at all the
        // buffer empties.
        const auto start = std::find(mInput.begin(), mInput.end(), kRequestStart);
        mInput.erase(mInput.begin(), start);
        if (mInput.size() < 3)
            return;
        const std::size_t length = (static_cast<std::size_t>(mInput[1]) << 8) | mInput[2];
        // A bad length drops only the start byte, so a start mark inside the rejected bytes can
        // still begin a real frame on the next pass.
        if (length < 7 || length > kMaxFrame) {
            mInput.erase(mInput.begin());
            ++mStats.badRequests;
            continue;
        }
        // Example: a 52-byte login cut off after 5 bytes, then a whole 16-byte request: 21 bytes
        // are fewer than 52, but a whole frame stands at offset 5, so the cut start is dropped.
        // With no whole frame behind it, scan waits for more bytes.
        if (mInput.size() < length) {
            // The start of a frame that was never finished (an incomplete
            // transfer) gives way to a whole frame behind it.
            if (wholeFrameAfterStart()) {
                mInput.erase(mInput.begin());
                ++mStats.badRequests;
                continue;
            }
            return;
        }
        // The line end or checksum is wrong, so only the start byte goes and the scan resumes one
        // byte later.
        if (!wholeFrameAt(0)) {
            mInput.erase(mInput.begin());
            ++mStats.badRequests;
            continue;
        }
        std::vector<std::uint8_t> request(mInput.begin(),
                                          mInput.begin() + static_cast<std::ptrdiff_t>(length));
        mInput.erase(mInput.begin(), mInput.begin() + static_cast<std::ptrdiff_t>(length));
        const std::uint8_t sub = request.size() > 4 ? request[4] : 0;
        // A well-framed request of the wrong length for its command is consumed whole rather than
        // rescanned.
        if (request.size() != expectedLength(request[3], sub)) {
            ++mStats.badRequests;
            continue;
        }
        ++mStats.requests;
        mRequests.push_back(request);
        // The machine turns to the new request: a trickle in place of the
        // last reply ends.
        mTrickling = false;
        answer(request, now);
    }
}

bool MachineSim::wholeFrameAt(std::size_t at) const
{
    if (mInput.size() < at + 3 || mInput[at] != kRequestStart)
        return false;
    const std::size_t length = (static_cast<std::size_t>(mInput[at + 1]) << 8) | mInput[at + 2];
    // Checks the same bounds as scan, so any offset in the buffer can be tried without reading
    // past its end.
    if (length < 7 || length > kMaxFrame || mInput.size() < at + length)
        return false;
    const std::span<const std::uint8_t> f = std::span(mInput).subspan(at, length);
    return f[length - 2] == 0x0D && f[length - 1] == 0x0A && checksum(f.first(length - 3)) == f[length - 3];
}

bool MachineSim::wholeFrameAfterStart() const
{
    // Starts at 1 so the frame at the front, which is the incomplete one, is not counted.
    for (std::size_t i = 1; i < mInput.size(); ++i) {
        if (wholeFrameAt(i))
            return true;
    }
    return false;
}

void MachineSim::answer(const std::vector<std::uint8_t>& r, Clock::time_point now)
{
    const std::uint8_t command = r[3];
    const std::span<const std::uint8_t, 3> echo(r.data() + 4, 3);
    // A relay connection reaches the machine only after its login.
    if (mRelay && !mLoggedIn && command != kLogin) {
        ++mStats.ignored;
        return;
    }
    switch (command) {
    // The status comes from options: its bit 1 is read by answerInfo as the compressed-download
    // flag.
    case kStartComm: queueReply(shortReply(kStartComm, echo, mOptions.startStatus), now, false); return;
    case kEndComm:
        mStreaming = false;
        mLiveAsked = false;
        mPolls = 0;
        queueReply(shortReply(kEndComm, echo, 0x01), now, false);
        return;
    // Each login is recorded, including repeats and refused ones. A refusal queues a drop with no
    // bytes, so the transport closes instead of replying.
    case kLogin: {
        // A login sent again (its reply was lost) is answered again.
        if (!mRelay) {
            ++mStats.ignored;
            return;
        }
        ++mStats.logins;
        mLogins.push_back({text(r, 7, 10), text(r, 17, 4), text(r, 21, 15), text(r, 36, 12), r[48]});
        if (mOptions.refuseRelayLogin) {
            mOutput.push_back({{}, now, true, false});
            return;
        }
        mLoggedIn = true;
        queueReply(shortReply(kLogin, echo, 0x01), now, false);
        return;
    }
    case kLocation:
        queueReply(locationFrame(mOptions.latitude, mOptions.longitude, r[4], r[5]), now, false);
        return;
    case kData:
        // No reply is queued here. Streaming makes the first frame due at once on the next
        // nextWrite, and a request while already streaming keeps the running schedule. In polled
        // mode each request adds one frame owed.
        if (r[4] == kLiveSub) {
            mLiveAsked = true;
            if (mPolled) {
                ++mPolls;
            } else if (!mStreaming) {
                mStreaming = true;
                mNextLive = now;
            }
            return;
        }
        if (r[4] == kButtonSub) {
            // The reply's status reports whether the press counted; only a counted press starts
            // the next pile.
            const bool pressed = buttonPressed(now);
            queueReply(shortReply(kData, echo, pressed ? 0x01 : 0x00), now, false);
            if (pressed)
                startNextPile();
            return;
        }
        if (r[4] == kIndexInfoSub || r[4] == kDataInfoSub) {
            answerInfo(r, r[4] == kDataInfoSub, now);
            return;
        }
        if (r[4] == kIndexBlockSub || r[4] == kDataBlockSub) {
            answerBlock(r, now);
            return;
        }
        ++mStats.ignored;
        return;
    case kStop: {
        // No live frame follows a stop, not even one already planned.
        const bool liveStop = mLiveAsked;
        mStreaming = false;
        mLiveAsked = false;
        mPolls = 0;
        std::erase_if(mOutput, [](const Pending& p) { return p.live; });
        ++mStats.stops;
        // With mSilent set, the stop's own reply below is swallowed by queueReply and counted as
        // ignored.
        if (liveStop && mOptions.silentAtLiveStop) {
            mHeld = true;
            mSilent = true;
        }
        queueReply(shortReply(kStop, echo, 0x01), now, false);
        return;
    }
    default: ++mStats.ignored; return;
    }
}

std::vector<std::uint8_t> MachineSim::locationTrailer(double latitude, double longitude)
{
    // Blank-filled, so bytes outside the two angles and their letters stay spaces.
    std::vector<std::uint8_t> trailer(kTrailerSize, ' ');
    // The digit groups stand as in the location frame, seven bytes earlier.
    putAngle(trailer, 6, 2, latitude);
    trailer[15] = latitude < 0 ? 'S' : 'N';
    putAngle(trailer, 16, 3, longitude);
    trailer[26] = longitude < 0 ? 'W' : 'E';
    return trailer;
}

std::vector<std::uint8_t> MachineSim::storedIndex() const
{
    std::vector<std::uint8_t> index;
    for (std::size_t i = 0; i < mPiles.size(); ++i) {
        // Record numbers run on from firstRecordNumber, one per pile; the hour byte wraps by 24 as
        // in storedFileLocked's header.
        const int number = mOptions.firstRecordNumber + static_cast<int>(i);
        index.push_back(static_cast<std::uint8_t>((number >> 8) & 0xFF));
        index.push_back(static_cast<std::uint8_t>(number & 0xFF));
        index.push_back(21);
        index.push_back(3);
        index.push_back(24);
        index.push_back(static_cast<std::uint8_t>((14 + i) % 24));
        index.push_back(5);
    }
    return index;
}

int MachineSim::storedRecordNumber(int pile) const
{
    return mOptions.firstRecordNumber + pile;
}

std::vector<std::uint8_t> MachineSim::storedFile(int pile) const
{
    // Takes the lock; code already holding mLock uses storedFileLocked, since std::mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(mLock);
    return storedFileLocked(pile);
}

std::vector<std::uint8_t> MachineSim::storedFileLocked(int pile) const
{
    // An unknown pile gives an empty file, which answerInfo turns into a total of 0 blocks.
    if (pile < 0 || pile >= static_cast<int>(mPiles.size()))
        return {};
    const Pile& samples = mPiles[static_cast<std::size_t>(pile)];
    // Header of 20 bytes: name at 0 to 9, number at 10 to 13, six date-and-time bytes at 14 to 19;
    // then each sample's bytes in order, then the 30-byte trailer.
    std::vector<std::uint8_t> file(kStoredHeaderSize, 0);
    putPadded(file, 0, mOptions.pilerName, 10);
    putPadded(file, 10, mOptions.pilerNumber, 4);
    const std::uint8_t date[] = {21, 3, 24, static_cast<std::uint8_t>((14 + pile) % 24), 5, 10};
    std::copy(std::begin(date), std::end(date), file.begin() + 14);
    for (const LiveSample& s : samples)
        file.insert(file.end(), s.bytes.begin(), s.bytes.end());
    const std::vector<std::uint8_t> trailer = locationTrailer(mOptions.latitude, mOptions.longitude);
    file.insert(file.end(), trailer.begin(), trailer.end());
    return file;
}

int MachineSim::blocksSent() const
{
    std::lock_guard<std::mutex> lock(mLock);
    // Counts every block reply, busy ones included.
    return mBlocksSent;
}

bool MachineSim::takeFault(SimFault fault)
{
    // mFaults has one slot per fault before DropConnection; inject handles DropConnection itself,
    // so it never reaches here.
    int& n = mFaults[static_cast<int>(fault)];
    if (n <= 0)
        return false;
    --n;
    return true;
}

void MachineSim::answerInfo(const std::vector<std::uint8_t>& r, bool data, Clock::time_point now)
{
    // An info request discards any download in progress, including its encoded blocks.
    mDownload = Download{};
    mDownload.data = data;
    // Only data blocks are compressed, and only when the machine said so at
    // the start of communication.
    mDownload.compressed = data && (mOptions.startStatus & kFlagCompressed) != 0;
    // A data info request carries the record number at 7 and 8 and the block size at 9 and 10; an
    // index info request carries the block size at 7 and 8. A size of 0 leaves the choice to
    // defaultBlockSize.
    const int askedSize = data ? word(r, 9) : word(r, 7);
    mDownload.blockSize = askedSize > 0 ? askedSize : mOptions.defaultBlockSize;
    if (data) {
        // A record the machine does not hold has no blocks.
        const int pile = word(r, 7) - mOptions.firstRecordNumber;
        mDownload.bytes = storedFileLocked(pile);
    } else {
        mDownload.bytes = storedIndex();
    }
    const int size = static_cast<int>(mDownload.bytes.size());
    // Compressed, a block holds at most half its size in bytes of the file.
    const int perBlock = mDownload.compressed ? std::max(mDownload.blockSize / 2, 1) : mDownload.blockSize;
    mDownload.total = (size + perBlock - 1) / perBlock;
    int first = 1;
    if (takeFault(SimFault::ZeroTotal))
        mDownload.total = 0;
    if (takeFault(SimFault::FirstBlockTwo))
        first = 2;
    // Reply layout: echo at 4 to 6, total at 7 and 8, first block number at 9 and 10, block size
    // at 11 and 12.
    std::vector<std::uint8_t> frame = envelope(16, kData);
    std::copy(r.begin() + 4, r.begin() + 7, frame.begin() + 4);
    putWord(frame, 7, mDownload.total);
    putWord(frame, 9, first);
    putWord(frame, 11, mDownload.blockSize);
    setChecksum(frame);
    queueReply(std::move(frame), now, false);
}

void MachineSim::answerBlock(const std::vector<std::uint8_t>& r, Clock::time_point now)
{
    // The block number sits at 9 and 10; block 1 is the first.
    const int number = word(r, 9);
    std::vector<std::uint8_t> data;
    std::uint8_t flags = 0;
    std::uint8_t percent = 0;
    const std::size_t size = mDownload.bytes.size();
    if (mDownload.compressed) {
        // BusyForever is only looked at, never taken, so once injected it lasts for the rest of
        // the simulation; BusyBlock is used up one reply at a time.
        if (mFaults[static_cast<int>(SimFault::BusyForever)] > 0 || takeFault(SimFault::BusyBlock)) {
            // Not ready: nothing this time, the same block is asked for again.
            // Two filler bytes keep the reply at the shortest frame's length.
            data.assign(2, 0);
            percent = static_cast<std::uint8_t>(size ? mDownload.encoded * 100 / size : 0);
        } else {
            // Blocks are encoded once, in order, so that a block sent again
            // is the same and the window stays in step with the program's.
            while (number >= 1 && mDownload.blocks.size() < static_cast<std::size_t>(number)
                   && mDownload.encoded < size) {
                mDownload.blocks.push_back(mCompressor.compress(
                    mDownload.bytes, mDownload.encoded, static_cast<std::size_t>(mDownload.blockSize)));
            }
            if (number >= 1 && static_cast<std::size_t>(number) <= mDownload.blocks.size())
                data = mDownload.blocks[static_cast<std::size_t>(number - 1)];
            // The last flag goes on any block at or past the final encoded one once the whole file
            // is encoded; percent is 100 for an empty file.
            const bool last =
                number >= static_cast<int>(mDownload.blocks.size()) && mDownload.encoded >= size;
            flags = static_cast<std::uint8_t>(kFlagCompressed | (last ? kFlagLast : 0));
            percent = static_cast<std::uint8_t>(size ? mDownload.encoded * 100 / size : 100);
        }
    } else if (number >= 1) {
        // Example: block size 1010, block 3 covers bytes 2020 to 3029. A block past the end, or
        // number 0, gets no data, and uncompressed blocks always carry flags 0.
        const std::size_t from =
            static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(mDownload.blockSize);
        if (from < size) {
            const std::size_t to = std::min(size, from + static_cast<std::size_t>(mDownload.blockSize));
            data.assign(mDownload.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                        mDownload.bytes.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    // 14 fixed bytes: start, length, command, echo, flags, percent, block number, checksum, CR LF;
    // a busy reply's two filler bytes make 16.
    std::vector<std::uint8_t> frame = envelope(14 + data.size(), kData);
    std::copy(r.begin() + 4, r.begin() + 7, frame.begin() + 4);
    frame[7] = flags;
    frame[8] = percent;
    putWord(frame, 9, takeFault(SimFault::WrongBlockNumber) ? number + 1 : number);
    std::copy(data.begin(), data.end(), frame.begin() + 11);
    setChecksum(frame);
    ++mBlocksSent;
    queueReply(std::move(frame), now, false);
}

void MachineSim::queueReply(std::vector<std::uint8_t> frame, Clock::time_point now, bool live)
{
    // Faults are taken in this order and each independently, so one reply may carry several. A
    // Silence or Trickle returns early and leaves the later faults' counts untouched.
    auto take = [this](SimFault f) { return takeFault(f); };
    // Held silent, nothing is queued at all; replies queued before the silence still go out
    // through nextWrite.
    if (mSilent) {
        ++mStats.ignored;
        return;
    }
    if (take(SimFault::Silence))
        return;
    // The reply is lost and filler starts now; the next request ends it in scan.
    if (take(SimFault::Trickle)) {
        mTrickling = true;
        mNextFiller = now;
        return;
    }
    // Flips bit 6 of the command byte, then recomputes the checksum so only the command is wrong.
    if (take(SimFault::WrongEcho)) {
        frame[3] ^= 0x40;
        setChecksum(frame);
    }
    if (take(SimFault::WrongLength)) {
        // An extra zero goes before the checksum and the length and checksum are redone, so the
        // frame stays self-consistent but is one byte longer.
        frame.insert(frame.end() - 3, 0x00);
        frame[1] = static_cast<std::uint8_t>(frame.size() >> 8);
        frame[2] = static_cast<std::uint8_t>(frame.size() & 0xFF);
        setChecksum(frame);
    }
    if (take(SimFault::Oversized)) {
        // The payload is copied into a zero-filled 12000-byte envelope with a fresh checksum.
        std::vector<std::uint8_t> big = envelope(kOversized, frame[3]);
        std::copy(frame.begin() + 4, frame.end() - 3, big.begin() + 4);
        setChecksum(big);
        frame = std::move(big);
    }
    // Comes after every checksum rewrite above, so this corruption is what goes out.
    if (take(SimFault::BadXor))
        frame[frame.size() - 3] ^= 0xFF;
    // The garbage is queued ahead of the frame with the same due time, so it is written first.
    if (take(SimFault::GarbageBefore))
        mOutput.push_back(
            {std::vector<std::uint8_t>(mOptions.garbage.begin(), mOptions.garbage.end()), now, false, live});
    // Counted only for frames that will go out; silenced and trickled replies are not counted.
    ++mStats.replies;
    if (live)
        ++mStats.liveFrames;
    if (take(SimFault::SplitFrame)) {
        // The second half is due splitPauseMs after the first.
        const auto half = frame.begin() + static_cast<std::ptrdiff_t>(frame.size() / 2);
        mOutput.push_back({std::vector<std::uint8_t>(frame.begin(), half), now, false, live});
        mOutput.push_back({std::vector<std::uint8_t>(half, frame.end()),
                           now + std::chrono::milliseconds(mOptions.splitPauseMs), false, false});
        return;
    }
    mOutput.push_back({std::move(frame), now, false, live});
}

void MachineSim::sendLive(Clock::time_point now)
{
    // mLastLive is what the polled path measures its period from.
    mLastLive = now;
    queueLive(now);
    // The frame that reaches the count still goes out; what would follow holds.
    ++mLiveSent;
    // Example: holdAfter(3) with 10 frames sent sets the count to 13; frames 11, 12 and 13 go out
    // and the hold begins after the 13th.
    if (mHoldAt >= 0 && mLiveSent >= mHoldAt) {
        mHoldAt = -1;
        mHeld = true;
        mSilent = mHoldSilent;
    }
}

void MachineSim::queueLive(Clock::time_point now)
{
    // Sends the current pile's samples in order while it is recording.
    if (mPileActive && mPile < static_cast<int>(mPiles.size())
        && mSample < static_cast<int>(mPiles[static_cast<std::size_t>(mPile)].size())) {
        queueReply(liveFrame(mPiles[static_cast<std::size_t>(mPile)][static_cast<std::size_t>(mSample)]), now,
                   true);
        ++mSample;
        return;
    }
    // Not recording: one frame with the recording bit clear (the last
    // sample's values) ends the stream until the next request.
    LiveSample idle;
    // An empty pile falls back to a default LiveSample.
    if (mPile < static_cast<int>(mPiles.size()) && !mPiles[static_cast<std::size_t>(mPile)].empty())
        idle = mPiles[static_cast<std::size_t>(mPile)].back();
    (void)idle.setFlag(14, false);
    queueReply(liveFrame(idle), now, true);
    // mPileEnded is set only when the pile stops, so the button delay counts from the first idle
    // frame; the stream stops until the next live request.
    if (mPileActive) {
        mPileActive = false;
        mPileEnded = now;
    }
    mStreaming = false;
}

bool MachineSim::buttonPressed(Clock::time_point now) const
{
    // Returns false with no piles, which keeps startNextPile's modulo from dividing by zero.
    if (mPileActive || mPiles.empty())
        return false;
    if (mButton)
        return true;
    // Without loopPiles the last pile has no successor, so only pressDataButton can start another;
    // startNextPile then wraps to pile 0.
    const bool another = mPile + 1 < static_cast<int>(mPiles.size()) || mOptions.loopPiles;
    return another && now - mPileEnded >= std::chrono::milliseconds(mOptions.buttonDelayMs);
}

void MachineSim::startNextPile()
{
    mButton = false;
    mPile = (mPile + 1) % static_cast<int>(mPiles.size());
    mSample = 0;
    mPileActive = true;
}

MachineSim::Clock::duration MachineSim::period() const
{
    // A rate of zero or less falls back to 10 Hz, a 100 ms period.
    const double hz = mOptions.rateHz > 0 ? mOptions.rateHz : 10.0;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

std::optional<MachineSim::Write> MachineSim::nextWrite(Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(mLock);
    // At most one streamed and one polled frame are queued per call, and at most one write is
    // returned.
    if (!mHeld && mStreaming && now >= mNextLive) {
        sendLive(now);
        // A late pass does not make up for lost time with a burst.
        mNextLive = std::max(mNextLive + period(), now);
    }
    // A poll is answered only once a full period has passed since the last live frame, streamed or
    // polled.
    if (!mHeld && mPolled && mPolls > 0 && now >= mLastLive + period()) {
        --mPolls;
        sendLive(now);
    }
    if (mTrickling && !mSilent && now >= mNextFiller) {
        // Every byte due by now, so that a short gap keeps its rate however
        // seldom the transport asks; after a long stall no more than a burst.
        const Clock::duration gap =
            std::max<Clock::duration>(mOptions.trickleGap, std::chrono::microseconds(1));
        // Example: gap 100 ms and 350 ms late gives 4 bytes, and the next byte falls due 400 ms
        // after the old time. Past the burst cap the schedule restarts one gap from now.
        const auto due = static_cast<std::size_t>((now - mNextFiller) / gap) + 1;
        const std::size_t n = std::min(due, kMaxFillerBurst);
        mNextFiller = n < due ? now + gap : mNextFiller + gap * static_cast<Clock::rep>(n);
        mStats.fillerBytes += static_cast<int>(n);
        return Write{std::vector<std::uint8_t>(n, kFiller), false};
    }
    // The queue is served in order: a front entry not yet due holds back the rest.
    if (mOutput.empty() || mOutput.front().notBefore > now)
        return std::nullopt;
    Pending p = std::move(mOutput.front());
    mOutput.pop_front();
    return Write{std::move(p.bytes), p.drop};
}

std::optional<MachineSim::Clock::time_point> MachineSim::nextDue() const
{
    std::lock_guard<std::mutex> lock(mLock);
    std::optional<Clock::time_point> due;
    // Mirrors nextWrite's conditions, so sleeping until the earliest time never misses a write;
    // nullopt means only a new request can make one.
    auto consider = [&due](Clock::time_point t) { due = due ? std::min(*due, t) : t; };
    if (!mOutput.empty())
        consider(mOutput.front().notBefore);
    if (!mHeld && mStreaming)
        consider(mNextLive);
    if (!mHeld && mPolled && mPolls > 0)
        consider(mLastLive + period());
    if (mTrickling && !mSilent)
        consider(mNextFiller);
    return due;
}

void MachineSim::inject(SimFault fault, int count)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (fault == SimFault::DropConnection) {
        // Queued at the front with the earliest possible time, so the drop overtakes every queued
        // reply; live frames or filler due in the same nextWrite call still come first.
        mOutput.push_front({{}, Clock::time_point::min(), true, false});
        return;
    }
    // Counts add up; a negative count adds nothing.
    mFaults[static_cast<int>(fault)] += std::max(count, 0);
}

void MachineSim::holdAfter(int frames, bool silent)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Counted from frames already sent, and any earlier hold is replaced.
    mHoldAt = mLiveSent + std::max(frames, 0);
    mHoldSilent = silent;
    // Zero or fewer frames holds at once, without waiting for another frame.
    if (frames <= 0) {
        mHoldAt = -1;
        mHeld = true;
        mSilent = silent;
    }
}

void MachineSim::release()
{
    std::lock_guard<std::mutex> lock(mLock);
    mHoldAt = -1;
    mHeld = false;
    mSilent = false;
    // Polls sent again while nothing came are one poll still to answer.
    mPolls = std::min(mPolls, 1);
}

void MachineSim::releaseFor(int frames)
{
    std::lock_guard<std::mutex> lock(mLock);
    // Zero or fewer frames keeps the stream held but lifts silence, so replies are sent again
    // while no live frame is.
    mHeld = frames <= 0;
    mSilent = false;
    mHoldAt = frames > 0 ? mLiveSent + frames : -1;
    mPolls = std::min(mPolls, 1);
}

bool MachineSim::holding() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mHeld;
}

void MachineSim::pressDataButton()
{
    std::lock_guard<std::mutex> lock(mLock);
    // Stays set until startNextPile, and counts even before the delay has passed.
    mButton = true;
}

SimStats MachineSim::stats() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mStats;
}

std::vector<std::vector<std::uint8_t>> MachineSim::requests() const
{
    std::lock_guard<std::mutex> lock(mLock);
    // Returns a copy, made under the lock.
    return mRequests;
}

std::vector<SimLogin> MachineSim::logins() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mLogins;
}

bool MachineSim::streaming() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mStreaming;
}

int MachineSim::pileIndex() const
{
    std::lock_guard<std::mutex> lock(mLock);
    // Starts at 0 and, because startNextPile advances before recording, the first pile started by
    // the button is pile 1 unless it wraps.
    return mPile;
}

int MachineSim::sampleIndex() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mSample;
}

} // namespace talvero
