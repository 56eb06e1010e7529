#include "core/comm/MacCommThread.h"

#include "core/comm/ComLink.h"
#include "core/comm/LinkParameters.h"
#include "core/comm/TcpLink.h"
#include "core/data/LiveFrame.h"
#include "core/platform/MessageIds.h"

#include <algorithm>
#include <cstring>
#include <thread>

using namespace talvero;

namespace mac_comm {

namespace {

constexpr int kLinkUsb = 0;
constexpr int kLinkRelay = 1;
constexpr int kLinkCom = 2;

// The USB device takes this long over each frame sent to it.
constexpr auto kUsbSendPause = std::chrono::milliseconds(100);
// The link settles before the owner hears that it is open.
constexpr auto kConnectPause = std::chrono::milliseconds(100);
// The relay server closing the connection this soon after a login refuses it.
constexpr auto kLoginRefusalWindow = std::chrono::milliseconds(20000);
// Reads of a pump's ring per pass: bounded, so that a pass ends under a
// stream that comes as fast as it is read.
constexpr int kReadsPerPass = 16;

// The longest reply a request takes: the one length its checks accept, or a
// whole frame for a block of a download, which may have any length.
int longestReply(int requestType)
{
    switch (requestType) {
    case kRequestLocation: return kLocationReplyLength;
    case kRequestLive: return kLiveReplyLength;
    case kRequestIndexBlock:
    case kRequestDataBlock: return kFrameBufferSize;
    default: return kShortReplyLength;
    }
}

// How long the bytes take on a COM line, rounded up.
std::chrono::microseconds comLineTime(int bytes)
{
    return std::chrono::microseconds((static_cast<long long>(bytes) * 1'000'000 + kComBytesPerSecond - 1)
                                     / kComBytesPerSecond);
}

} // namespace

TMacCommThread::TMacCommThread(bool createSuspended, const QString& comPortName, int linkKind,
                               int loopSleepMs, QObject* owner, UsbOpener usbOpener)
    : mComPortName(comPortName), mLinkKind(linkKind), mLoopSleep(std::max(loopSleepMs, 0)), mOwner(owner),
      mUsbOpener(std::move(usbOpener))
{
    if (!createSuspended)
        Resume();
}

TMacCommThread::~TMacCommThread()
{
    Terminate();
    wait();
    (void)mRunDone.load(std::memory_order_acquire);
}

void TMacCommThread::PostThreadMessage(unsigned id, qintptr wParam, qintptr lParam, QByteArray payload)
{
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.push_back({id, wParam, lParam, std::move(payload), std::nullopt});
    }
    mQueueChanged.notify_all();
}

void TMacCommThread::Resume()
{
    if (mStarted)
        return;
    mStarted = true;
    start();
}

void TMacCommThread::Terminate()
{
    mTerminated.store(true);
    // Ends the pause of a waiting loop at once; it has no other effect.
    PostThreadMessage(WM_MC_WAKE);
}

void TMacCommThread::TerminateAfterStop(std::chrono::milliseconds limit)
{
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.clear();
        mQueue.push_back({WM_MC_LIVE_STOP, 0, 0, {}, limit});
    }
    mQueueChanged.notify_all();
}

void TMacCommThread::run()
{
    Execute();
    mRunDone.store(true, std::memory_order_release);
}

void TMacCommThread::Execute()
{
    mGate = commGate();
    while (!Terminated()) {
        if (std::optional<Message> message = TakeMessage()) {
            const std::optional<std::chrono::milliseconds> thenEnd = message->thenEnd;
            Gate(std::move(*message));
            if (thenEnd)
                mEndDeadline = Clock::now() + *thenEnd;
        }
        if (!Terminated() && !mLinkClosed)
            DispatchRequest();
        Pause();
        if (!Terminated() && mConnected)
            CheckLink();
        if (StopBeforeEndDone())
            Terminate();
    }
    mGate.clear();
    // The thread's end abandons any download in progress.
    SetIdle();
    DropUnfinishedDownload();
    if (mConnected) {
        CloseLink();
        mConnected = false;
    }
}

std::optional<TMacCommThread::Message> TMacCommThread::TakeMessage()
{
    std::lock_guard<std::mutex> lock(mQueueLock);
    if (mQueue.empty())
        return std::nullopt;
    Message message = std::move(mQueue.front());
    mQueue.pop_front();
    return message;
}

void TMacCommThread::Gate(Message message)
{
    // WM_MC_WAKE and any id the gate does not know have no effect.
    const auto entry = mGate.find(message.id);
    if (entry == mGate.end())
        return;
    switch (gateVerdict(entry->second, mConnected, mRequestType)) {
    case GateVerdict::NotConnected: Post(WM_MC_NOT_CONNECTED, 1, 0); return;
    case GateVerdict::Drop: return;
    case GateVerdict::Admit: break;
    }
    // A request in progress is abandoned, a download with its partial file
    // before anything of the new request is reported.
    mLiveWatch = false;
    mLineOwedUntil = mAwaited ? mAttemptDeadline : Clock::time_point::min();
    mPreviousType = mRequestType;
    mRequestType = entry->second.newType;
    mPhase = entry->second.newPhase;
    mWParam = message.wParam;
    mLParam = message.lParam;
    mMsgId = message.id;
    mPayload = std::move(message.payload);
    DropUnfinishedDownload();
}

void TMacCommThread::Pause()
{
    if (HasPumps() && mLink && mLink->isOpen()) {
        ReceiveFromPump();
        return;
    }
    std::unique_lock<std::mutex> lock(mQueueLock);
    mQueueChanged.wait_for(lock, mLoopSleep, [this] { return mTerminated.load() || !mQueue.empty(); });
}

void TMacCommThread::CheckLink()
{
    switch (mLinkKind) {
    case kLinkUsb:
        if (!mLink || !mLink->present()) {
            Post(WM_MC_DISCONNECTED, kLinkNotOpen, 0);
            Terminate();
            return;
        }
        break;
    case kLinkRelay: CheckReplyTimeout(mTcpTimeout); break;
    case kLinkCom: CheckReplyTimeout(mDirectTimeout); break;
    default: return;
    }
    CheckLiveSilence();
}

bool TMacCommThread::StopBeforeEndDone() const
{
    if (!mEndDeadline)
        return false;
    // A stop that was not admitted (no link, or a download in progress) is
    // done as well: the request in progress is then another one.
    return mRequestType != kRequestLiveStop || !mConnected || mLinkClosed || Clock::now() >= *mEndDeadline;
}

bool TMacCommThread::HasPumps() const
{
    return mLinkKind == kLinkRelay || mLinkKind == kLinkCom;
}

bool TMacCommThread::IsUsb() const
{
    return mLinkKind == kLinkUsb;
}

std::chrono::milliseconds TMacCommThread::BusyLimit() const
{
    const std::chrono::milliseconds timeout = mLinkKind == kLinkRelay ? mNormalTimeout : mDirectTimeout;
    return timeout * std::max(mRetries, 1);
}

void TMacCommThread::Post(unsigned id, qintptr wParam, qintptr lParam, QByteArray payload)
{
    // A thread without an owner has nobody to tell.
    (void)PostMessage(mOwner, id, wParam, lParam, std::move(payload));
}

// ---- The request cycle ----

void TMacCommThread::DispatchRequest()
{
    if (mRequestType == kRequestIdle)
        return;
    switch (mPhase) {
    case kPhaseBuild: BuildRequest(); return;
    case kPhaseResend: RetryRequest(); return;
    case kPhaseAwait:
        // TCP and COM replies come in through the pump's ring while the loop pauses.
        if (IsUsb())
            ReadUsbReply();
        return;
    default: return;
    }
}

void TMacCommThread::BuildRequest()
{
    mRetryCount = 0;
    mGiveUpCode = kLinkTimeout;
    mSendBuf.fill(0);
    mSendLength = 0;
    bool send = false;
    switch (mRequestType) {
    case kRequestConnect: DoConnect(); return;
    case kRequestDisconnect: DoDisconnect(); return;
    case kRequestStartComm: send = BuildStartComm(); break;
    case kRequestEndComm: send = BuildEndComm(); break;
    case kRequestRelayLogin: send = BuildRelayLogin(); break;
    case kRequestLocation: send = BuildReadLocation(); break;
    case kRequestLive: send = BuildLiveStart(); break;
    case kRequestButton: send = BuildButtonCheck(); break;
    case kRequestLiveStop: send = BuildLiveStop(); break;
    case kRequestCancel: send = BuildCancel(); break;
    case kRequestIndexInfo: send = BuildIndexInfo(); break;
    case kRequestDataInfo: send = BuildDataInfo(); break;
    case kRequestIndexBlock: send = BuildIndexRead(); break;
    case kRequestDataBlock: send = BuildDataRead(); break;
    default: SetIdle(); return;
    }
    if (send)
        SendRequest();
}

void TMacCommThread::SendRequest()
{
    mPreviousType = mRequestType;
    int outcome = HasPumps() ? kLinkNoPump : kLinkDeviceError;
    if (mLink)
        outcome = mLink->write(
            std::span<const std::uint8_t>(mSendBuf.data(), static_cast<std::size_t>(mSendLength)));
    if (IsUsb())
        std::this_thread::sleep_for(kUsbSendPause);
    if (outcome == kLinkOk) {
        mPhase = kPhaseAwait;
        if (HasPumps())
            ArmReplyTimer();
        return;
    }
    if (outcome == kLinkTimeout || outcome == kLinkIncomplete) {
        mPhase = kPhaseResend;
        return;
    }
    StopReplyTimer();
    mRetryCount = 0;
    SetIdle();
    PostFailure(outcome);
}

void TMacCommThread::RetryRequest()
{
    ++mRetryCount;
    if (mRetryCount < mRetries) {
        RestoreSnapshot();
        SendRequest();
        return;
    }
    StopReplyTimer();
    mRetryCount = 0;
    SetIdle();
    PostFailure(mGiveUpCode);
}

void TMacCommThread::SaveSnapshot(unsigned resultMsg, qintptr resultLParam)
{
    mSnapshot.type = mRequestType;
    mSnapshot.phase = mPhase;
    mSnapshot.resendPhase = kPhaseResend;
    mSnapshot.msgId = mMsgId;
    mSnapshot.resultMsg = resultMsg;
    mSnapshot.resultLParam = resultLParam;
    mSnapshot.frameLength = mSendLength;
    std::copy_n(mSendBuf.begin(), mSendLength, mSnapshot.frame.begin());
}

void TMacCommThread::RestoreSnapshot()
{
    mRequestType = mSnapshot.type;
    mPhase = mSnapshot.resendPhase;
    mSendLength = mSnapshot.frameLength;
    std::copy_n(mSnapshot.frame.begin(), mSendLength, mSendBuf.begin());
    mSendBuf[static_cast<std::size_t>(mSendLength)] = 0;
}

void TMacCommThread::PostFailure(int code)
{
    // Whoever hears of the failure finds no partial file left.
    DropUnfinishedDownload();
    if (!Terminated() && !mLinkClosed)
        Post(mSnapshot.resultMsg, code, mSnapshot.resultLParam);
}

void TMacCommThread::SetIdle()
{
    mRequestType = kRequestIdle;
    mPhase = 0;
}

void TMacCommThread::ArmReplyTimer()
{
    const Clock::time_point now = Clock::now();
    mAwaited = true;
    mAwaitStamp = now;
    if (mLinkKind != kLinkCom)
        return;
    // However the bytes come, the reply has arrived by the time-out plus its
    // time on the line, counted from when the line is free for it: a reply
    // the machine was still sending for a request this one replaced goes
    // first, and it ends by its own attempt's deadline.
    mAttemptDeadline =
        std::max(now, mLineOwedUntil) + mDirectTimeout + comLineTime(longestReply(mRequestType));
    mLineOwedUntil = Clock::time_point::min();
}

void TMacCommThread::StopReplyTimer()
{
    mAwaited = false;
    mAwaitStamp = Clock::now();
}

void TMacCommThread::ReplyBytesArrived()
{
    // A COM line carries 3840 bytes a second: a reply of a large block takes
    // longer on the wire than the reply time-out (1024 bytes about 267 ms).
    // There the time-out measures silence and starts again with every byte
    // that comes while a reply is awaited, so a reply still arriving is never
    // cut. Bytes that never form a reply end the attempt at its deadline.
    if (mLinkKind == kLinkCom && mAwaited)
        mAwaitStamp = Clock::now();
}

void TMacCommThread::CheckReplyTimeout(std::chrono::milliseconds timeout)
{
    // Only an attempt in progress can time out: a request given up or
    // replaced has nothing left to send again.
    if (!mAwaited || mRequestType == kRequestIdle)
        return;
    const Clock::time_point now = Clock::now();
    const bool silent = now - mAwaitStamp > timeout;
    const bool overdue = mLinkKind == kLinkCom && now > mAttemptDeadline;
    if (!silent && !overdue)
        return;
    mAwaited = false;
    mGiveUpCode = kLinkTimeout;
    RestoreSnapshot();
}

void TMacCommThread::CheckLiveSilence()
{
    // While a pile is being recorded its frames come by themselves (TCP,
    // COM) or on every poll (USB), and after the first one no reply timer
    // runs: a machine that falls silent would leave the live request in
    // progress for ever. No frame for the normal time-out ends it as a
    // request without a reply.
    if (!mLiveWatch || mRequestType != kRequestLive || Clock::now() - mLiveStamp <= mNormalTimeout)
        return;
    mLiveWatch = false;
    StopReplyTimer();
    mRetryCount = 0;
    SetIdle();
    PostFailure(kLinkTimeout);
}

// ---- Links ----

void TMacCommThread::DoConnect()
{
    const bool opened = OpenLink();
    mConnected = opened;
    std::this_thread::sleep_for(kConnectPause);
    Post(WM_MC_CONNECTED, opened ? kLinkOk : kLinkNotOpen, 0);
    SetIdle();
}

void TMacCommThread::DoDisconnect()
{
    if (mConnected)
        CloseLink();
    mConnected = false;
    Post(WM_MC_DISCONNECTED, kLinkOk, 0);
    SetIdle();
}

bool TMacCommThread::OpenLink()
{
    mRetryCount = 0;
    mLinkClosed = false;
    StopReplyTimer();
    ClearReceived();
    // Without the settings record there is nothing to open the link with.
    const bool haveConfig = mPayload.size() == static_cast<qsizetype>(sizeof(TCommConfig));
    if (haveConfig)
        std::memcpy(&mCommConfig, mPayload.constData(), sizeof(TCommConfig));
    const LinkParameters parameters = linkParameters(mCommConfig);
    mStartEndTimeout = std::chrono::milliseconds(parameters.startEndTimeoutMs);
    mLoginTimeout = std::chrono::milliseconds(parameters.loginTimeoutMs);
    mNormalTimeout = std::chrono::milliseconds(parameters.normalTimeoutMs);
    mDirectTimeout = std::chrono::milliseconds(parameters.directTimeoutMs);
    mRetries = mLinkKind == kLinkRelay ? parameters.relayRetries : parameters.directRetries;
    mTcpTimeout = mStartEndTimeout;

    if (!mLink) {
        switch (mLinkKind) {
        case kLinkUsb: mLink = std::make_unique<UsbLink>(mUsbOpener); break;
        case kLinkRelay: mLink = std::make_unique<TcpLink>(); break;
        case kLinkCom: mLink = std::make_unique<ComLink>(mComPortName); break;
        default: break;
        }
    }
    const bool opened = haveConfig && mLink && mLink->open(parameters);
    // The relay connection reports itself as it opens, before the request does.
    if (mLinkKind == kLinkRelay)
        Post(WM_MC_CONNECTED, opened ? kLinkOk : kLinkNotOpen, 0);
    return opened;
}

void TMacCommThread::CloseLink()
{
    if (mLink)
        mLink->close();
    StopReplyTimer();
    mLineOwedUntil = Clock::time_point::min();
    ClearReceived();
}

void TMacCommThread::OnPumpTerminate()
{
    // The pump is gone: forget it, so that a later request finds no pump.
    mLink->close();
    // Nothing more of a download can come.
    AbandonDownload();
    if (mLinkKind == kLinkRelay) {
        // The relay server closed the connection: nothing more is sent.
        mLinkClosed = true;
        if (mRequestType == kRequestIdle)
            Post(WM_MC_DISCONNECTED, kLinkOk, 0);
    }
    switch (mRequestType) {
    case kRequestIdle: return;
    case kRequestDisconnect:
    case kRequestEndComm:
    case kRequestCancel: Post(WM_MC_DISCONNECTED, kLinkOk, 0); return;
    case kRequestRelayLogin:
        Post(WM_MC_DISCONNECTED,
             Clock::now() - mLoginStamp <= kLoginRefusalWindow ? kLinkRelayRefused : kLinkTimeout, 0);
        return;
    default: Post(WM_MC_DISCONNECTED, kLinkTimeout, 0); return;
    }
}

// ---- Request frames ----

void TMacCommThread::BuildFrame(std::uint8_t command, std::span<const std::uint8_t> payload,
                                std::chrono::milliseconds tcpTimeout)
{
    mSendLength =
        buildRequestFrame(std::span<std::uint8_t>(mSendBuf.data(), kFrameBufferSize), command, payload);
    mSendBuf[static_cast<std::size_t>(mSendLength)] = 0;
    if (mLinkKind == kLinkRelay)
        mTcpTimeout = tcpTimeout;
}

bool TMacCommThread::BuildStartComm()
{
    if (IsUsb() && mLink)
        mLink->resetPipes();
    static constexpr std::uint8_t payload[] = {0x01, 0x40, 0x02, 0x1E, 0x00, 0x00, 0x00, 0x00, 0x00};
    BuildFrame(0x01, payload, mStartEndTimeout);
    SaveSnapshot(WM_MC_START_COMM_REPLY, 0);
    return true;
}

bool TMacCommThread::BuildEndComm()
{
    static constexpr std::uint8_t payload[] = {0x01, 0x40, 0x01};
    BuildFrame(0x02, payload, mStartEndTimeout);
    SaveSnapshot(WM_MC_END_COMM_REPLY, 0);
    return true;
}

bool TMacCommThread::BuildRelayLogin()
{
    // Three zero bytes, then the record's fields; fields that did not come
    // with the request stay zero.
    std::array<std::uint8_t, 3 + kRelayLoginFieldsSize> payload{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(mPayload.constData()),
                std::min<qsizetype>(mPayload.size(), kRelayLoginFieldsSize), payload.begin() + 3);
    BuildFrame(0xFF, payload, mLoginTimeout);
    mLoginStamp = Clock::now();
    SaveSnapshot(WM_MC_RELAY_LOGIN_REPLY, 0);
    return true;
}

bool TMacCommThread::BuildReadLocation()
{
    const std::uint8_t payload[] = {static_cast<std::uint8_t>(mWParam & 0xFF),
                                    static_cast<std::uint8_t>(mLParam & 0xFF), 0x01};
    BuildFrame(0x03, payload, mNormalTimeout);
    SaveSnapshot(WM_MC_LOCATION_REPLY, 0);
    return true;
}

bool TMacCommThread::BuildLiveStart()
{
    static constexpr std::uint8_t payload[] = {0x12, 0x10, 0x01};
    BuildFrame(0x0A, payload, mNormalTimeout);
    SaveSnapshot(WM_MC_LIVE_DATA, 0);
    return true;
}

bool TMacCommThread::BuildButtonCheck()
{
    static constexpr std::uint8_t payload[] = {0x22, 0x10, 0x01};
    BuildFrame(0x0A, payload, mNormalTimeout);
    SaveSnapshot(WM_MC_BUTTON_REPLY, 0);
    return true;
}

bool TMacCommThread::BuildLiveStop()
{
    static constexpr std::uint8_t payload[] = {0x02, 0x10, 0x01};
    BuildFrame(0x0C, payload, mNormalTimeout);
    SaveSnapshot(WM_MC_LIVE_STOPPED, 0);
    return true;
}

bool TMacCommThread::BuildCancel()
{
    // The stop frame, with its own result.
    static constexpr std::uint8_t payload[] = {0x02, 0x10, 0x01};
    BuildFrame(0x0C, payload, mNormalTimeout);
    SaveSnapshot(WM_MC_CANCELLED, mWParam);
    return true;
}

// ---- Replies ----

void TMacCommThread::ParseReply()
{
    switch (mRequestType) {
    case kRequestStartComm: ParseStartCommReply(); return;
    case kRequestEndComm: ParseEndCommReply(); return;
    case kRequestRelayLogin: ParseRelayLoginReply(); return;
    case kRequestLocation: ParseLocationReply(); return;
    case kRequestLive: ParseLiveData(); return;
    case kRequestButton: ParseButtonReply(); return;
    case kRequestLiveStop: ParseLiveStopReply(); return;
    case kRequestCancel: ParseCancelReply(); return;
    case kRequestIndexInfo: ParseIndexInfo(); return;
    case kRequestDataInfo: ParseDataInfo(); return;
    case kRequestIndexBlock: StoreIndexBlock(); return;
    case kRequestDataBlock: StoreDataBlock(); return;
    default: SetIdle(); return;
    }
}

bool TMacCommThread::ReplyIs(std::uint8_t command, int length)
{
    if (mRecvLength == length && mRecvBuf[3] == command)
        return true;
    RefuseReply(mRecvLength != length);
    return false;
}

void TMacCommThread::RefuseReply(bool badLength)
{
    // The attempt failed: the request is sent again in the next pass.
    mGiveUpCode = badLength ? kLinkBadLength : kLinkTimeout;
    RestoreSnapshot();
}

void TMacCommThread::ParseStartCommReply()
{
    if (!ReplyIs(0x01, kShortReplyLength))
        return;
    const std::uint8_t status = mRecvBuf[7];
    mCompressed = (status & 0x02) != 0;
    // Large blocks do not pass the USB pipes.
    mLargeBlock = !IsUsb() && (status & 0x08) != 0;
    mRetryCount = 0;
    SetIdle();
    if (status & 0x01)
        Post(WM_MC_START_COMM_REPLY, kLinkOk, (status >> 4) & 1);
    else
        Post(WM_MC_START_COMM_REPLY, kLinkMachineRefused, 0);
}

void TMacCommThread::ParseEndCommReply()
{
    if (!ReplyIs(0x02, kShortReplyLength))
        return;
    if (mRecvBuf[7] != 0x01) {
        RefuseReply(false);
        return;
    }
    mRetryCount = 0;
    SetIdle();
    Post(WM_MC_END_COMM_REPLY, kLinkOk, 0);
}

void TMacCommThread::ParseRelayLoginReply()
{
    if (!ReplyIs(0xFF, kShortReplyLength))
        return;
    mRetryCount = 0;
    SetIdle();
    Post(WM_MC_RELAY_LOGIN_REPLY, kLinkOk, 0);
}

void TMacCommThread::ParseLocationReply()
{
    if (!ReplyIs(0x03, kLocationReplyLength))
        return;
    mRetryCount = 0;
    SetIdle();
    Post(WM_MC_LOCATION_REPLY, kLinkOk, 0,
         QByteArray(reinterpret_cast<const char*>(mRecvBuf.data()), kLocationReplyLength));
}

void TMacCommThread::ParseLiveData()
{
    if (!ReplyIs(0x0A, kLiveReplyLength))
        return;
    mRetryCount = 0;
    // A frame of a pile being recorded promises the next one; the frame
    // that ends the pile promises none.
    mLiveWatch = liveFrameRecording(mRecvBuf.data());
    mLiveStamp = Clock::now();
    // The request stays in progress. TCP and COM: the machine keeps sending.
    // USB: the machine is polled for each frame; the poll is a new attempt,
    // not a retry of the one just answered.
    if (IsUsb())
        mPhase = kPhaseBuild;
    Post(WM_MC_LIVE_DATA, kLinkOk, 0,
         QByteArray(reinterpret_cast<const char*>(mRecvBuf.data()), kLiveReplyLength));
}

void TMacCommThread::ParseButtonReply()
{
    if (!ReplyIs(0x0A, kShortReplyLength))
        return;
    mRetryCount = 0;
    SetIdle();
    Post(WM_MC_BUTTON_REPLY, kLinkOk, mRecvBuf[7] == 0x01 ? 1 : 0);
}

void TMacCommThread::ParseLiveStopReply()
{
    if (!ReplyIs(0x0C, kShortReplyLength))
        return;
    if (mRecvBuf[7] != 0x01) {
        RefuseReply(false);
        return;
    }
    mRetryCount = 0;
    SetIdle();
    Post(WM_MC_LIVE_STOPPED, kLinkOk, 0);
}

void TMacCommThread::ParseCancelReply()
{
    if (!ReplyIs(0x0C, kShortReplyLength))
        return;
    if (mRecvBuf[7] != 0x01) {
        RefuseReply(false);
        return;
    }
    StopReplyTimer();
    mRetryCount = 0;
    SetIdle();
    Post(WM_MC_CANCELLED, kLinkOk, 0);
}

void TMacCommThread::ReadUsbReply()
{
    mRecvBuf.fill(0);
    std::size_t received = 0;
    int result = mLink ? mLink->read(mRecvBuf, received, mDirectTimeout) : kLinkDeviceError;
    if (result != kLinkOk) {
        // Bytes that came before the error count up to their last line end.
        if (const int n = lengthToLastLineEnd(mRecvBuf)) {
            result = kLinkOk;
            received = static_cast<std::size_t>(n);
        }
    }
    if (result == kLinkOk) {
        StopReplyTimer();
        // A frame that fails its checks is dropped; the pipe is read again.
        if (!isReplyFrame(std::span<const std::uint8_t>(mRecvBuf.data(), received)))
            return;
        mRecvLength = static_cast<int>(received);
        RestoreSnapshot();
        ParseReply();
        return;
    }
    if (result == kLinkTimeout) {
        mGiveUpCode = kLinkTimeout;
        RestoreSnapshot();
        return;
    }
    if (result == kLinkIncomplete)
        return;
    SetIdle();
    PostFailure(result);
}

void TMacCommThread::ReceiveFromPump()
{
    for (int read = 0; read < kReadsPerPass; ++read) {
        if (mReceivedEnd == kReceiveCapacity) {
            if (mReceivedBegin == 0) {
                // Full without a frame: a frame still to come ends after the
                // last byte, so it cannot start before the last 10239 bytes.
                const int keep = kFrameBufferSize - 1;
                mScanned = std::max(0, mScanned - (kReceiveCapacity - keep));
                mReceivedBegin = kReceiveCapacity - keep;
            }
            std::copy(mReceived.begin() + mReceivedBegin, mReceived.begin() + mReceivedEnd,
                      mReceived.begin());
            mReceivedEnd -= mReceivedBegin;
            mReceivedBegin = 0;
        }
        std::size_t received = 0;
        const std::span<std::uint8_t> room(mReceived.data() + mReceivedEnd,
                                           static_cast<std::size_t>(kReceiveCapacity - mReceivedEnd));
        // The first read is the loop's pause: it ends as soon as bytes come.
        const int result = mLink->read(room, received, read == 0 ? mLoopSleep : std::chrono::milliseconds(0));
        if (result == kLinkOk) {
            mReceivedEnd += static_cast<int>(received);
            ReplyBytesArrived();
            OnReceiveData();
            continue;
        }
        if (result == kLinkNotOpen)
            OnPumpTerminate();
        return;
    }
}

void TMacCommThread::OnReceiveData()
{
    bool taken = false;
    for (;;) {
        const std::span<const std::uint8_t> waiting(mReceived.data() + mReceivedBegin,
                                                    static_cast<std::size_t>(mReceivedEnd - mReceivedBegin));
        const FrameScan scan = scanFrame(waiting);
        if (scan.result < kMinReplyLength) {
            // A checksum failure is a failed attempt once, and only while a
            // reply is awaited: its bytes stay until a later frame drops them.
            if (scan.result == 1 && !taken && scan.badEnd > mScanned && mRequestType != kRequestIdle
                && mPhase == kPhaseAwait) {
                StopReplyTimer();
                mGiveUpCode = kLinkTimeout;
                RestoreSnapshot();
            }
            mScanned = static_cast<int>(waiting.size());
            return;
        }
        mReceivedBegin += scan.skip;
        std::copy_n(mReceived.begin() + mReceivedBegin, scan.result, mRecvBuf.begin());
        mRecvLength = scan.result;
        mReceivedBegin += scan.result;
        mScanned = 0;
        taken = true;
        if (mRequestType == kRequestIdle)
            continue;
        StopReplyTimer();
        if (mPhase == kPhaseAwait)
            ParseReply();
    }
}

void TMacCommThread::ClearReceived()
{
    mReceivedBegin = 0;
    mReceivedEnd = 0;
    mScanned = 0;
}

} // namespace mac_comm

namespace talvero {

QByteArray commConfigPayload(const TCommConfig& config)
{
    return QByteArray(reinterpret_cast<const char*>(&config), sizeof config);
}

} // namespace talvero
