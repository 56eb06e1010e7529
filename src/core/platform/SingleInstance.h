// Guards against a second running copy of the program: a lock file named
// after "N-VOX" in the user's runtime folder. A lock left behind by a process that
// died is recognised as stale and taken over, so a crash never blocks the
// next start.
#pragma once

#include <QLockFile>
#include <QString>

namespace talvero {

class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("N-VOX"));

    // True when this process now holds the lock; false while another running
    // process holds it.
    [[nodiscard]] bool tryAcquire();
    QString lockPath() const { return mPath; }

private:
    QString mPath;
    QLockFile mLock;
};

} // namespace talvero
