#include "core/files/TemporaryLog.h"

#include "core/data/PInData.h"
#include "core/files/AutoFileName.h"
#include "core/files/SampleRows.h"
#include "core/platform/AtomicSave.h"
#include "core/platform/Folders.h"
#include "core/platform/RepeatingTimer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <unistd.h>

namespace talvero {

namespace {

constexpr double kSecondInDays = 1.0 / 86400.0;
// A minute of names taken: something else is wrong with the folder.
constexpr int kNameAttempts = 60;
// The log's rows are those of the current file layout, depths in millimetres.
constexpr int kCurrentRowsMode = 11;

} // namespace

QString temporaryLogPath(double beginDateTime)
{
    return userFilePath(dateTimeDigits(beginDateTime) + QStringLiteral("TMPDATA"));
}

QStringList leftoverTemporaryLogs()
{
    const QDir folder(userFolder());
    QStringList logs;
    for (const QString& file : folder.entryList({QStringLiteral("*TMPDATA")}, QDir::Files, QDir::Name)) {
        if (isTemporaryLogName(file))
            logs << folder.filePath(file);
    }
    return logs;
}

QStringList dropEmptyTemporaryLogs(const QStringList& logs)
{
    QStringList kept;
    for (const QString& log : logs) {
        const QFileInfo info(log);
        if (info.size() == 0 && QFile::remove(log))
            continue;
        kept << log;
    }
    return kept;
}

bool isTemporaryLogName(const QString& path)
{
    static const QRegularExpression name(QStringLiteral("^[0-9]{14}TMPDATA$"));
    return name.match(QFileInfo(path).fileName()).hasMatch();
}

TemporaryLogRead readTemporaryLog(const QString& path, TPIn_Data& record)
{
    TemporaryLogRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QString digits = QFileInfo(path).fileName().left(14);
    const QDateTime begin = QDateTime::fromString(digits, QStringLiteral("yyyyMMddHHmmss"));
    if (begin.isValid())
        record.mStartDateTime = dateTimeDays(begin);
    int line = 0;
    while (!file.atEnd()) {
        ++line;
        QByteArray bytes = file.readLine();
        // A row ends with its line end (CR LF as written, LF as copy tools
        // may leave it); one without was being written when the program
        // stopped.
        const bool whole = bytes.endsWith('\n');
        if (whole)
            bytes.chop(bytes.endsWith("\r\n") ? 2 : 1);
        const QString row = QString::fromUtf8(bytes);
        auto sample = std::make_unique<TPIn_Unit>(0, 0);
        if (!whole || row.count(QLatin1Char(',')) != kSampleRowColumns - 1
            || !ParseBindGraphLine(record, *sample, row, kCurrentRowsMode)
            || !isPlausibleDepth(sample->mDepth)) {
            result.stoppedAt = line;
            // A crash leaves at most its last line cut short, and the zeros
            // of blocks the file system had given the file; anything more
            // is a row this reading did not take.
            QByteArray rest = bytes + (whole ? QByteArrayLiteral("\n") : QByteArray()) + file.readAll();
            while (rest.endsWith('\0'))
                rest.chop(1);
            result.unreadRows = rest.contains('\n');
            break;
        }
        record.mUnits.push_back(std::move(sample));
        static_cast<void>(record.ApplyLoadedUnit()); // the depth range's growth is not needed here
        ++result.rows;
    }
    if (file.error() != QFileDevice::NoError && result.stoppedAt == 0)
        result.error = file.errorString();
    return result;
}

QString temporaryLogPileFileName(const QString& logPath)
{
    const QString folder = dataFolder();
    // A folder that cannot be made shows when the file is written.
    static_cast<void>(ensureFolder(folder));
    return pathBeside(folder, QFileInfo(logPath).fileName().left(14) + QStringLiteral(".pilx"));
}

TemporaryLog::~TemporaryLog()
{
    close();
}

bool TemporaryLog::create(double beginDateTime, QString* error)
{
    close();
    mCreated = false;
    mBroken = false;
    mFlushFailed = false;
    mFlushLost = false;
    mHeld.clear();
    mError.clear();
    mBegin = beginDateTime;
    if (open())
        return true;
    if (error)
        *error = mError;
    return false;
}

bool TemporaryLog::open()
{
    mSize = mFlushedSize = 0;
    mLastFlushMs = mLastCreateMs = nowMs();
    int code = 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        mPath = temporaryLogPath(mBegin + attempt * kSecondInDays);
        mFd = saveCalls().createTemporary(QFile::encodeName(mPath).constData());
        if (mFd >= 0) {
            mCreated = true;
            return true;
        }
        code = errno;
        if (code != EEXIST)
            break;
    }
    fail(qt_error_string(code));
    return false;
}

bool TemporaryLog::writeLine(const QString& line)
{
    mHeld.push_back(line.toUtf8() + QByteArrayLiteral("\r\n"));
    // A log whose file could not be made tries again now and then: the
    // folder may take files again, and the held lines go into the new file.
    if (!mCreated && mFd < 0 && nowMs() - mLastCreateMs >= kFlushInterval.count())
        static_cast<void>(open()); // a failure keeps the lines held
    if (mFd < 0) {
        if (mCreated)
            fail(QStringLiteral("the log is not open"));
        return false;
    }
    if (!writeHeld())
        return false;
    if (nowMs() - mLastFlushMs >= kFlushInterval.count())
        return flush();
    return !mFlushFailed;
}

bool TemporaryLog::writeHeld()
{
    SaveCalls& calls = saveCalls();
    while (!mHeld.empty()) {
        const QByteArray& bytes = mHeld.front();
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                calls.write(mFd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int code = n < 0 ? errno : EIO;
                // Part of a line would run into the next one: the file goes
                // back to its last whole line, and the line is held.
                if (done > 0) {
                    if (::ftruncate(mFd, mSize) == 0) {
                        static_cast<void>(::lseek(mFd, mSize, SEEK_SET)); // to its own end: nothing to fail
                    } else {
                        mSize += done;
                        mBroken = true;
                    }
                }
                fail(qt_error_string(code));
                return false;
            }
            done += n;
        }
        mSize += done;
        mHeld.pop_front();
    }
    return true;
}
bool TemporaryLog::writeRecord(const TPIn_Data& record)
{
    bool ok = true;
    for (std::int32_t i = 0; i < record.GetCount(); ++i)
        ok = writeLine(record.GetCsvLine(i)) && ok;
    return ok;
}

void TemporaryLog::close()
{
    if (mFd < 0)
        return;
    static_cast<void>(writeHeld()); // lines the disk still refuses keep the log failed
    if (mSize > mFlushedSize || mFlushFailed)
        static_cast<void>(flush()); // a failure is kept in the log's state
    if (saveCalls().close(mFd) != 0) {
        fail(qt_error_string(errno));
        mFlushFailed = mFlushLost = true;
    }
    mFd = -1;
}

bool TemporaryLog::flushNow()
{
    if (mFd < 0)
        return false;
    const bool written = writeHeld();
    return flush() && written;
}

bool TemporaryLog::remove()
{
    close();
    // A file this log did not make is not its to delete.
    if (!mCreated)
        return true;
    return QFile::remove(mPath) || !QFile::exists(mPath);
}

std::int64_t TemporaryLog::nowMs() const
{
    if (mClock)
        return mClock->now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool TemporaryLog::flush()
{
    mLastFlushMs = nowMs();
    if (saveCalls().flushData(mFd) != 0) {
        fail(qt_error_string(errno));
        mFlushFailed = mFlushLost = true;
        return false;
    }
    mFlushFailed = false;
    mFlushedSize = mSize;
    return true;
}

void TemporaryLog::fail(const QString& reason)
{
    // The first reason is the one the user learns of.
    if (mError.isEmpty())
        mError = QStringLiteral("%1: %2").arg(mPath, reason);
}

} // namespace talvero
