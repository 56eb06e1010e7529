// The one routine by which every whole file is saved: written to a temporary
// file in the same folder, flushed to disk and closed, each step checked,
// renamed over the old file, and the folder flushed. A failure before the
// rename leaves the old file as it was; every failure is reported with the
// file's path and the system's reason.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace talvero {

// Writes bytes to a file atomically. False, with a reason, on any failure
// before the new file is in place. Once it is, the file is written: a folder
// that cannot be flushed after the rename (the new name may not survive a
// power cut) is a warning, logged and handed to the SaveWarnings of this
// thread, not a failure, since undoing the save would be no safer.
[[nodiscard]] bool saveBytesAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Collects, while it lives, the warnings of the saves this thread makes, a
// line each, for a window that tells of a save. Of two alive on a thread,
// the one made last collects.
class SaveWarnings {
public:
    SaveWarnings();
    ~SaveWarnings();
    SaveWarnings(const SaveWarnings&) = delete;
    SaveWarnings& operator=(const SaveWarnings&) = delete;

    const QStringList& lines() const { return mLines; }

private:
    friend bool saveBytesAtomic(const QString&, const QByteArray&, QString*);
    QStringList mLines;
    SaveWarnings* mPrevious;
};

// The system calls a save makes, in the order it makes them. Each returns
// what its system call returns and leaves errno set on failure. Tests replace
// them to make one step fail; fuzz targets replace the two flushes, which
// only cost time there.
class SaveCalls {
public:
    virtual ~SaveCalls() = default;
    virtual int createTemporary(const char* path);                // open(O_CREAT | O_EXCL)
    virtual int setMode(int fd, mode_t mode);                     // fchmod, for an existing file
    virtual ssize_t write(int fd, const void* data, size_t size); // write
    virtual int flushData(int fd);                                // fdatasync
    virtual int close(int fd);                                    // close
    virtual int rename(const char* from, const char* to);         // rename
    virtual int openFolder(const char* path);                     // open(O_DIRECTORY)
    virtual int flushFolder(int fd);                              // fsync
};

// The calls in use: the installed ones, else the system's. The temporary log
// of a pile makes its calls through them too.
SaveCalls& saveCalls();

// Installs calls for the lifetime of the object (tests and fuzz targets
// only; not for use while another thread saves).
class ScopedSaveCalls {
public:
    explicit ScopedSaveCalls(SaveCalls& calls);
    ~ScopedSaveCalls();
    ScopedSaveCalls(const ScopedSaveCalls&) = delete;
    ScopedSaveCalls& operator=(const ScopedSaveCalls&) = delete;

private:
    SaveCalls* mPrevious;
};

} // namespace talvero
