// Stored data as a machine, or anything that poses as one, may send them:
// the first byte picks the piece. 0: a downloaded stored-data file, converted
// and written as a press-in file; 1: an index file; 2: compressed block data,
// decoded; 3: a block reply and a progress payload.
#include "FuzzProcess.h"

#include "core/comm/StoredDataConversion.h"
#include "core/comm/StoredDataDecoder.h"
#include "core/comm/StoredDataFrames.h"
#include "core/comm/StoredDataIndex.h"
#include "core/data/PInData.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <cstddef>
#include <cstdint>

using namespace talvero;

namespace {

// Built once with SetDefault(0); every call returns the same object.
const TNVOXSetup& defaults()
{
    static const TNVOXSetup settings = [] {
        TNVOXSetup s;
        s.SetDefault(0);
        return s;
    }();
    return settings;
}

// The expected result follows from the size alone: 50 bytes before records of 128 bytes each. With
// 306 bytes there are 256 bytes of records, so 2 samples. With 50 bytes there are none, so no
// data. With 100 bytes there are 50, which gives a size error.
void storedFile(const std::uint8_t* data, std::size_t size)
{
    FuzzProcess& process = FuzzProcess::get();
    const QString path = process.path("PInData.pd.20210324141510");
    if (!FuzzProcess::writeFile(path, data, size))
        return;
    const StoredDataRead read = readStoredData(path);
    // Signed arithmetic, so a file shorter than 50 bytes gives a negative count instead of
    // wrapping around.
    const long long records = static_cast<long long>(size) - 50;
    if (records <= 0) {
        FuzzProcess::require(read.result == kStoredNoData, "no records, no data");
        return;
    }
    if (records % 128 != 0) {
        FuzzProcess::require(read.result == kStoredSizeError, "part of a record, a size error");
        return;
    }
    FuzzProcess::require(read.result == 0 && read.record, "whole records read");
    FuzzProcess::require(read.record->GetCount() == records / 128, "one sample per record");
    // The proposed name must contain no separator of either kind.
    FuzzProcess::require(!read.proposedName.contains(QLatin1Char('/'))
                             && !read.proposedName.contains(QLatin1Char('\\')),
                         "the proposed name stays in its folder");
    TPIn_Histogram soil;
    FuzzProcess::require(writeStoredPilx(process.path("converted.pilx"), *read.record, defaults(), &soil),
                         "the record is written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte only picks the piece; data and size are then moved past it, so each piece
    // sees the rest.
    const std::uint8_t kind = data[0] % 4;
    ++data;
    --size;
    switch (kind) {
    case 0: storedFile(data, size); break;
    case 1: {
        const QString path = FuzzProcess::get().path("PInDataIndex.pdi.20210324141510");
        if (!FuzzProcess::writeFile(path, data, size))
            break;
        const auto entries = readStoredIndex(path);
        // The division rounds down, so bytes after the last whole record add no entry. Even an
        // empty file must give a list, here an empty one.
        FuzzProcess::require(entries && entries->size() == size / kStoredIndexRecordSize,
                             "one entry per 7 bytes");
        for (const auto& e : *entries)
            (void)storedIndexLine(e);
        break;
    }
    case 2: {
        StoredDataDecoder decoder;
        std::vector<std::uint8_t> out;
        decoder.decompress(std::span(data, size), out);
        // Every two input bytes count as one token, and each token gives 1 to 32 bytes. With 10
        // bytes there are 5 tokens, so 5 to 160 output bytes. An odd last byte counts for nothing.
        FuzzProcess::require(out.size() >= size / 2 && out.size() <= size / 2 * 32, "1 to 32 bytes a token");
        break;
    }
    case 3: {
        const std::span<const std::uint8_t> bytes(data, size);
        // The fields take 14 bytes, so a 20-byte reply must carry 6 data bytes. Every reply of 16
        // bytes or more must parse.
        if (const std::optional<DownloadBlock> block = parseDownloadBlock(bytes))
            FuzzProcess::require(block->data.size() + 14 == size,
                                 "the data lie between the fields and the end");
        else
            FuzzProcess::require(size < 16, "every frame-long reply has its fields");
        // The same bytes are read again as a progress payload, and its path is built only from a
        // payload that was accepted.
        if (const auto progress = downloadProgressOf(
                QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
            (void)downloadProgressPath(*progress);
        break;
    }
    default: break;
    }
    return 0;
}
