// Reader of a second press-in file that is bound onto the current record: its
// rows continue the record from the record's resume point. The rows are read
// aside and appended only once the whole file was read and the user agreed,
// so a refused, cancelled or damaged file leaves the record as it was.
#pragma once

#include "core/data/PInUnit.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TPIn_Data;

namespace talvero {

// What a file of the given format is bound as.
enum class BindLayout {
    Current, // data mode 11 (and above), format version 0: depths in mm
    Mode10,  // data mode 10, format version 0: the same rows, depths in cm
    Refused, // any older layout: its rows have other columns
};
BindLayout bindLayoutOf(int dataMode, int formatVersion);

// The machine names shown by the binding question.
struct BindNames {
    QString currentName;
    QString currentNumber;
    QString selectedName;
    QString selectedNumber;
};

struct BindHooks {
    // Polled before each line; true ends the read with false.
    std::function<bool()> cancelled;
    // Called every 1000 lines so that the user interface stays alive.
    std::function<void()> yield;
    // The binding question: true to bind all the same. Asked when the
    // record has no machine name, or the names or numbers differ, and once
    // more after the read when the file did not name its machine exactly once.
    std::function<bool(const BindNames&)> confirm;
    // Told when a file of the current layout ends before its last section
    // (a file cut short), unless the read was cancelled or declined: only
    // its whole rows are bound, if it reached its rows at all.
    std::function<void()> cutShort;
};

// Rows read for binding, not yet part of the record.
struct BoundRows {
    std::vector<std::unique_ptr<TPIn_Unit>> samples;
    // A row without an acquisition time: the record's rows then carry none.
    bool untimedRow = false;
};

} // namespace talvero

// Reads the rows of fileToRead (from DetectPressInFormat) as they continue
// the record; the record is not changed. False when the file cannot be read,
// a row is damaged, the read was cancelled, the file has no row section or
// ends badly, or the user declined the binding question. A current file cut
// short gives its whole rows and is told through hooks.cutShort.
[[nodiscard]] bool mfReadBindSections(const QString& fileToRead, talvero::BindLayout layout,
                                      const TPIn_Data& record, const talvero::BindHooks& hooks,
                                      talvero::BoundRows& rows);

namespace talvero {

// Appends the rows to the record in order, each with the statistics of a
// loaded sample.
void appendBoundRows(TPIn_Data& record, BoundRows& rows);

} // namespace talvero
