// The conversion of a downloaded stored-data file into a pile record: the
// header (piler name and number, date), one sample per 128-byte stored
// record, the location trailer; the file name proposed for it and the .pilx
// file it is saved as.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class TPIn_Data;
class TPIn_Histogram;
struct TNVOXSetup;

namespace talvero {

inline constexpr std::size_t kStoredHeaderSize = 20;
inline constexpr std::size_t kStoredTrailerSize = 30;

// Results of a conversion, as the download dialog shows them.
inline constexpr int kStoredSaved = 0;
inline constexpr int kStoredSaveCancelled = 1;
inline constexpr int kStoredFailed = 2; // the save failed, or the file could not be read
inline constexpr int kStoredNoData = -1;
inline constexpr int kStoredSizeError = -2;

struct StoredDataRead {
    int result = kStoredFailed; // 0 read, kStoredNoData, kStoredSizeError or kStoredFailed
    std::unique_ptr<TPIn_Data> record;
    QString proposedName; // "20yymmddhhnnss_<name>_<number>.pilx"
};

// Reads a downloaded file: 50 bytes or fewer give kStoredNoData, a size
// that is not 50 plus a multiple of 128 kStoredSizeError, a file that cannot
// be opened or read kStoredFailed; otherwise result 0 with the record.
StoredDataRead readStoredData(const QString& path);

// The proposed file name of the header's date bytes (year in the century,
// month, day, hour, minute, second) and the piler's name and number; an
// empty name or number is "[Unknown]". Characters that cannot stand in a
// file name (separators, "..", control characters and the like) become "_".
QString storedDataFileName(std::span<const std::uint8_t, 6> date, const QString& pilerName,
                           const QString& pilerNumber);

// A header text: it ends at its first blank or NUL.
QString storedHeaderText(std::span<const std::uint8_t> bytes);

// Appends the sample of one stored record, with the live statistics applied
// as for a live sample.
void appendStoredRecord(std::span<const std::uint8_t, 128> record, TPIn_Data& data);

// Sets the record's position from the trailer unless both are 0; no record,
// no effect.
void applyStoredTrailer(std::span<const std::uint8_t, kStoredTrailerSize> trailer, TPIn_Data* data);

// The .pilx text of a converted record: as the main writer's, except that
// the item list always ends with the two spare columns.
[[nodiscard]] bool writeStoredPilx(const QString& fileName, const TPIn_Data& record,
                                   const TNVOXSetup& settings, TPIn_Histogram* boreholeLog,
                                   QString* error = nullptr);

} // namespace talvero
