// The temporary log of a pile being recorded: one sample row per line, each
// written through to the file at once and flushed to the disk at least once
// a second, so that neither a crash nor a failed save at the end of the pile
// loses a sample, and a power cut at most the last second of it. Rows the
// disk refuses are held, and written in order as soon as it takes them.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <deque>

class TPIn_Data;

namespace talvero {

class ManualClock;

// The log's name: the user folder, the begin time's "yyyymmddhhnnss" and
// "TMPDATA", no extension.
QString temporaryLogPath(double beginDateTime);

// The logs in the user folder, oldest first. At start they are the logs an
// earlier run left: of a pile whose files could not be written, or of one
// cut short by a crash or a power cut.
QStringList leftoverTemporaryLogs();

// Deletes the logs that hold no row (a pile that never got a sample) and
// returns the others.
QStringList dropEmptyTemporaryLogs(const QStringList& logs);

// The file's name is a log's: "yyyymmddhhnnss" and "TMPDATA".
bool isTemporaryLogName(const QString& path);

struct TemporaryLogRead {
    int rows = 0;
    // The line (from 1) where reading stopped because it is not a whole row:
    // a number that does not read, a row cut short, a line without its end
    // (the power went while it was written). 0 when every line was a row.
    int stoppedAt = 0;
    // Reading stopped before the end of what the file holds: more than a
    // last line cut short and the zero bytes a crash or a power cut leaves
    // behind it. The file then holds rows the record does not.
    bool unreadRows = false;
    // Set when the file could not be read at all.
    QString error;
};

// Reads a log into an empty record: its rows, in order, up to the first one
// that is not whole, with the statistics a live record has, and the start
// time its name gives (so that its automatic file names are the ones the
// pile would have had).
TemporaryLogRead readTemporaryLog(const QString& path, TPIn_Data& record);

// The .pilx name in the data folder that a log's pile is saved under: the
// digits of the log's name, which are its start time for a log this
// program made.
QString temporaryLogPileFileName(const QString& logPath);

class TemporaryLog {
public:
    // Lines written within this time of the last flush may still wait in
    // the system's cache.
    static constexpr std::chrono::milliseconds kFlushInterval{1000};

    TemporaryLog() = default;
    ~TemporaryLog();
    TemporaryLog(const TemporaryLog&) = delete;
    TemporaryLog& operator=(const TemporaryLog&) = delete;

    // Creates the log as a new, empty file named after the begin time. A
    // file that exists is never opened, since it may be an earlier pile's
    // log that holds the only copy of that pile: the log then takes the name
    // of the next second that is free. False, with the reason, when no file
    // can be made; the log then counts as failed, and the file is tried
    // again, at most once every kFlushInterval, as lines come.
    [[nodiscard]] bool create(double beginDateTime, QString* error = nullptr);
    // One line, CR LF, written through after the lines held before it, and
    // the file flushed to the disk when the last flush is kFlushInterval
    // old (also while flushes fail: the retry waits as long). False when a
    // line could not be written whole (the file then ends with the line
    // before it: that line and the ones after it are held; the log counts as
    // failed until every held line is written) or the last flush failed.
    [[nodiscard]] bool writeLine(const QString& line);
    // Every sample of the record, in order.
    [[nodiscard]] bool writeRecord(const TPIn_Data& record);
    // Writes the held lines if the disk takes them, flushes what it does not
    // hold yet, and closes the file. Lines still held then are not in it.
    void close();
    // Writes the held lines if the disk takes them and flushes the file to
    // the disk now, not within the next second; the log stays open. False
    // when the log is not open or a line or the flush failed, which the
    // log's state keeps as any failure.
    [[nodiscard]] bool flushNow();
    // Deletes the file this log made (closed first); false when it stays.
    [[nodiscard]] bool remove();

    // The time that decides the flushes (null: the system's steady clock).
    void useClock(const ManualClock* clock) { mClock = clock; }

    // The file's path; after a failed create, the last name tried.
    const QString& path() const { return mPath; }
    // The file was made by create.
    bool created() const { return mCreated; }
    // The file was made and holds every line so far, whole, on the disk.
    // Never again after a flush failed: the system may have dropped the
    // lines it could not write, and the next flush reports success without
    // them.
    bool intact() const { return mCreated && mHeld.empty() && !mBroken && !mFlushLost; }
    const QString& errorText() const { return mError; }

private:
    std::int64_t nowMs() const;
    [[nodiscard]] bool open();
    // Writes the held lines in order; false at the first that does not go.
    [[nodiscard]] bool writeHeld();
    [[nodiscard]] bool flush();
    void fail(const QString& reason);

    int mFd = -1;
    QString mPath;
    double mBegin = 0.0;
    bool mCreated = false;
    std::int64_t mLastCreateMs = 0;
    QString mError;
    // Lines, with their line ends, that the file does not hold yet.
    std::deque<QByteArray> mHeld;
    // Part of a line stays in the file: it could not be cut off again.
    bool mBroken = false;
    // The last flush failed: one is due at the next line or the close.
    bool mFlushFailed = false;
    // A flush failed once: lines may be missing from the file.
    bool mFlushLost = false;
    std::int64_t mSize = 0;
    std::int64_t mFlushedSize = 0;
    std::int64_t mLastFlushMs = 0;
    const ManualClock* mClock = nullptr;
};

} // namespace talvero
