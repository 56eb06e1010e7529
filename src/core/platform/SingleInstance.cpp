#include "core/platform/SingleInstance.h"

#include <QDir>

namespace talvero {

SingleInstance::SingleInstance(const QString& name)
    : mPath(QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock"))), mLock(mPath)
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
