// Names of the files a pile recorded live is saved under without asking: the
// data folder under the documents folder, and the pile's start time.
#pragma once

#include <QString>

namespace talvero {

// A date-time held as days since 30 December 1899 (local time, the fraction
// the time of day) as "yyyymmddhhnnss": the time to the millisecond, its
// seconds shown.
QString dateTimeDigits(double days);

// The data folder (created level by level when missing) + "/" + the start
// time's digits + the extension (with its dot, ".pilx" or ".pild").
QString automaticPileFileName(double startDateTime, const QString& extension);

} // namespace talvero
