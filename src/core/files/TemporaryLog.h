// The temporary log of a pile being recorded: one sample row per line, each
// written through to the disk at once, so that a crash or a failed save at
// the end of the pile loses no sample.
#pragma once

#include <QFile>
#include <QString>

class TPIn_Data;

namespace talvero {

// The log's name: the user folder, the begin time's "yyyymmddhhnnss" and
// "TMPDATA", no extension.
QString temporaryLogPath(double beginDateTime);

class TemporaryLog {
public:
    // Creates the file empty, replacing one of that name. False, with the
    // reason, when it cannot be created; the log then counts as failed.
    [[nodiscard]] bool open(const QString& path, QString* error = nullptr);
    // One line, CR LF, written through. False when it could not be written
    // whole; the log then counts as failed.
    [[nodiscard]] bool writeLine(const QString& line);
    // Every sample of the record, in order.
    [[nodiscard]] bool writeRecord(const TPIn_Data& record);
    void close();
    // Deletes the file (closed first); false when it stays.
    [[nodiscard]] bool remove();

    const QString& path() const { return mPath; }
    // Every line so far reached the file.
    bool intact() const { return !mFailed; }
    const QString& errorText() const { return mError; }

private:
    void fail(const QString& reason);

    QFile mFile;
    QString mPath;
    QString mError;
    bool mFailed = false;
};

} // namespace talvero
