// What the fuzz targets share: a temporary folder of this process for every
// file an input needs, so that parallel workers never write over each
// other, with the user and documents folders pointed into it; and saves
// that skip the flush to disk, which only costs time here. The folder lies
// in TMPDIR when it is set, else in /dev/shm when there is one: on a disk
// the creating and renaming of files would take most of the time.
#pragma once

#include "core/platform/AtomicSave.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

// Allocation stacks that pass through the Qt libraries, which keep no frame
// pointers, come out as garbage that is new almost every time: the
// sanitizer's store of stacks then grows without end (hundreds of megabytes)
// and slows every allocation to a crawl. Runs keep no allocation stacks; to
// reproduce a report with them, set ASAN_OPTIONS=malloc_context_size=30.
// Two more settings take most of the sanitizer's cost per input off the
// targets that allocate much (Qt's file buffers, whole settings records):
// new blocks are not filled with a pattern (the fill only makes reads of
// memory never written stand out, which the address checks do not need), and
// freed memory waits in a quarantine of 16 MB instead of 256 MB before it is
// handed out again, which still spans many inputs' worth of allocations
// while it stays in the processor's caches.
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16";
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
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return false;
        return f.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
               == static_cast<qsizetype>(size);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? f.readAll() : QByteArray();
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

// What a target has checked already, so that a check whose result is known
// is not run again: digests of the checked bytes (two 64-bit hashes with
// different seeds) in a table made once. Remembering allocates nothing, so
// libFuzzer does not take a growing memory for a leak and run the input once
// more to look for one. A full table starts empty again.
class CheckedOnce {
public:
    // True the first time the bytes are seen (the caller checks them then).
    bool firstTime(QByteArrayView bytes)
    {
        const Digest d{qHash(bytes, std::size_t{0x9e3779b97f4a7c15u}),
                       qHash(bytes, std::size_t{0xc2b2ae3d27d4eb4fu}) | 1u};
        if (mUsed >= kSlots / 4 * 3) {
            std::fill(mSlots.begin(), mSlots.end(), Digest{});
            mUsed = 0;
        }
        for (std::size_t i = d.first % kSlots;; i = (i + 1) % kSlots) {
            if (mSlots[i] == d)
                return false;
            if (mSlots[i].second == 0) {
                mSlots[i] = d;
                ++mUsed;
                return true;
            }
        }
    }

private:
    using Digest = std::pair<std::size_t, std::size_t>; // second is never 0 in a used slot
    static constexpr std::size_t kSlots = std::size_t{1} << 18;
    std::vector<Digest> mSlots = std::vector<Digest>(kSlots);
    std::size_t mUsed = 0;
};

} // namespace talvero
