// The rows of a pile as the program shows them and as a press-in file or a
// temporary log holds them, to check that every row shown is held by one of
// them.
#pragma once

#include "core/data/PInData.h"
#include "core/files/TemporaryLog.h"
#include "support/PileFiles.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace pile_rows {

// Time and depth of each sample, in order.
using Row = std::pair<std::int32_t, std::int32_t>;
using Rows = std::vector<Row>;

inline Rows rowsOf(const TPIn_Data& record)
{
    Rows rows;
    rows.reserve(record.mUnits.size());
    for (const auto& unit : record.mUnits)
        rows.emplace_back(unit->mTime, unit->mDepth);
    return rows;
}

// The rows of a press-in data file; none when it does not exist or read.
inline std::optional<Rows> fileRows(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    const auto record = readPressInFile(path);
    if (!record)
        return std::nullopt;
    return rowsOf(*record);
}

// The whole rows of a temporary log; none when it cannot be read.
inline std::optional<Rows> logRows(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    TPIn_Data record;
    if (!talvero::readTemporaryLog(path, record).error.isEmpty())
        return std::nullopt;
    return rowsOf(record);
}

// Every row shown is in held, in its place, from the first.
inline bool holdsAll(const std::optional<Rows>& held, const Rows& shown)
{
    return held && held->size() >= shown.size() && std::equal(shown.begin(), shown.end(), held->begin());
}

// Where the rows shown are held: "file", "log" or "" for nowhere.
inline const char* whereHeld(const Rows& shown, const QString& file, const QStringList& logs)
{
    if (holdsAll(fileRows(file), shown))
        return "file";
    for (const QString& log : logs) {
        if (holdsAll(logRows(log), shown))
            return "log";
    }
    return "";
}

} // namespace pile_rows
