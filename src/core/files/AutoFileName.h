// Names of the files a pile recorded live is saved under without asking: the
// data folder under the documents folder, and the pile's start time.
#pragma once

#include <QDateTime>
#include <QString>

namespace talvero {

// A date-time held as days since 30 December 1899 (local time, the fraction
// the time of day) as "yyyymmddhhnnss": the time to the millisecond, its
// seconds shown.
QString dateTimeDigits(double days);
// A local date and time as such a count of days.
double dateTimeDays(const QDateTime& local);

// The data folder (created level by level when missing) + "/" + the start
// time's digits + the extension (with its dot, ".pilx" or ".pild").
QString automaticPileFileName(double startDateTime, const QString& extension);

// The name a record bound from two files is saved under unless the user
// chooses another: beside the first file, "_bound" (then "_bound2" and on)
// added to its base name, never the name of a file that exists.
QString boundPileFileName(const QString& firstFile);

// The .pilx name itself when neither it nor its .pild names a file, else the
// first of "_2", "_3" and on added to its base name that is free.
QString freePileFileName(const QString& pilxName);

// Whether a pile's file name gives way to the automatic one: only with kind
// 1 (the end of a pile, a save without a name), and only a name that names
// no file: empty, "0", or the temporary live log's name.
bool takesAutomaticName(int kind, const QString& name, const QString& logName);

} // namespace talvero
