#include "MachineSim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace talvero {

namespace {

constexpr std::uint8_t kRequestStart = 0x02;
constexpr std::uint8_t kReplyStart = 0xFD;
constexpr std::size_t kMaxFrame = 10240;
// A reply longer than any frame may be.
constexpr std::size_t kOversized = 12000;

constexpr std::uint8_t kStartComm = 0x01;
constexpr std::uint8_t kEndComm = 0x02;
constexpr std::uint8_t kLocation = 0x03;
constexpr std::uint8_t kData = 0x0A;
constexpr std::uint8_t kStop = 0x0C;
constexpr std::uint8_t kLogin = 0xFF;

constexpr std::uint8_t kLiveSub = 0x12;
constexpr std::uint8_t kButtonSub = 0x22;

// The length each request has; the download requests (16 bytes) are not
// answered by this machine.
std::size_t expectedLength(std::uint8_t command, std::uint8_t sub)
{
    switch (command) {
    case kStartComm: return 16;
    case kLogin: return 52;
    case kData: return sub == kLiveSub || sub == kButtonSub ? 10 : 16;
    default: return 10;
    }
}

void setChecksum(std::vector<std::uint8_t>& frame)
{
    const std::size_t n = frame.size();
    frame[n - 3] = MachineSim::checksum(std::span(frame).first(n - 3));
}

std::vector<std::uint8_t> envelope(std::size_t length, std::uint8_t command)
{
    std::vector<std::uint8_t> frame(length, 0);
    frame[0] = kReplyStart;
    frame[1] = static_cast<std::uint8_t>(length >> 8);
    frame[2] = static_cast<std::uint8_t>(length & 0xFF);
    frame[3] = command;
    frame[length - 2] = 0x0D;
    frame[length - 1] = 0x0A;
    return frame;
}

QByteArray text(const std::vector<std::uint8_t>& r, std::size_t from, std::size_t width)
{
    QByteArray t(reinterpret_cast<const char*>(r.data() + from), static_cast<qsizetype>(width));
    const qsizetype zero = t.indexOf('\0');
    return zero < 0 ? t : t.left(zero);
}

// Degrees as ASCII digits: whole degrees, whole minutes and ten-thousandths
// of a minute.
void putAngle(std::vector<std::uint8_t>& frame, std::size_t at, int degreeDigits, double degrees)
{
    const double a = std::min(std::fabs(degrees), 999.0);
    int deg = static_cast<int>(a);
    long long tenThousandths = std::llround((a - deg) * 60.0 * 10000.0);
    if (tenThousandths >= 60LL * 10000) {
        ++deg;
        tenThousandths -= 60LL * 10000;
    }
    deg = std::min(deg, degreeDigits == 2 ? 99 : 999);
    const int minutes = static_cast<int>(tenThousandths / 10000);
    const int fraction = static_cast<int>(tenThousandths % 10000);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*d%02d.%04d", degreeDigits, deg, minutes, fraction);
    for (int i = 0; digits[i] && i < degreeDigits + 7; ++i)
        frame[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(digits[i]);
}

} // namespace

MachineSim::MachineSim(std::vector<Pile> piles, SimOptions options)
    : mPiles(std::move(piles)), mOptions(std::move(options))
{}

std::uint8_t MachineSim::checksum(std::span<const std::uint8_t> bytes)
{
    std::uint8_t x = 0;
    for (std::uint8_t b : bytes)
        x ^= b;
    return x;
}

std::vector<std::uint8_t> MachineSim::shortReply(std::uint8_t command, std::span<const std::uint8_t, 3> echo,
                                                 std::uint8_t status)
{
    std::vector<std::uint8_t> frame = envelope(16, command);
    std::copy(echo.begin(), echo.end(), frame.begin() + 4);
    frame[7] = status;
    setChecksum(frame);
    return frame;
}

std::vector<std::uint8_t> MachineSim::liveFrame(const LiveSample& sample)
{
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
    std::lock_guard<std::mutex> lock(mLock);
    mRelay = relay;
    mLoggedIn = false;
    mStreaming = false;
    mPolls = 0;
    mInput.clear();
    mOutput.clear();
}

void MachineSim::disconnected()
{
    std::lock_guard<std::mutex> lock(mLock);
    mRelay = false;
    mLoggedIn = false;
    mStreaming = false;
    mPolls = 0;
    mInput.clear();
    mOutput.clear();
}

void MachineSim::setPolledLive(bool polled)
{
    std::lock_guard<std::mutex> lock(mLock);
    mPolled = polled;
}

void MachineSim::receive(std::span<const std::uint8_t> bytes)
{
    std::lock_guard<std::mutex> lock(mLock);
    mInput.insert(mInput.end(), bytes.begin(), bytes.end());
    scan(Clock::now());
}

void MachineSim::scan(Clock::time_point now)
{
    for (;;) {
        const auto start = std::find(mInput.begin(), mInput.end(), kRequestStart);
        mInput.erase(mInput.begin(), start);
        if (mInput.size() < 3)
            return;
        const std::size_t length = (static_cast<std::size_t>(mInput[1]) << 8) | mInput[2];
        if (length < 7 || length > kMaxFrame) {
            mInput.erase(mInput.begin());
            ++mStats.badRequests;
            continue;
        }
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
        if (!wholeFrameAt(0)) {
            mInput.erase(mInput.begin());
            ++mStats.badRequests;
            continue;
        }
        std::vector<std::uint8_t> request(mInput.begin(),
                                          mInput.begin() + static_cast<std::ptrdiff_t>(length));
        mInput.erase(mInput.begin(), mInput.begin() + static_cast<std::ptrdiff_t>(length));
        const std::uint8_t sub = request.size() > 4 ? request[4] : 0;
        if (request.size() != expectedLength(request[3], sub)) {
            ++mStats.badRequests;
            continue;
        }
        ++mStats.requests;
        mRequests.push_back(request);
        answer(request, now);
    }
}

bool MachineSim::wholeFrameAt(std::size_t at) const
{
    if (mInput.size() < at + 3 || mInput[at] != kRequestStart)
        return false;
    const std::size_t length = (static_cast<std::size_t>(mInput[at + 1]) << 8) | mInput[at + 2];
    if (length < 7 || length > kMaxFrame || mInput.size() < at + length)
        return false;
    const std::span<const std::uint8_t> f = std::span(mInput).subspan(at, length);
    return f[length - 2] == 0x0D && f[length - 1] == 0x0A && checksum(f.first(length - 3)) == f[length - 3];
}

bool MachineSim::wholeFrameAfterStart() const
{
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
    case kStartComm: queueReply(shortReply(kStartComm, echo, mOptions.startStatus), now, false); return;
    case kEndComm:
        mStreaming = false;
        mPolls = 0;
        queueReply(shortReply(kEndComm, echo, 0x01), now, false);
        return;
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
        if (r[4] == kLiveSub) {
            if (mPolled) {
                ++mPolls;
            } else if (!mStreaming) {
                mStreaming = true;
                mNextLive = now;
            }
            return;
        }
        if (r[4] == kButtonSub) {
            const bool pressed = buttonPressed(now);
            queueReply(shortReply(kData, echo, pressed ? 0x01 : 0x00), now, false);
            if (pressed)
                startNextPile();
            return;
        }
        ++mStats.ignored;
        return;
    case kStop: {
        // No live frame follows a stop, not even one already planned.
        mStreaming = false;
        mPolls = 0;
        std::erase_if(mOutput, [](const Pending& p) { return p.live; });
        ++mStats.stops;
        queueReply(shortReply(kStop, echo, 0x01), now, false);
        return;
    }
    default: ++mStats.ignored; return;
    }
}

void MachineSim::queueReply(std::vector<std::uint8_t> frame, Clock::time_point now, bool live)
{
    auto take = [this](SimFault f) {
        int& n = mFaults[static_cast<int>(f)];
        if (n <= 0)
            return false;
        --n;
        return true;
    };
    if (take(SimFault::Silence))
        return;
    if (take(SimFault::WrongEcho)) {
        frame[3] ^= 0x40;
        setChecksum(frame);
    }
    if (take(SimFault::WrongLength)) {
        frame.insert(frame.end() - 3, 0x00);
        frame[1] = static_cast<std::uint8_t>(frame.size() >> 8);
        frame[2] = static_cast<std::uint8_t>(frame.size() & 0xFF);
        setChecksum(frame);
    }
    if (take(SimFault::Oversized)) {
        std::vector<std::uint8_t> big = envelope(kOversized, frame[3]);
        std::copy(frame.begin() + 4, frame.end() - 3, big.begin() + 4);
        setChecksum(big);
        frame = std::move(big);
    }
    if (take(SimFault::BadXor))
        frame[frame.size() - 3] ^= 0xFF;
    if (take(SimFault::GarbageBefore))
        mOutput.push_back(
            {std::vector<std::uint8_t>(mOptions.garbage.begin(), mOptions.garbage.end()), now, false, live});
    ++mStats.replies;
    if (live)
        ++mStats.liveFrames;
    if (take(SimFault::SplitFrame)) {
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
    mLastLive = now;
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
    if (mPile < static_cast<int>(mPiles.size()) && !mPiles[static_cast<std::size_t>(mPile)].empty())
        idle = mPiles[static_cast<std::size_t>(mPile)].back();
    (void)idle.setFlag(14, false);
    queueReply(liveFrame(idle), now, true);
    if (mPileActive) {
        mPileActive = false;
        mPileEnded = now;
    }
    mStreaming = false;
}

bool MachineSim::buttonPressed(Clock::time_point now) const
{
    if (mPileActive || mPiles.empty())
        return false;
    if (mButton)
        return true;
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
    const double hz = mOptions.rateHz > 0 ? mOptions.rateHz : 10.0;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

std::optional<MachineSim::Write> MachineSim::nextWrite(Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mStreaming && now >= mNextLive) {
        sendLive(now);
        // A late pass does not make up for lost time with a burst.
        mNextLive = std::max(mNextLive + period(), now);
    }
    if (mPolled && mPolls > 0 && now >= mLastLive + period()) {
        --mPolls;
        sendLive(now);
    }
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
    auto consider = [&due](Clock::time_point t) { due = due ? std::min(*due, t) : t; };
    if (!mOutput.empty())
        consider(mOutput.front().notBefore);
    if (mStreaming)
        consider(mNextLive);
    if (mPolled && mPolls > 0)
        consider(mLastLive + period());
    return due;
}

void MachineSim::inject(SimFault fault, int count)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (fault == SimFault::DropConnection) {
        mOutput.push_front({{}, Clock::time_point::min(), true, false});
        return;
    }
    mFaults[static_cast<int>(fault)] += std::max(count, 0);
}

void MachineSim::pressDataButton()
{
    std::lock_guard<std::mutex> lock(mLock);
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
    return mPile;
}

int MachineSim::sampleIndex() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mSample;
}

} // namespace talvero
