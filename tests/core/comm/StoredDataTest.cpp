// The stored-data download's pieces without a thread: the block decoder
// (against the simulated machine's compressor too), the fields of the
// replies, the temporary files' names and the progress as messages carry it.
#include "StoredCompressor.h"
#include "core/comm/StoredDataDecoder.h"
#include "core/comm/StoredDataFrames.h"

#include <QDateTime>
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
