#include "core/files/AutoFileName.h"

#include "core/platform/Folders.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <cmath>
#include <cstdint>

namespace talvero {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// 1 January 100 to 31 December 9999, the dates such a value may hold; a
// value outside them (a damaged file) is taken as the zero date.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;

} // namespace

QString dateTimeDigits(double days)
{
    if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay + 1.0)
        days = 0.0;
    // The day is the whole part; the time of day is the fraction, also for
    // dates before 1899, where it counts forward from midnight all the same.
    double whole = std::trunc(days);
    std::int64_t ms = std::llround(std::abs(days - whole) * kMsPerDay);
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        whole += days < 0 ? -1.0 : 1.0;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms / 1000 * 1000));
    // Date and time apart: a local time that a clock change skips is still a name.
    return date.toString(QStringLiteral("yyyyMMdd")) + time.toString(QStringLiteral("HHmmss"));
}

double dateTimeDays(const QDateTime& local)
{
    const double whole = static_cast<double>(QDate(1899, 12, 30).daysTo(local.date()));
    return whole + static_cast<double>(local.time().msecsSinceStartOfDay()) / kMsPerDay;
}

QString automaticPileFileName(double startDateTime, const QString& extension)
{
    const QString folder = dataFolder();
    // A folder that cannot be made shows when the file is written, with the
    // writer's reason.
    static_cast<void>(ensureFolder(folder));
    return pathBeside(folder, dateTimeDigits(startDateTime) + extension);
}

namespace {

// The first of the stem and the stem with 2, 3 and on after the separator
// whose .pilx and .pild both name no file, as a .pilx name.
QString firstFreePileName(const QString& stem, const QString& separator)
{
    for (int n = 1;; ++n) {
        const QString base = n == 1 ? stem : stem + separator + QString::number(n);
        if (!QFileInfo::exists(base + QStringLiteral(".pilx"))
            && !QFileInfo::exists(base + QStringLiteral(".pild")))
            return base + QStringLiteral(".pilx");
    }
}

QString stemOf(const QString& file)
{
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName());
}

} // namespace

QString boundPileFileName(const QString& firstFile)
{
    return firstFreePileName(stemOf(firstFile) + QStringLiteral("_bound"), QString());
}

QString freePileFileName(const QString& pilxName)
{
    return firstFreePileName(stemOf(pilxName), QStringLiteral("_"));
}

bool takesAutomaticName(int kind, const QString& name, const QString& logName)
{
    if (kind != 1)
        return false;
    return name.isEmpty() || name == QLatin1String("0") || name == logName;
}

} // namespace talvero
