#include "core/comm/StoredDataConversion.h"

#include "core/data/LiveFrame.h"
#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/files/PilxWriter.h"
#include "core/files/SampleRows.h"
#include "core/platform/CodePage.h"
#include "core/platform/TextFile.h"

#include <QFile>

namespace talvero {

namespace {

constexpr std::size_t kRecordSize = 128;
// A stored record is the payload of a live frame, which begins at frame byte
// 7; the trailer's position stands where a location frame has it, 7 bytes on.
constexpr std::size_t kFramePayloadOffset = 7;
constexpr std::size_t kNameSize = 10;
constexpr std::size_t kNumberSize = 4;
constexpr std::size_t kDateOffset = 14;

QString unknownIfEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("[Unknown]") : text;
}

// A piece of a file name that the machine supplies: nothing in it may lead
// out of the folder or be refused by a file system.
QString fileNamePart(QString text)
{
    text.replace(QStringLiteral(".."), QStringLiteral("_"));
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return text;
}

bool readExactly(QFile& file, std::uint8_t* to, std::size_t n)
{
    return file.read(reinterpret_cast<char*>(to), static_cast<qint64>(n)) == static_cast<qint64>(n);
}

} // namespace

QString storedHeaderText(std::span<const std::uint8_t> bytes)
{
    QByteArray text;
    for (std::uint8_t b : bytes) {
        if (b == ' ' || b == 0)
            break;
        text.append(static_cast<char>(b));
    }
    // The machine's texts are in the legacy code page; plain ASCII reads the same.
    if (std::optional<QString> decoded = decodeCp932(text))
        return *decoded;
    return QString::fromLatin1(text);
}

QString storedDataFileName(std::span<const std::uint8_t, 6> date, const QString& pilerName,
                           const QString& pilerNumber)
{
    const QString stamp =
        QString::asprintf("20%02d%02d%02d%02d%02d%02d", date[0], date[1], date[2], date[3], date[4], date[5]);
    return stamp + QLatin1Char('_') + fileNamePart(unknownIfEmpty(pilerName)) + QLatin1Char('_')
           + fileNamePart(unknownIfEmpty(pilerNumber)) + QStringLiteral(".pilx");
}

void appendStoredRecord(std::span<const std::uint8_t, 128> record, TPIn_Data& data)
{
    std::array<unsigned char, kLiveFrameLength> frame{};
    std::copy(record.begin(), record.end(), frame.begin() + kFramePayloadOffset);
    data.AddUnit(liveFrameTime(frame.data()) + data.mResumeTime,
                 liveFrameDepth(frame.data()) + data.mResumeDepth);
    storeLiveFrame(frame.data(), *data.GetLastUnit());
    data.ApplyLiveUnit(true);
}

void applyStoredTrailer(std::span<const std::uint8_t, kStoredTrailerSize> trailer, TPIn_Data* data)
{
    if (!data)
        return;
    std::array<unsigned char, kLocationFrameLength> frame{};
    std::copy(trailer.begin(), trailer.end(), frame.begin() + kFramePayloadOffset);
    // Both coordinates 0: no position, and the record keeps its own.
    if (const std::optional<GeoPosition> p = decodeLocationFrame(frame.data())) {
        data->mLatitude = p->latitude;
        data->mLongitude = p->longitude;
    }
}

StoredDataRead readStoredData(const QString& path)
{
    StoredDataRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.result = kStoredFailed;
        return read;
    }
    const qint64 records = file.size() - static_cast<qint64>(kStoredHeaderSize + kStoredTrailerSize);
    if (records <= 0) {
        read.result = kStoredNoData;
        return read;
    }
    if (records % static_cast<qint64>(kRecordSize) != 0) {
        read.result = kStoredSizeError;
        return read;
    }
    std::array<std::uint8_t, kStoredHeaderSize> header{};
    if (!readExactly(file, header.data(), header.size()))
        return read;
    auto data = std::make_unique<TPIn_Data>();
    data->mPilerName = storedHeaderText(std::span(header).first(kNameSize));
    data->mPilerNumber = storedHeaderText(std::span(header).subspan(kNameSize, kNumberSize));
    read.proposedName =
        storedDataFileName(std::span(header).subspan<kDateOffset, 6>(), data->mPilerName, data->mPilerNumber);
    // One record at a time, straight into its sample.
    std::array<std::uint8_t, kRecordSize> record{};
    for (qint64 n = records / static_cast<qint64>(kRecordSize); n > 0; --n) {
        if (!readExactly(file, record.data(), record.size()))
            return read;
        appendStoredRecord(record, *data);
    }
    std::array<std::uint8_t, kStoredTrailerSize> trailer{};
    if (!readExactly(file, trailer.data(), trailer.size()))
        return read;
    applyStoredTrailer(trailer, data.get());
    read.result = 0;
    read.record = std::move(data);
    return read;
}

bool writeStoredPilx(const QString& fileName, const TPIn_Data& record, const TNVOXSetup& settings,
                     TPIn_Histogram* boreholeLog, QString* error)
{
    TextWriter out;
    writePressInHead(out, settings, record);
    // The two spare columns close the list whatever the record says of
    // acquisition times: a stored record has none.
    writeItemList(out, sampleRowHeader(false));
    out.writeLine("[GRAPH_START]");
    for (int i = 0; i < record.GetCount(); ++i)
        out.writeLine(record.GetCsvLine(i));
    out.writeLine("[GRAPH_END]");
    writeColumnar(out, boreholeLog);
    return out.save(fileName, error);
}

} // namespace talvero
