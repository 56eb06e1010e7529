#include "core/platform/AtomicSave.h"
#include "core/platform/Catalogue.h"
#include "core/platform/FileRestore.h"
#include "core/platform/IniFile.h"
#include "core/platform/TextFile.h"
#include "support/FailingSaveCalls.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace talvero;

namespace {

using Step = FailingSaveCalls::Step;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Everything in the folder but the target: a failed save leaves no
// temporary file behind.
QStringList leftovers(const QTemporaryDir& dir, const QString& target)
{
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QFileInfo(target).fileName());
    return names;
}

// Makes a file read-only in a way that also holds for root, who ignores
// permission bits: the immutable attribute then, the mode otherwise. Undone
// when the object goes, so that the folder can be removed.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : mPath(QFile::encodeName(path))
    {
        if (::geteuid() != 0) {
            mMade = ::chmod(mPath.constData(), 0444) == 0;
            return;
        }
        const int fd = ::open(mPath.constData(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            mMade = mImmutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~ReadOnlyFile()
    {
        if (!mImmutable) {
            static_cast<void>(::chmod(mPath.constData(), 0644)); // the folder goes either way
            return;
        }
        const int fd = ::open(mPath.constData(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            static_cast<void>(::ioctl(fd, FS_IOC_SETFLAGS, &flags)); // checked by the folder's removal
        }
        if (fd >= 0)
            ::close(fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool made() const { return mMade; }

private:
    QByteArray mPath;
    bool mMade = false;
    bool mImmutable = false;
};

class AtomicSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        ASSERT_TRUE(saveBytesAtomic(mPath, "old contents"));
    }
    QTemporaryDir mDir;
    QString mPath = mDir.filePath(QStringLiteral("target.ini"));
};

} // namespace

// A save checks the flush to disk and the close before it renames, and
// flushes the folder after it.
TEST_F(AtomicSave, FlushesAndClosesBeforeTheRenameAndFlushesTheFolderAfter)
{
    FailingSaveCalls calls;
    QString error;
    ASSERT_TRUE(saveBytesAtomic(mPath, "new contents", &error)) << error.toStdString();
    const std::vector<std::string> expected = {"create", "mode",   "write",       "flush",
                                               "close",  "rename", "open folder", "flush folder"};
    EXPECT_EQ(calls.steps(), expected);
    EXPECT_EQ(readAll(mPath), QByteArray("new contents"));
    EXPECT_TRUE(leftovers(mDir, mPath).isEmpty()) << leftovers(mDir, mPath).join(' ').toStdString();
}

// Each step that fails before the rename: the save reports the system's
// reason with the file's path, the old file stays, no temporary remains.
TEST_F(AtomicSave, EveryFailureBeforeTheRenameIsReportedAndKeepsTheOldFile)
{
    const struct {
        Step step;
        int error;
        const char* reason;
    } cases[] = {
        {Step::CreateTemporary, EACCES, "Permission denied"},
        {Step::SetMode, EPERM, "Operation not permitted"},
        {Step::Write, ENOSPC, "No space left on device"},
        {Step::Write, EDQUOT, "Disk quota exceeded"},
        {Step::FlushData, EIO, "Input/output error"},
        {Step::FlushData, ENOSPC, "No space left on device"},
        {Step::Close, EIO, "Input/output error"},
        {Step::Close, EDQUOT, "Disk quota exceeded"},
        {Step::Rename, EXDEV, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        QString error;
        bool saved = true;
        {
            FailingSaveCalls calls(c.step, c.error);
            saved = saveBytesAtomic(mPath, "new contents", &error);
        }
        SCOPED_TRACE(c.reason);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_TRUE(error.contains(mPath)) << error.toStdString();
        EXPECT_EQ(readAll(mPath), QByteArray("old contents"));
        EXPECT_TRUE(leftovers(mDir, mPath).isEmpty()) << leftovers(mDir, mPath).join(' ').toStdString();
    }
}

// After the rename the new contents are whole in place: the file is saved.
// A folder that cannot be flushed then is a warning, since a power cut could
// still bring the old name back, given with the path and the system's reason.
TEST_F(AtomicSave, AFolderThatCannotBeFlushedAfterTheRenameIsAWarningNotAFailure)
{
    for (Step step : {Step::OpenFolder, Step::FlushFolder}) {
        SCOPED_TRACE(step == Step::OpenFolder ? "open folder" : "flush folder");
        QString error;
        bool saved = false;
        const SaveWarnings warnings;
        {
            FailingSaveCalls calls(step, EIO);
            saved = saveBytesAtomic(mPath, "new contents", &error);
        }
        EXPECT_TRUE(saved);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(warnings.lines(), QStringList{QStringLiteral("Cannot write the folder of %1 to disk: %2")
                                                    .arg(mPath, QLatin1String("Input/output error"))});
        EXPECT_EQ(readAll(mPath), QByteArray("new contents"));
        EXPECT_TRUE(leftovers(mDir, mPath).isEmpty());
    }
    // Outside the scope of a collector a warning goes to the log only; a
    // save without a warning gives none.
    {
        FailingSaveCalls calls(Step::FlushFolder, EIO);
        EXPECT_TRUE(saveBytesAtomic(mPath, "newer contents"));
    }
    const SaveWarnings warnings;
    ASSERT_TRUE(saveBytesAtomic(mPath, "newest contents"));
    EXPECT_TRUE(warnings.lines().isEmpty());
}

// A save that the disk cuts short (here a file-size limit) must fail and
// keep the old file, also when the data would fit in a write buffer.
TEST_F(AtomicSave, ShortWriteFailsAndKeepsTheOldFile)
{
    for (int size : {100, 5000, 40000}) {
        QString error;
        bool saved = true;
        {
            FileSizeLimit limit(64);
            saved = saveBytesAtomic(mPath, QByteArray(size, 'x'), &error);
        }
        EXPECT_FALSE(saved) << size;
        EXPECT_TRUE(error.contains(QLatin1String("File too large"))) << error.toStdString();
        EXPECT_EQ(readAll(mPath), QByteArray("old contents")) << size;
        EXPECT_TRUE(leftovers(mDir, mPath).isEmpty());
    }
}

TEST_F(AtomicSave, AMissingFolderGivesTheSystemsReason)
{
    const QString path = mDir.filePath(QStringLiteral("no/such/folder/file.ini"));
    QString error;
    EXPECT_FALSE(saveBytesAtomic(path, "x", &error));
    EXPECT_EQ(error, QStringLiteral("Cannot write %1: No such file or directory").arg(path));
}

// A target its owner made read-only is refused before anything is written in
// its folder, with the system's reason, and keeps its contents.
TEST_F(AtomicSave, AReadOnlyTargetIsRefusedBeforeAnythingIsWritten)
{
    const ReadOnlyFile readOnly(mPath);
    if (!readOnly.made())
        GTEST_SKIP() << "this file system cannot make the file read-only for this user";
    QString error;
    FailingSaveCalls calls;
    EXPECT_FALSE(saveBytesAtomic(mPath, "new contents", &error));
    EXPECT_TRUE(calls.steps().empty()) << "no temporary file, no rename";
    const char* reason = ::geteuid() == 0 ? "Operation not permitted" : "Permission denied";
    EXPECT_EQ(error, QStringLiteral("Cannot write %1: %2").arg(mPath, QLatin1String(reason)));
    EXPECT_EQ(readAll(mPath), QByteArray("old contents"));
    EXPECT_TRUE(leftovers(mDir, mPath).isEmpty());
}

// The replacement keeps the old file's permissions, and a link stays a link
// to the file it named.
TEST_F(AtomicSave, KeepsPermissionsAndLinks)
{
    ASSERT_EQ(::chmod(QFile::encodeName(mPath).constData(), 0640), 0);
    ASSERT_TRUE(saveBytesAtomic(mPath, "new contents"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(mPath).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const QString link = mDir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(mPath, link));
    ASSERT_TRUE(saveBytesAtomic(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(mPath), QByteArray("through the link"));
}

// The writers built on the routine pass its failure on, and the old file stays.
TEST_F(AtomicSave, WritersOnTopReportAFailedFlush)
{
    const QString source = mDir.filePath(QStringLiteral("source.txt"));
    ASSERT_TRUE(saveBytesAtomic(source, "text"));
    FailingSaveCalls calls(Step::FlushData, ENOSPC);
    IniFile ini;
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
    TextWriter writer;
    writer.writeLine("line");

    QString error;
    EXPECT_FALSE(ini.save(mPath, &error));
    EXPECT_TRUE(error.contains(QLatin1String("No space left on device"))) << error.toStdString();
    error.clear();
    EXPECT_FALSE(writer.save(mPath, &error));
    EXPECT_TRUE(error.contains(QLatin1String("No space left on device"))) << error.toStdString();
    error.clear();
    EXPECT_FALSE(ConvertCp932FileToUtf8(source, mPath, &error));
    EXPECT_TRUE(error.contains(QLatin1String("No space left on device"))) << error.toStdString();
    EXPECT_EQ(readAll(mPath), QByteArray("old contents"));
}

// A pair of files (a pile's description file and its data file) is written
// whole or not at all: when the second cannot be written the first is as it
// was before, removed when it is new.
TEST(FilePair, TheFirstFileIsPutBackWhenTheSecondCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("pile.pild"));
    const QString second = dir.filePath(QStringLiteral("pile.pilx"));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        return [path, bytes](QString* error) { return saveBytesAtomic(path, bytes, error); };
    };
    const auto refuse = [](QString* error) {
        *error = QStringLiteral("no room");
        return false;
    };
    struct Case {
        const char* name;
        bool firstExisted;
        bool secondWritten;
    };
    for (const Case c :
         {Case{"new pair, second refused", false, false},
          Case{"pair written over, second refused", true, false}, Case{"new pair written", false, true}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(first);
        QFile::remove(second);
        if (c.firstExisted) {
            ASSERT_TRUE(saveBytesAtomic(first, "old description"));
        }
        QString error;
        const bool written =
            writeFilePair(first, write(first, "new description"),
                          c.secondWritten ? write(second, "data") : FileWrite(refuse), &error);
        EXPECT_EQ(written, c.secondWritten);
        if (c.secondWritten) {
            EXPECT_EQ(readAll(first), "new description");
            EXPECT_EQ(readAll(second), "data");
            continue;
        }
        EXPECT_EQ(error, QStringLiteral("no room"));
        EXPECT_FALSE(QFileInfo::exists(second));
        if (c.firstExisted) {
            EXPECT_EQ(readAll(first), "old description");
        } else {
            EXPECT_FALSE(QFileInfo::exists(first));
        }
    }
    // A first file that cannot be written: the second is not written.
    QFile::remove(second);
    QString error;
    EXPECT_FALSE(writeFilePair(first, FileWrite(refuse), write(second, "data"), &error));
    EXPECT_FALSE(QFileInfo::exists(second));
}

// A folder that cannot be flushed after each file is in place: both files
// count as written, the new pair is on the disk, nothing is put back.
TEST(FilePair, AFolderThatCannotBeFlushedLeavesTheNewPairWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("pile.pild"));
    const QString second = dir.filePath(QStringLiteral("pile.pilx"));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        return [path, bytes](QString* error) { return saveBytesAtomic(path, bytes, error); };
    };
    for (const bool pairExisted : {false, true}) {
        SCOPED_TRACE(pairExisted ? "old pair written over" : "new pair");
        QFile::remove(first);
        QFile::remove(second);
        if (pairExisted) {
            ASSERT_TRUE(saveBytesAtomic(first, "old description"));
            ASSERT_TRUE(saveBytesAtomic(second, "old data"));
        }
        QString error;
        bool written = false;
        const SaveWarnings warnings;
        {
            FailingSaveCalls calls(Step::FlushFolder, EIO);
            written =
                writeFilePair(first, write(first, "new description"), write(second, "new data"), &error);
        }
        EXPECT_TRUE(written) << error.toStdString();
        EXPECT_EQ(readAll(first), "new description");
        EXPECT_EQ(readAll(second), "new data");
        ASSERT_EQ(warnings.lines().size(), 2);
        EXPECT_TRUE(warnings.lines()[0].contains(first)) << warnings.lines()[0].toStdString();
        EXPECT_TRUE(warnings.lines()[1].contains(second)) << warnings.lines()[1].toStdString();
    }
}

namespace {

// Sets the language of the core's sentences while it lives.
class ScopedCoreLanguage {
public:
    explicit ScopedCoreLanguage(int base) : mPrevious(coreLanguage()) { setCoreLanguage(base); }
    ~ScopedCoreLanguage() { setCoreLanguage(mPrevious); }
    ScopedCoreLanguage(const ScopedCoreLanguage&) = delete;
    ScopedCoreLanguage& operator=(const ScopedCoreLanguage&) = delete;

private:
    int mPrevious;
};

} // namespace

// The reasons of a save or a read that failed are in the language the user
// chose, sentence for sentence; only the system's own reason stays as the
// system gives it. English is the default, and the English texts are those
// the other tests match.
TEST_F(AtomicSave, ReasonsAreInTheChosenLanguage)
{
    ASSERT_TRUE(programCatalogueError().isEmpty()) << programCatalogueError().toStdString();
    const QString missing = mDir.filePath(QStringLiteral("no/such/folder/file.ini"));
    const QString unreadable = mDir.filePath(QStringLiteral("missing.txt"));
    const QString noSuchFile = qt_error_string(ENOENT);
    const struct {
        const char* name;
        int base;
    } languages[] = {
        {"Japanese", kLangJapanese},
        {"Chinese", kLangChinese},
        {"Portuguese", kLangPortuguese},
        {"English", kLangEnglish},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.name);
        const ScopedCoreLanguage language(l.base);

        QString refused;
        EXPECT_FALSE(saveBytesAtomic(missing, "x", &refused));
        EXPECT_EQ(refused, catalogueText(l.base, 65).arg(missing, noSuchFile));

        QString notOnDisk;
        {
            FailingSaveCalls calls(Step::FlushData, EIO);
            EXPECT_FALSE(saveBytesAtomic(mPath, "new contents", &notOnDisk));
        }
        EXPECT_EQ(notOnDisk, catalogueText(l.base, 66).arg(mPath, qt_error_string(EIO)));

        const SaveWarnings warnings;
        {
            FailingSaveCalls calls(Step::FlushFolder, EIO);
            EXPECT_TRUE(saveBytesAtomic(mPath, "new contents"));
        }
        EXPECT_EQ(warnings.lines(), QStringList{catalogueText(l.base, 68).arg(mPath, qt_error_string(EIO))});

        QString text;
        QString unread;
        EXPECT_FALSE(readTextFile(unreadable, TextFallback::Utf8, &text, &unread));
        EXPECT_TRUE(unread.startsWith(catalogueText(l.base, 81).arg(unreadable, QString())))
            << qPrintable(unread);

        if (l.base == kLangEnglish) {
            EXPECT_EQ(refused, QStringLiteral("Cannot write %1: %2").arg(missing, noSuchFile));
            continue;
        }
        for (const QString& reason : {refused, notOnDisk, warnings.lines().value(0), unread})
            EXPECT_FALSE(reason.contains(QLatin1String("Cannot"))) << qPrintable(reason);
    }
}
