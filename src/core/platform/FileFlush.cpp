#include "core/platform/FileFlush.h"

#include "core/platform/AtomicSave.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace talvero {

bool flushFileData(const QString& path, QString* error)
{
    // On Linux a flush takes the file's data whichever descriptor wrote it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int code = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (saveCalls().flushData(fd) != 0)
            code = errno;
        ::close(fd);
    }
    if (code == 0)
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, qt_error_string(code));
    return false;
}

} // namespace talvero
