// The download of the press-in data stored on the machine: block sizes, the
// fields of the information and block replies, the temporary files' names,
// and the progress that the communication thread reports.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace mac_comm {

// How far a download has come: percent, and with 100 the complete file's
// path (NUL-terminated, UTF-8). Travels in the progress messages as a copy.
struct TDownloadProgress {
    std::int32_t mPercent = 0;
    char mPath[1024] = {};
};

} // namespace mac_comm

namespace talvero {

// The names of the temporary files, before the time stamp.
inline constexpr char kIndexFileBase[] = "PInDataIndex.pdi";
inline constexpr char kDataFileBase[] = "PInData.pd";

// The block size asked for with a block-size choice: 0 gives 1010, 1 gives
// 3058, 2 or any other 10226 (the largest block that, with its 14 bytes of
// framing, fills a receive buffer).
int downloadBlockSize(int choice);

// The block flags of a data block in compressed mode.
inline constexpr std::uint8_t kBlockCompressed = 0x02; // compressed data; the block number advances
inline constexpr std::uint8_t kBlockLast = 0x04;       // the download's last block
inline constexpr std::uint8_t kBlockNotDecoded = 0x08; // the data are not decompressed

// An information reply: the block total and the first block number.
struct DownloadInfo {
    int total = 0;
    int first = 0;
};
DownloadInfo parseDownloadInfo(std::span<const std::uint8_t, 16> reply);

// A block reply: flags, percent (compressed mode), block number and the
// block's data, which point into the reply. Empty for a reply shorter than
// the shortest frame, whose data length would be negative.
struct DownloadBlock {
    std::uint8_t flags = 0;
    std::uint8_t percent = 0;
    int number = 0;
    std::span<const std::uint8_t> data;
};
std::optional<DownloadBlock> parseDownloadBlock(std::span<const std::uint8_t> reply);

// The temporary file's name: the base, a dot and the time as yyyymmddhhnnss.
QString downloadFileName(const char* base, const QDateTime& time);

// The progress as its message carries it, and back; a payload of another
// size, or a path without its end, gives nothing.
QByteArray downloadProgressPayload(const mac_comm::TDownloadProgress& progress);
std::optional<mac_comm::TDownloadProgress> downloadProgressOf(const QByteArray& payload);
// The path of the progress, or empty.
QString downloadProgressPath(const mac_comm::TDownloadProgress& progress);
// Sets the path; false, with the path left empty, when it does not fit.
[[nodiscard]] bool setDownloadProgressPath(mac_comm::TDownloadProgress& progress, const QString& path);

} // namespace talvero
