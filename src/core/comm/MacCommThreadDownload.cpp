// The stored-data download of the communication thread: the index and data
// requests, their replies, the temporary files and the progress posted.
#include "core/comm/MacCommThread.h"

#include "core/platform/Folders.h"
#include "core/platform/MessageIds.h"

#include <QDateTime>

using namespace talvero;

namespace mac_comm {

namespace {

constexpr std::uint8_t highByte(int value)
{
    return static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

constexpr std::uint8_t lowByte(int value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

// An information reply the blocks can be fetched by: at least one block, and
// a first block within the total (a block number that never reaches the total
// would be asked for without end).
bool fetchable(const DownloadInfo& info)
{
    return info.total > 0 && info.first >= 1 && info.first <= info.total;
}

} // namespace

bool TMacCommThread::BuildIndexInfo()
{
    // Without large blocks the machine picks the size itself.
    const int size = mLargeBlock ? downloadBlockSize(static_cast<int>(mWParam)) : 0;
    mIndexBlock = 0;
    mIndexTotal = 0;
    const std::uint8_t payload[] = {0x31, 0x40, 0x02, highByte(size), lowByte(size), 0x00, 0x00, 0x00, 0x00};
    BuildFrame(0x0A, payload, mNormalTimeout);
    SaveSnapshot(WM_MC_INDEX_PROGRESS, 0);
    return true;
}

bool TMacCommThread::BuildDataInfo()
{
    const int size = mLargeBlock ? downloadBlockSize(static_cast<int>(mLParam)) : 0;
    const int record = static_cast<int>(mWParam);
    mDataBlock = 0;
    mDataTotal = 0;
    const std::uint8_t payload[] = {
        0x51, 0x40, 0x05, highByte(record), lowByte(record), highByte(size), lowByte(size), 0x00, 0x00};
    BuildFrame(0x0A, payload, mNormalTimeout);
    SaveSnapshot(WM_MC_DATA_PROGRESS, 0);
    return true;
}

bool TMacCommThread::BuildIndexRead()
{
    const std::uint8_t payload[] = {0x41,
                                    0x40,
                                    0x02,
                                    highByte(mIndexTotal),
                                    lowByte(mIndexTotal),
                                    highByte(mIndexBlock),
                                    lowByte(mIndexBlock),
                                    0x00,
                                    0x00};
    BuildFrame(0x0A, payload, mNormalTimeout);
    SaveSnapshot(WM_MC_INDEX_PROGRESS, 0);
    return true;
}

bool TMacCommThread::BuildDataRead()
{
    const std::uint8_t payload[] = {0x61,
                                    0x40,
                                    0x02,
                                    highByte(mDataTotal),
                                    lowByte(mDataTotal),
                                    highByte(mDataBlock),
                                    lowByte(mDataBlock),
                                    0x00,
                                    0x00};
    BuildFrame(0x0A, payload, mNormalTimeout);
    SaveSnapshot(WM_MC_DATA_PROGRESS, 0);
    return true;
}

void TMacCommThread::ParseIndexInfo()
{
    if (!ReplyIs(0x0A, kShortReplyLength))
        return;
    const DownloadInfo info = parseDownloadInfo(std::span<const std::uint8_t, 16>(mRecvBuf.data(), 16));
    mIndexTotal = info.total;
    mIndexBlock = info.first;
    mRetryCount = 0;
    if (!fetchable(info)) {
        // The machine offers nothing to fetch: there is no percentage to
        // count and no block to ask for.
        SetIdle();
        Post(WM_MC_INDEX_PROGRESS, kLinkMachineRefused, 0);
        return;
    }
    // The first block is asked for in the next pass.
    mRequestType = kRequestIndexBlock;
    mPhase = kPhaseBuild;
}

void TMacCommThread::ParseDataInfo()
{
    mDataTotal = 0;
    mDataBlock = 0;
    if (!ReplyIs(0x0A, kShortReplyLength))
        return;
    const DownloadInfo info = parseDownloadInfo(std::span<const std::uint8_t, 16>(mRecvBuf.data(), 16));
    mDataTotal = info.total;
    mDataBlock = info.first;
    mRetryCount = 0;
    if (!fetchable(info)) {
        SetIdle();
        Post(WM_MC_DATA_PROGRESS, kLinkMachineRefused, 0);
        return;
    }
    mRequestType = kRequestDataBlock;
    mPhase = kPhaseBuild;
    mFirstDataBlock = true;
    mBusySince.reset();
    PostProgress(WM_MC_DATA_PROGRESS, 0, false);
}

std::optional<DownloadBlock> TMacCommThread::TakeBlock(int expectedNumber)
{
    if (mRecvBuf[3] != 0x0A) {
        RefuseReply(false);
        return std::nullopt;
    }
    std::optional<DownloadBlock> block = parseDownloadBlock(
        std::span<const std::uint8_t>(mRecvBuf.data(), static_cast<std::size_t>(mRecvLength)));
    if (!block) {
        RefuseReply(true);
        return std::nullopt;
    }
    // Another block than the one asked for: a failed attempt, so that the
    // block is asked for again and the request ends after the last attempt
    // instead of waiting for ever.
    if (block->number != expectedNumber) {
        RefuseReply(false);
        return std::nullopt;
    }
    return block;
}

void TMacCommThread::StoreIndexBlock()
{
    const std::optional<DownloadBlock> block = TakeBlock(mIndexBlock);
    if (!block)
        return;
    // The first block received opens the file, whatever its number.
    if (!mDownloadFile && !CreateDownloadFile(kIndexFileBase)) {
        FailDownload(WM_MC_INDEX_PROGRESS, kLinkDeviceError);
        return;
    }
    if (!AppendToDownload(block->data)) {
        FailDownload(WM_MC_INDEX_PROGRESS, kLinkDeviceError);
        return;
    }
    mRetryCount = 0;
    if (mIndexBlock >= mIndexTotal) {
        FinishDownload(WM_MC_INDEX_PROGRESS);
        mIndexBlock = 0;
        return;
    }
    PostProgress(WM_MC_INDEX_PROGRESS, mIndexBlock * 100 / mIndexTotal, false);
    ++mIndexBlock;
    mRequestType = kRequestIndexBlock;
    mPhase = kPhaseBuild;
}

void TMacCommThread::StoreDataBlock()
{
    const std::optional<DownloadBlock> block = TakeBlock(mDataBlock);
    if (!block)
        return;
    // The first block received opens the file, whatever its number.
    if (mFirstDataBlock) {
        mFirstDataBlock = false;
        if (!CreateDownloadFile(kDataFileBase)) {
            FailDownload(WM_MC_DATA_PROGRESS, kLinkDeviceError);
            return;
        }
    }
    bool written = true;
    if (mCompressed) {
        if ((block->flags & kBlockCompressed) && !(block->flags & kBlockNotDecoded))
            written = Decompress(block->data);
    } else {
        written = AppendToDownload(block->data);
    }
    if (!written) {
        FailDownload(WM_MC_DATA_PROGRESS, kLinkDeviceError);
        return;
    }
    mRetryCount = 0;
    const bool last = mCompressed ? (block->flags & kBlockLast) != 0 : mDataBlock >= mDataTotal;
    if (last) {
        FinishDownload(WM_MC_DATA_PROGRESS);
        mDataBlock = 0;
        return;
    }
    // In compressed mode a block without compressed data ("busy") is asked
    // for again under the same number, but not for ever: a machine that
    // stays busy longer than the attempts of a request would take has failed.
    const bool busy = mCompressed && !(block->flags & kBlockCompressed);
    if (busy) {
        const Clock::time_point now = Clock::now();
        if (!mBusySince)
            mBusySince = now;
        else if (now - *mBusySince > BusyLimit()) {
            FailDownload(WM_MC_DATA_PROGRESS, kLinkTimeout);
            return;
        }
    } else {
        mBusySince.reset();
    }
    const int percent = mCompressed ? std::min<int>(block->percent, 99) : mDataBlock * 100 / mDataTotal;
    PostProgress(WM_MC_DATA_PROGRESS, percent, true);
    if (!busy)
        ++mDataBlock;
    mRequestType = kRequestDataBlock;
    mPhase = kPhaseBuild;
}

bool TMacCommThread::CreateDownloadFile(const char* base)
{
    AbandonDownload();
    const QString path = userFilePath(downloadFileName(base, QDateTime::currentDateTime()));
    // The path travels in the progress; one that does not fit cannot be told.
    TDownloadProgress probe;
    if (!setDownloadProgressPath(probe, path))
        return false;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    mDownloadFile = std::move(file);
    return true;
}

bool TMacCommThread::AppendToDownload(std::span<const std::uint8_t> bytes)
{
    if (!mDownloadFile)
        return false;
    if (bytes.empty())
        return true;
    const qint64 n = static_cast<qint64>(bytes.size());
    return mDownloadFile->write(reinterpret_cast<const char*>(bytes.data()), n) == n;
}

bool TMacCommThread::Decompress(std::span<const std::uint8_t> data)
{
    mDecoded.clear();
    mDecoder.decompress(data, mDecoded);
    return AppendToDownload(mDecoded);
}

void TMacCommThread::FinishDownload(unsigned progressMsg)
{
    const bool flushed = mDownloadFile && mDownloadFile->flush();
    if (!flushed) {
        FailDownload(progressMsg, kLinkDeviceError);
        return;
    }
    const QString path = mDownloadFile->fileName();
    mDownloadFile->close();
    mDownloadFile.reset();
    mRetryCount = 0;
    SetIdle();
    mProgress.mPercent = 100;
    // The path fitted when the file was made.
    (void)setDownloadProgressPath(mProgress, path);
    Post(progressMsg, kLinkOk, 0, downloadProgressPayload(mProgress));
}

void TMacCommThread::FailDownload(unsigned progressMsg, int code)
{
    AbandonDownload();
    mRetryCount = 0;
    SetIdle();
    Post(progressMsg, code, 0);
}

void TMacCommThread::PostProgress(unsigned progressMsg, int percent, bool withPath)
{
    mProgress.mPercent = percent;
    const QString path = withPath && mDownloadFile ? mDownloadFile->fileName() : QString();
    // The path fitted when the file was made.
    (void)setDownloadProgressPath(mProgress, path);
    Post(progressMsg, kLinkOk, 0, downloadProgressPayload(mProgress));
}

void TMacCommThread::AbandonDownload()
{
    if (!mDownloadFile)
        return;
    mDownloadFile->close();
    // A partial file is of no use to anyone.
    (void)mDownloadFile->remove();
    mDownloadFile.reset();
    mFirstDataBlock = false;
}

void TMacCommThread::DropUnfinishedDownload()
{
    switch (mRequestType) {
    case kRequestIndexInfo:
    case kRequestDataInfo:
    case kRequestIndexBlock:
    case kRequestDataBlock: return;
    default: AbandonDownload(); return;
    }
}

} // namespace mac_comm
