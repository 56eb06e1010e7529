/*
 * Takes a snapshot of one file of a pair before it is written, so that the file can be put back if
 * the other write fails. The constructor records whether the file existed and, for a regular file,
 * its bytes. restore either removes a file that did not exist before or saves the recorded bytes
 * back. writeFilePair takes the snapshot, runs both writes in order, and calls restore only when
 * the second write fails.
 */
#include "core/platform/FileRestore.h"

#include "core/platform/AtomicSave.h"
#include "core/platform/Catalogue.h"

#include <QFile>
#include <QFileInfo>

namespace talvero {

namespace {

// Catalogue ids of the reasons.
constexpr int kTextCannotRemove = 69;
constexpr int kTextCannotRestore = 80;

} // namespace

FileRestore::FileRestore(const QString& path) : mPath(path)
{
    const QFileInfo info(path);
    mExisted = info.exists();
    // A path that exists but is not a regular file, such as a directory, leaves mRead false, so
    // restore will refuse it.
    if (!mExisted || !info.isFile())
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        mBytes = file.readAll();
        // mRead stays false when the open fails or the read reports an error; restore then reports
        // failure instead of writing back partial bytes.
        mRead = file.error() == QFileDevice::NoError;
    }
}

bool FileRestore::restore(QString* error) const
{
    if (!mExisted) {
        QFile file(mPath);
        // A file that was never created has nothing to undo, so this counts as success.
        if (!file.exists() || file.remove())
            return true;
        if (error)
            *error = coreText(kTextCannotRemove, "Cannot remove %1: %2").arg(mPath, file.errorString());
        return false;
    }
    if (!mRead) {
        if (error)
            *error = coreText(kTextCannotRestore, "Cannot restore %1: its old contents could not be read")
                         .arg(mPath);
        return false;
    }
    return saveBytesAtomic(mPath, mBytes, error);
}

bool writeFilePair(const QString& firstPath, const FileWrite& writeFirst, const FileWrite& writeSecond,
                   QString* error)
{
    // The snapshot must be taken before writeFirst runs; otherwise it would record the new
    // contents.
    const FileRestore first(firstPath);
    if (!writeFirst(error))
        return false;
    if (writeSecond(error))
        return true;
    QString restoreError;
    // The second write's reason stays first and a restore failure is added on its own line. With a
    // null error, the restore failure is dropped.
    if (!first.restore(&restoreError) && error)
        *error += QLatin1Char('\n') + restoreError;
    return false;
}

} // namespace talvero
