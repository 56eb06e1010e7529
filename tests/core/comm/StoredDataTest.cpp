// The stored-data download's pieces without a thread: the block decoder
// (against the simulated machine's compressor too), the fields of the
// replies, the temporary files' names, the progress as messages carry it and
// the index file the index download leaves.
#include "StoredCompressor.h"
#include "core/comm/StoredDataDecoder.h"
#include "core/comm/StoredDataFrames.h"
#include "core/comm/StoredDataIndex.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace talvero;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes decode(StoredDataDecoder& decoder, const Bytes& tokens)
{
    Bytes out;
    decoder.decompress(tokens, out);
    return out;
}

} // namespace

TEST(StoredDataDecoder, LiteralsAndCopiesFromTheWindow)
{
    struct Case {
        const char* name;
        Bytes tokens;
        Bytes output;
    };
    const Case cases[] = {
        // A copy that runs past the window's end repeats what it just wrote.
        {"literal, then a copy from the newest byte", {0x00, 0x41, 0xFF, 0xE2}, {0x41, 0x41, 0x41, 0x41}},
        {"a fresh window holds zeros", {0x80, 0x00}, {0x00}},
        {"an odd last byte is ignored", {0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x7F}, {0x01, 0x02, 0x03}},
        {"the longest copy", {0x80, 0x1F}, Bytes(32, 0x00)},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        StoredDataDecoder decoder;
        EXPECT_EQ(decode(decoder, c.tokens), c.output) << c.name;
    }
}

TEST(StoredDataDecoder, TheWindowCarriesOverFromBlockToBlock)
{
    StoredDataDecoder decoder;
    ASSERT_EQ(decode(decoder, {0x00, 'a', 0x00, 'b', 0x00, 'c'}), (Bytes{'a', 'b', 'c'}));
    // Position 1021 is the oldest of the three bytes of the block before.
    EXPECT_EQ(decode(decoder, {0xFF, 0xA2}), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(decoder.region()[StoredDataDecoder::kWindowSize - 1], 'c');
}

TEST(StoredDataDecoder, ReadsWhatTheMachineCompresses)
{
    // Stored records repeat a lot; noise mixed in needs literals.
    std::mt19937 random(7);
    auto file = [&random](std::size_t size, int noise) {
        Bytes b(size);
        for (std::size_t i = 0; i < size; ++i)
            b[i] = static_cast<std::uint8_t>(
                i % 128 < 20 ? i / 128 : (static_cast<int>(random() % 100) < noise ? random() : i % 7));
        return b;
    };
    StoredCompressor machine;
    StoredDataDecoder program;
    // Several files on one connection, each in blocks of several sizes.
    for (const auto& [size, noise, blockBytes] : {std::tuple{5000, 5, 1010}, std::tuple{3000, 60, 64},
                                                  std::tuple{20000, 0, 10226}, std::tuple{1, 0, 2}}) {
        const Bytes original = file(static_cast<std::size_t>(size), noise);
        Bytes decoded;
        std::size_t offset = 0;
        int blocks = 0;
        while (offset < original.size()) {
            const Bytes tokens = machine.compress(original, offset, static_cast<std::size_t>(blockBytes));
            ASSERT_LE(tokens.size(), static_cast<std::size_t>(std::max(blockBytes, 2)));
            program.decompress(tokens, decoded);
            ++blocks;
        }
        EXPECT_EQ(decoded, original) << size << " bytes in " << blocks << " blocks";
    }
}

TEST(StoredDataFrames, BlockSizesAndReplyFields)
{
    EXPECT_EQ(downloadBlockSize(0), 1010);
    EXPECT_EQ(downloadBlockSize(1), 3058);
    EXPECT_EQ(downloadBlockSize(2), 10226);
    EXPECT_EQ(downloadBlockSize(-1), 10226);
    EXPECT_EQ(downloadBlockSize(7), 10226);

    const std::uint8_t info[16] = {0xFD, 0, 16, 0x0A, 0x31, 0x40, 0x02, 0x01, 0x02, 0x00, 0x03, 0x03, 0xF2};
    const DownloadInfo parsed = parseDownloadInfo(std::span<const std::uint8_t, 16>(info));
    EXPECT_EQ(parsed.total, 258);
    EXPECT_EQ(parsed.first, 3);

    Bytes block = {0xFD, 0,   19,  0x0A, 0x61, 0x40, 0x02, 0x06, 57,  0x01,
                   0x02, 'x', 'y', 'z',  'w',  'v',  0,    0x0D, 0x0A};
    const std::optional<DownloadBlock> b = parseDownloadBlock(block);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->flags, 0x06);
    EXPECT_EQ(b->percent, 57);
    EXPECT_EQ(b->number, 258);
    EXPECT_EQ(Bytes(b->data.begin(), b->data.end()), (Bytes{'x', 'y', 'z', 'w', 'v'}));
    // Shorter than the shortest frame: no data length to take.
    for (std::size_t n : {0u, 3u, 11u, 13u, 15u})
        EXPECT_FALSE(parseDownloadBlock(std::span(block).first(n)).has_value()) << n;
}

TEST(StoredDataFrames, TemporaryNamesAndProgress)
{
    const QDateTime t(QDate(2021, 3, 24), QTime(14, 15, 10));
    EXPECT_EQ(downloadFileName(kIndexFileBase, t), QStringLiteral("PInDataIndex.pdi.20210324141510"));
    EXPECT_EQ(downloadFileName(kDataFileBase, t), QStringLiteral("PInData.pd.20210324141510"));

    mac_comm::TDownloadProgress p;
    p.mPercent = 100;
    ASSERT_TRUE(setDownloadProgressPath(p, QStringLiteral("/tmp/Gründe/PInData.pd.20210324141510")));
    const std::optional<mac_comm::TDownloadProgress> back = downloadProgressOf(downloadProgressPayload(p));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->mPercent, 100);
    EXPECT_EQ(downloadProgressPath(*back), QStringLiteral("/tmp/Gründe/PInData.pd.20210324141510"));

    // A path that does not fit leaves the path empty.
    EXPECT_FALSE(setDownloadProgressPath(p, QString(1024, QLatin1Char('a'))));
    EXPECT_TRUE(downloadProgressPath(p).isEmpty());
    // A payload of another size, or a path without its end, is no progress.
    EXPECT_FALSE(downloadProgressOf(QByteArray(10, 'x')).has_value());
    QByteArray unended = downloadProgressPayload(p);
    unended.replace(4, 1024, QByteArray(1024, 'a'));
    EXPECT_FALSE(downloadProgressOf(unended).has_value());
}

TEST(StoredDataIndex, SevenByteRecordsUpToTheLastWholeOne)
{
    using Entry = std::array<int, 6>; // number, year, month, day, hour, minute
    const Bytes first = {0x01, 0x2C, 0x15, 0x03, 0x18, 0x0E, 0x05};
    // A high byte with its top bit set, the low byte small: a swapped or
    // sign-extended number shows.
    const Bytes second = {0xFF, 0x01, 0x00, 0x0C, 0x1F, 0x17, 0x3B};
    const Entry firstEntry = {300, 2021, 3, 24, 14, 5};
    const Entry secondEntry = {65281, 2000, 12, 31, 23, 59};
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<Entry> entries;
    };
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"one byte short of a record", Bytes(first.begin(), first.end() - 1), {}},
        {"one record", first, {firstEntry}},
        {"two records, the file ending with the second", join(first, second), {firstEntry, secondEntry}},
        {"a byte past the last whole record", join(join(first, second), {0x07}), {firstEntry, secondEntry}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("PInDataIndex.pdi.1"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(c.bytes.data()), qint64(c.bytes.size())),
                  qint64(c.bytes.size()));
        f.close();
        const auto read = readStoredIndex(path);
        ASSERT_TRUE(read.has_value()) << c.name;
        std::vector<Entry> entries;
        for (const qev_struct::_pin_data_index& e : *read)
            entries.push_back({e.mNumber, e.mYear, e.mMonth, e.mDay, e.mHour, e.mMinute});
        EXPECT_EQ(entries, c.entries) << c.name;
    }
    EXPECT_FALSE(readStoredIndex(dir.filePath(QStringLiteral("missing"))).has_value());
    EXPECT_EQ(storedIndexLine({300, 2021, 3, 24, 14, 5}), QStringLiteral("0300 - 2021/03/24 14:05"));
}
