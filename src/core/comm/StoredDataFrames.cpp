/*
 * Parses download replies and packs the download progress that is passed around as raw bytes.
 * Multi-byte numbers in replies are big-endian. The progress record travels as a byte copy of its
 * struct and is checked for size and a terminated path when it is unpacked.
 */
#include "core/comm/StoredDataFrames.h"

#include "core/comm/FrameProtocol.h"

#include <QFile>
#include <cstring>

namespace talvero {

namespace {

int word(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Example: bytes 0x01, 0x02 give 258.
    return (bytes[at] << 8) | bytes[at + 1];
}

} // namespace

int downloadBlockSize(int choice)
{
    switch (choice) {
    case 0: return 1010;
    case 1: return 3058;
    // Any choice but 0 or 1 gets the largest block.
    default: return 10226;
    }
}

DownloadInfo parseDownloadInfo(std::span<const std::uint8_t, 16> reply)
{
    return {word(reply, 7), word(reply, 9)};
}

std::optional<DownloadBlock> parseDownloadBlock(std::span<const std::uint8_t> reply)
{
    if (reply.size() < std::size_t(kMinReplyLength))
        return std::nullopt;
    DownloadBlock block;
    block.flags = reply[7];
    block.percent = reply[8];
    block.number = word(reply, 9);
    // Bytes 11 to L-4: what lies between the block number and the checksum.
    block.data = reply.subspan(11, reply.size() - 14);
    return block;
}

QString downloadFileName(const char* base, const QDateTime& time)
{
    return QString::fromLatin1(base) + time.toString(QStringLiteral(".yyyyMMddhhmmss"));
}

QByteArray downloadProgressPayload(const mac_comm::TDownloadProgress& progress)
{
    return QByteArray(reinterpret_cast<const char*>(&progress), sizeof progress);
}

std::optional<mac_comm::TDownloadProgress> downloadProgressOf(const QByteArray& payload)
{
    mac_comm::TDownloadProgress progress;
    if (payload.size() != qsizetype(sizeof progress))
        return std::nullopt;
    std::memcpy(&progress, payload.constData(), sizeof progress);
    // Refusing a path with no NUL means a path read from the record always ends inside its array.
    if (std::memchr(progress.mPath, 0, sizeof progress.mPath) == nullptr)
        return std::nullopt;
    return progress;
}

QString downloadProgressPath(const mac_comm::TDownloadProgress& progress)
{
    return QFile::decodeName(QByteArray(progress.mPath, qsizetype(strnlen(progress.mPath, sizeof progress.mPath))));
}

bool setDownloadProgressPath(mac_comm::TDownloadProgress& progress, const QString& path)
{
    // Zeroed first, so the path ends in NUL and is left empty when it is too long.
    std::memset(progress.mPath, 0, sizeof progress.mPath);
    const QByteArray encoded = QFile::encodeName(path);
    // At least one byte must remain for the terminating NUL.
    if (encoded.size() >= qsizetype(sizeof progress.mPath))
        return false;
    std::memcpy(progress.mPath, encoded.constData(), std::size_t(encoded.size()));
    return true;
}

} // namespace talvero
