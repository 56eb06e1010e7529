// What the fuzz targets share: a temporary folder of this process for every
// file an input needs, so that parallel workers never write over each
// other, with the user and documents folders pointed into it; and saves
// that skip the flush to disk, which only costs time here. The folder lies
// in TMPDIR when it is set, else in /dev/shm when there is one: on a disk
// the creating and renaming of files would take most of the time.
#pragma once

#include "core/platform/AtomicSave.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Allocation stacks that pass through the Qt libraries, which keep no frame
// pointers, come out as garbage that is new almost every time: the
// sanitizer's store of stacks then grows without end (hundreds of megabytes)
// and slows every allocation to a crawl. Runs keep no allocation stacks; to
// reproduce a report with them, set ASAN_OPTIONS=malloc_context_size=30.
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=0";
}

namespace talvero {

class FuzzProcess {
public:
    static FuzzProcess& get()
    {
        static FuzzProcess process;
        return process;
    }

    QString path(const char* name) const { return mDir.filePath(QString::fromLatin1(name)); }

    // Replaces the file with the bytes; false when it cannot.
    static bool writeFile(const QString& path, const std::uint8_t* data, std::size_t size)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return f.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
               == static_cast<qsizetype>(size);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Stops the run with a message when a property of the code does not hold.
    static void require(bool holds, const char* what)
    {
        if (holds)
            return;
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }

private:
    class NoFlush : public SaveCalls {
    public:
        int flushData(int) override { return 0; }
        int flushFolder(int) override { return 0; }
    };

    static QString baseFolder()
    {
        if (qEnvironmentVariableIsEmpty("TMPDIR") && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            return QStringLiteral("/dev/shm");
        return QDir::tempPath();
    }

    FuzzProcess() : mDir(baseFolder() + QStringLiteral("/talvero-fuzz-XXXXXX")), mScope(mCalls)
    {
        if (!mDir.isValid()) {
            std::fprintf(stderr, "cannot make a temporary folder\n");
            std::abort();
        }
        qputenv("XDG_DATA_HOME", mDir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", mDir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("HOME", mDir.path().toUtf8());
    }

    QTemporaryDir mDir;
    NoFlush mCalls;
    ScopedSaveCalls mScope;
};

} // namespace talvero
