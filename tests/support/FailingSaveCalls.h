// System calls of the atomic save in which one chosen step fails with a
// chosen error while every other step runs for real, or in which chosen
// folders refuse new files; installed while the object lives.
#pragma once

#include "core/platform/AtomicSave.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// One step fails; the steps made are recorded in order.
class FailingSaveCalls : public talvero::SaveCalls {
public:
    enum class Step {
        None,
        CreateTemporary,
        SetMode,
        Write,
        FlushData,
        Close,
        Rename,
        OpenFolder,
        FlushFolder,
    };

    explicit FailingSaveCalls(Step failing = Step::None, int error = EIO)
        : mFailing(failing), mError(error), mScope(*this)
    {}

    // The steps made, by name, in order.
    const std::vector<std::string>& steps() const { return mSteps; }

    int createTemporary(const char* path) override
    {
        return made(Step::CreateTemporary, "create") ? -1 : SaveCalls::createTemporary(path);
    }
    int setMode(int fd, mode_t mode) override
    {
        return made(Step::SetMode, "mode") ? -1 : SaveCalls::setMode(fd, mode);
    }
    ssize_t write(int fd, const void* data, size_t size) override
    {
        return made(Step::Write, "write") ? -1 : SaveCalls::write(fd, data, size);
    }
    int flushData(int fd) override { return made(Step::FlushData, "flush") ? -1 : SaveCalls::flushData(fd); }
    int close(int fd) override
    {
        if (!made(Step::Close, "close"))
            return SaveCalls::close(fd);
        // Like a close that reports a lost write: the descriptor is released.
        ::close(fd);
        errno = mError;
        return -1;
    }
    int rename(const char* from, const char* to) override
    {
        return made(Step::Rename, "rename") ? -1 : SaveCalls::rename(from, to);
    }
    int openFolder(const char* path) override
    {
        return made(Step::OpenFolder, "open folder") ? -1 : SaveCalls::openFolder(path);
    }
    int flushFolder(int fd) override
    {
        return made(Step::FlushFolder, "flush folder") ? -1 : SaveCalls::flushFolder(fd);
    }

private:
    // True, with errno set, when this step is the one that fails.
    bool made(Step step, const char* name)
    {
        mSteps.emplace_back(name);
        if (step != mFailing)
            return false;
        errno = mError;
        return true;
    }

    Step mFailing;
    int mError;
    std::vector<std::string> mSteps;
    talvero::ScopedSaveCalls mScope;
};

// Folders that refuse new files, as read-only folders do: every file the
// program writes there fails; writes elsewhere go through.
class RefusingFolders : public talvero::SaveCalls {
public:
    explicit RefusingFolders(QStringList folders) : mFolders(std::move(folders)), mScope(*this) {}

    int createTemporary(const char* path) override
    {
        const QString file = QFile::decodeName(path);
        for (const QString& folder : mFolders) {
            if (file.startsWith(folder + QLatin1Char('/'))) {
                errno = EACCES;
                return -1;
            }
        }
        return talvero::SaveCalls::createTemporary(path);
    }

private:
    QStringList mFolders;
    talvero::ScopedSaveCalls mScope;
};
