// Sets an environment variable while it lives and restores the old value.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class ScopedEnvironment {
public:
    // Reads the old state before overwriting; mWasSet tells an unset variable from one set to an
    // empty value, since qgetenv gives empty for both.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : mName(name), mWasSet(qEnvironmentVariableIsSet(name)), mOld(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // A variable that was unset before is removed again, not left set to empty.
        if (mWasSet)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name's characters must outlive this object.
    const char* mName;
    bool mWasSet;
    QByteArray mOld;
};
