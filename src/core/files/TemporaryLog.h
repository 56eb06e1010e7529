// The temporary log of a pile being recorded: one sample row per line, each
// written through to the file at once and flushed to the disk at least once
// a second, so that neither a crash nor a failed save at the end of the pile
// loses a sample, and a power cut at most the last second of it.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>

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
    // Set when the file could not be read at all.
    QString error;
};

// Reads a log into an empty record: its rows, in order, up to the first one
// that is not whole, with the statistics a live record has, and the start
// time its name gives (so that its automatic file names are the ones the
// pile would have had).
TemporaryLogRead readTemporaryLog(const QString& path, TPIn_Data& record);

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
    // can be made; the log then counts as failed.
    [[nodiscard]] bool create(double beginDateTime, QString* error = nullptr);
    // One line, CR LF, written through, and the file flushed to the disk
    // when the last flush is kFlushInterval old. False when the line could
    // not be written whole (the file then ends with the line before it) or
    // the flush failed; the log then counts as failed, and later lines are
    // still written.
    [[nodiscard]] bool writeLine(const QString& line);
    // Every sample of the record, in order.
    [[nodiscard]] bool writeRecord(const TPIn_Data& record);
    // Flushes what the disk does not hold yet, and closes the file.
    void close();
    // Deletes the file this log made (closed first); false when it stays.
    [[nodiscard]] bool remove();

    // The time that decides the flushes (null: the system's steady clock).
    void useClock(const ManualClock* clock) { mClock = clock; }

    // The file's path; after a failed create, the last name tried.
    const QString& path() const { return mPath; }
    // The file was made by create.
    bool created() const { return mCreated; }
    // The file was made and every line so far reached it whole.
    bool intact() const { return !mFailed; }
    const QString& errorText() const { return mError; }

private:
    std::int64_t nowMs() const;
    [[nodiscard]] bool flush();
    void fail(const QString& reason);

    int mFd = -1;
    QString mPath;
    bool mCreated = false;
    QString mError;
    bool mFailed = false;
    std::int64_t mSize = 0;
    std::int64_t mFlushedSize = 0;
    std::int64_t mLastFlushMs = 0;
    const ManualClock* mClock = nullptr;
};

} // namespace talvero
