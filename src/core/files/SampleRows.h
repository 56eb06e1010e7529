// The sample row of the current file layout: 91 comma-separated columns, its
// header line and the parsers that turn a row back into a sample.
#pragma once

#include "core/data/PInData.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <string_view>

namespace talvero {

constexpr int kSampleRowColumns = 91;

// The header line of 91 column names; the last two name the acquisition
// time and a spare when the record's rows carry times, else two spares.
QString sampleRowHeader(bool timeColumn);

} // namespace talvero

// Fills sample from a current-layout row (data mode 10 keeps depths in cm,
// 11 and above in mm). False when a token is not a number: the reader then
// reports a damaged file; the sample may be partly filled.
[[nodiscard]] bool ParseGraphLine(TPIn_Data& record, TPIn_Unit& sample, QStringView row, int mode);
// The same from the row's UTF-8 bytes, as the file readers take it: the
// sample is the one the decoded row gives.
[[nodiscard]] bool ParseGraphLine(TPIn_Data& record, TPIn_Unit& sample, std::string_view row, int mode);
// The same into a new sample for the caller to append; null on a bad row.
std::unique_ptr<TPIn_Unit> ParseGraphLine(TPIn_Data& record, QStringView row, int mode);

// For binding a file's rows to the record: times and depths continue from the
// record's resume offsets and the water total is left to ApplyLoadedUnit.
// mode is the file's data mode: 10 keeps depths in cm, 11 in mm.
[[nodiscard]] bool ParseBindGraphLine(TPIn_Data& record, TPIn_Unit& sample, QStringView row, int mode = 11);
[[nodiscard]] bool ParseBindGraphLine(TPIn_Data& record, TPIn_Unit& sample, std::string_view row, int mode);
std::unique_ptr<TPIn_Unit> ParseBindGraphLine(TPIn_Data& record, QStringView row, int mode = 11);
