#include "core/platform/AtomicSave.h"

#include "core/platform/Catalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace talvero {

namespace {

SaveCalls& systemCalls()
{
    static SaveCalls calls;
    return calls;
}

std::atomic<SaveCalls*> gCalls{nullptr};

thread_local SaveWarnings* tWarnings = nullptr;

// The sentences of the reasons: catalogue id and English text.
struct Sentence {
    int id;
    const char* english;
};
constexpr Sentence kCannotWrite{65, "Cannot write %1: %2"};
constexpr Sentence kCannotFlush{66, "Cannot write %1 to disk: %2"};
constexpr Sentence kCannotReplace{67, "Cannot replace %1: %2"};
constexpr Sentence kCannotFlushFolder{68, "Cannot write the folder of %1 to disk: %2"};

// A link is followed to the file it names, so that the link stays a link.
QString resolvedTarget(const QString& path)
{
    QString target = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

QByteArray temporaryName(const QByteArray& target)
{
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + '.';
    for (int i = 0; i < 8; ++i)
        name += kDigits[QRandomGenerator::global()->bounded(36)];
    return name;
}

} // namespace

int SaveCalls::createTemporary(const char* path)
{
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int SaveCalls::setMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

ssize_t SaveCalls::write(int fd, const void* data, size_t size)
{
    return ::write(fd, data, size);
}

int SaveCalls::flushData(int fd)
{
    return ::fdatasync(fd);
}

int SaveCalls::close(int fd)
{
    return ::close(fd);
}

int SaveCalls::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int SaveCalls::openFolder(const char* path)
{
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int SaveCalls::flushFolder(int fd)
{
    return ::fsync(fd);
}

SaveCalls& saveCalls()
{
    SaveCalls* calls = gCalls.load();
    return calls ? *calls : systemCalls();
}

ScopedSaveCalls::ScopedSaveCalls(SaveCalls& calls) : mPrevious(gCalls.exchange(&calls)) {}

ScopedSaveCalls::~ScopedSaveCalls()
{
    gCalls.store(mPrevious);
}

SaveWarnings::SaveWarnings() : mPrevious(std::exchange(tWarnings, this)) {}

SaveWarnings::~SaveWarnings()
{
    tWarnings = mPrevious;
}

bool saveBytesAtomic(const QString& path, const QByteArray& bytes, QString* error)
{
    SaveCalls& calls = saveCalls();
    const auto reason = [&](Sentence sentence, int code) {
        return coreText(sentence.id, sentence.english).arg(path, qt_error_string(code));
    };
    const auto fail = [&](Sentence sentence, int code) {
        if (error)
            *error = reason(sentence, code);
        return false;
    };

    const QByteArray target = QFile::encodeName(resolvedTarget(path));
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(kCannotWrite, EISDIR);
    // A file its owner made read-only stays as it is.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(kCannotWrite, errno);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(target);
        fd = calls.createTemporary(temporary.constData());
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(kCannotWrite, errno);

    // Every failure before the rename ends here: the old file is untouched.
    const auto abandon = [&](Sentence sentence, int code) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return fail(sentence, code);
    };

    if (exists && calls.setMode(fd, old.st_mode & 07777) != 0)
        return abandon(kCannotWrite, errno);

    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const auto chunk = static_cast<size_t>(std::min<qsizetype>(left, qsizetype(1) << 30));
        const ssize_t written = calls.write(fd, data, chunk);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return abandon(kCannotWrite, errno);
        if (written == 0)
            return abandon(kCannotWrite, ENOSPC);
        data += written;
        left -= written;
    }
    if (calls.flushData(fd) != 0)
        return abandon(kCannotFlush, errno);
    // A failing close may be the first report of a write that never reached
    // the disk (network file systems, quotas). The descriptor is gone either way.
    const int closed = calls.close(fd);
    const int closeError = errno;
    fd = -1;
    if (closed != 0)
        return abandon(kCannotWrite, closeError);

    if (calls.rename(temporary.constData(), target.constData()) != 0)
        return abandon(kCannotReplace, errno);

    // The new file is in place: the save is made. Until the folder is on
    // disk a power cut may still bring the old file back; the user is warned
    // of that, and nothing is undone.
    const auto warn = [&](int code) {
        const QString warning = reason(kCannotFlushFolder, code);
        qWarning("%s", qUtf8Printable(warning));
        if (tWarnings)
            tWarnings->mLines << warning;
        return true;
    };
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int folderFd = calls.openFolder(folder.constData());
    if (folderFd < 0)
        return warn(errno);
    const int flushed = calls.flushFolder(folderFd);
    const int flushError = errno;
    ::close(folderFd);
    // EINVAL: the file system keeps no folder to flush.
    if (flushed != 0 && flushError != EINVAL)
        return warn(flushError);
    return true;
}

} // namespace talvero
