/*
 * Decodes the 7-byte records of an index download file into entries, and formats one entry as a
 * list line.
 */
#include "core/comm/StoredDataIndex.h"

#include <QFile>

namespace talvero {

std::optional<std::vector<qev_struct::_pin_data_index>> readStoredIndex(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    std::vector<qev_struct::_pin_data_index> entries;
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    for (qsizetype at = 0; at + kStoredIndexRecordSize <= bytes.size(); at += kStoredIndexRecordSize) {
        const std::uint8_t* r = b + at;
        // Bytes 0 and 1 give the number high byte first, byte 2 the year past 2000 (21 gives
        // 2021), and bytes 3 to 6 the month, day, hour and minute.
        entries.push_back({(r[0] << 8) | r[1], r[2] + 2000, r[3], r[4], r[5], r[6]});
    }
    return entries;
}

QString storedIndexLine(const qev_struct::_pin_data_index& e)
{
    return QString::asprintf("%04d - %04d/%02d/%02d %02d:%02d", e.mNumber, e.mYear, e.mMonth, e.mDay, e.mHour,
                             e.mMinute);
}

} // namespace talvero
