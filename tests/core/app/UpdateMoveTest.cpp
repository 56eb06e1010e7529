/*
 * moveAllOrNothing takes source and target pairs and a work folder. On success every target holds
 * its new content and the work folder is empty, with no replaced file left over. A failure part
 * way restores each replaced target and each source, names the failing file and leaves no folder
 * in the work folder. Checks done beforehand, such as a missing source, a folder as target or two
 * moves to one target, fail with nothing changed.
 */
#include "core/app/UpdateMove.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Each test gets fresh tmp and program folders in its own temporary directory.
class MoveFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        ASSERT_TRUE(QDir().mkpath(path("tmp")));
        ASSERT_TRUE(QDir().mkpath(path("program")));
    }

    QString path(const QString& name) const { return mDir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(name);
        f.write(bytes);
    }

    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Both ends become absolute paths inside the temporary directory.
    FileMove move(const QString& from, const QString& to) const { return {path(from), path(to)}; }

    QTemporaryDir mDir;
};

} // namespace

TEST_F(MoveFolders, MovesEveryFileAndReplacesTheOldOnes)
{
    write("tmp/setup.run", "new installer");
    write("tmp/data.bin", "new data");
    write("program/data.bin", "old data");
    QString error;
    ASSERT_TRUE(moveAllOrNothing(
        {move("tmp/setup.run", "program/setup.run"), move("tmp/data.bin", "program/data.bin")}, path("tmp"),
        &error))
        << qPrintable(error);
    EXPECT_EQ(read("program/setup.run"), "new installer");
    EXPECT_EQ(read("program/data.bin"), "new data");
    // All entries, hidden ones and folders included, so the replaced data.bin must not be kept in
    // tmp either.
    EXPECT_EQ(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{})
        << "no source and no replaced file is left behind";
}

TEST_F(MoveFolders, AFailureHalfWayPutsEverythingBack)
{
    write("tmp/a.bin", "new a");
    write("tmp/b.bin", "new b");
    write("tmp/c.bin", "new c");
    write("program/a.bin", "old a");
    write("program/b.bin", "old b");
    // The third target's folder is missing: the third move fails after two
    // files have already been replaced.
    QString error;
    // The gone folder is never created, so only the third move can fail.
    EXPECT_FALSE(moveAllOrNothing({move("tmp/a.bin", "program/a.bin"), move("tmp/b.bin", "program/b.bin"),
                                   move("tmp/c.bin", "gone/c.bin")},
                                  path("tmp"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("c.bin"))) << qPrintable(error);
    EXPECT_EQ(read("program/a.bin"), "old a");
    EXPECT_EQ(read("program/b.bin"), "old b");
    // The sources are back in tmp with their new content.
    EXPECT_EQ(read("tmp/a.bin"), "new a");
    EXPECT_EQ(read("tmp/b.bin"), "new b");
    EXPECT_EQ(read("tmp/c.bin"), "new c");
    // Only folders are checked here: the sources are meant to be back as files, but no folder may
    // stay behind.
    EXPECT_EQ(QDir(path("tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

TEST_F(MoveFolders, NothingMovesWhenAFileIsMissingOrATargetIsAFolder)
{
    write("tmp/a.bin", "new a");
    write("program/a.bin", "old a");
    // folder.bin is a folder with a subfolder, so a file cannot take its place.
    ASSERT_TRUE(QDir().mkpath(path("program/folder.bin/inside")));
    write("tmp/folder.bin", "new");
    struct Case {
        const char* what;
        QList<FileMove> moves;
    };
    const Case cases[] = {
        {"missing source", {move("tmp/a.bin", "program/a.bin"), move("tmp/none.bin", "program/none.bin")}},
        {"folder target", {move("tmp/a.bin", "program/a.bin"), move("tmp/folder.bin", "program/folder.bin")}},
        {"two to one", {move("tmp/a.bin", "program/a.bin"), move("tmp/folder.bin", "program/a.bin")}},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(moveAllOrNothing(c.moves, path("tmp"), &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(read("program/a.bin"), "old a") << c.what;
        EXPECT_EQ(read("tmp/a.bin"), "new a") << c.what;
        // In each case the folder target keeps its content.
        EXPECT_TRUE(QDir(path("program/folder.bin/inside")).exists()) << c.what;
    }
}
