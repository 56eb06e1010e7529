#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace talvero {

namespace {
// The user's runtime folder: one instance per user, and the folder is the
// user's own, so another user's lock neither blocks nor outlives a session.
QString lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}
} // namespace

SingleInstance::SingleInstance(const QString& name)
    : mPath(QDir(lockFolder()).filePath(name + QStringLiteral(".lock"))), mLock(mPath)
{
    // Staleness only by a dead owner, never by age: the first copy may run for days.
    mLock.setStaleLockTime(0);
}

bool SingleInstance::tryAcquire()
{
    if (mLock.isLocked())
        return true;
    return mLock.tryLock(0);
}

} // namespace talvero
