// The program started as a process, the way a user starts it twice.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

namespace {
// Copies a folder; at the top level the test and benchmark executables that
// share the program's folder are left out.
bool copyTree(const QString& from, const QString& to, bool top = true)
{
    QDir src(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& e : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (top
            && (e.fileName().startsWith(QLatin1String("test_"))
                || e.fileName().startsWith(QLatin1String("bench"))))
            continue;
        const QString target = QDir(to).filePath(e.fileName());
        if (e.isDir() ? !copyTree(e.filePath(), target, false) : !QFile::copy(e.filePath(), target))
            return false;
    }
    return true;
}

// A copy of the program with the files it needs, in a temporary folder, with
// its own home and temporary folders, so nothing is written into the build
// tree and no running copy of the real program interferes.
class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRoot.isValid());
        mProgram = mRoot.filePath(QStringLiteral("prog"));
        ASSERT_TRUE(copyTree(QStringLiteral(TALVERO_BIN_DIR), mProgram));
        ASSERT_TRUE(QFile::exists(programPath()));
        ASSERT_TRUE(QDir().mkpath(mRoot.filePath(QStringLiteral("home"))));
        ASSERT_TRUE(QDir().mkpath(mRoot.filePath(QStringLiteral("tmp"))));
        for (const char* user : {"run", "run-other"}) {
            const QString run = mRoot.filePath(QString::fromLatin1(user));
            ASSERT_TRUE(QDir().mkpath(run));
            QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Not a first start: no language dialog waits for an answer.
        ASSERT_TRUE(QDir().mkpath(mRoot.filePath(QStringLiteral("data/Talvero"))));
        QFile mode(mRoot.filePath(QStringLiteral("data/Talvero/4150504D4F4445")));
        ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
        mode.write("[Mode]\r\nLNG=EN\r\n");
    }

    QString programPath() const { return QDir(mProgram).filePath(QStringLiteral("talvero")); }
    QString lockPath(const char* runtime = "run") const
    {
        return mRoot.filePath(QString::fromLatin1(runtime) + QStringLiteral("/N-VOX.lock"));
    }

    // runtime: the user's runtime folder; another name plays another user.
    void start(QProcess& p, const QStringList& args = {}, const char* runtime = "run")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), mRoot.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("TMPDIR"), mRoot.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), mRoot.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), mRoot.filePath(QString::fromLatin1(runtime)));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TALVERO_DIALOGS_ANSWER_AT_ONCE"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(programPath(), args);
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    // True once the lock file names the process.
    bool waitForLockOf(const QProcess& p, const char* runtime = "run", int ms = 30000)
    {
        for (int waited = 0; waited < ms; waited += 50) {
            QFile f(lockPath(runtime));
            if (f.open(QIODevice::ReadOnly) && f.readLine().trimmed().toLongLong() == p.processId())
                return true;
            if (p.state() != QProcess::Running)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    void stop(QProcess& p)
    {
        if (p.state() == QProcess::Running) {
            p.kill();
            p.waitForFinished(10000);
        }
    }

    QTemporaryDir mRoot;
    QString mProgram;
};
} // namespace

TEST_F(InstalledProgram, SecondStartIsRefusedAndAStaleLockDoesNotBlock)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(waitForLockOf(first)) << first.readAllStandardError().constData();

    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 255); // -1 as a process exit status
    EXPECT_TRUE(second.readAllStandardError().contains(
        "Cannot run this software. This software is already running."));
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first copy dies without releasing its lock; the next start takes it over.
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(lockPath()));

    QProcess third;
    start(third);
    EXPECT_TRUE(waitForLockOf(third)) << third.readAllStandardError().constData();
    EXPECT_EQ(third.state(), QProcess::Running);
    stop(third);
}

TEST_F(InstalledProgram, StartsWithEitherKindOfArgumentAndWithout)
{
    // A file that cannot be opened and a file of another kind both leave the
    // program running with its window; neither is a reason to end.
    const QStringList argumentSets[] = {
        {},
        {mRoot.filePath(QStringLiteral("missing.pilx"))},
        {mRoot.filePath(QStringLiteral("notes.txt"))},
    };
    for (const QStringList& args : argumentSets) {
        QProcess p;
        start(p, args);
        EXPECT_TRUE(waitForLockOf(p)) << qPrintable(args.join(' ')) << p.readAllStandardError().constData();
        EXPECT_FALSE(p.waitForFinished(1000)) << qPrintable(args.join(' '));
        stop(p);
    }
}

TEST_F(InstalledProgram, OneInstancePerUser)
{
    QProcess mine;
    start(mine);
    ASSERT_TRUE(waitForLockOf(mine)) << mine.readAllStandardError().constData();
    // Another user's copy has a runtime folder of its own and runs beside it.
    QProcess theirs;
    start(theirs, {}, "run-other");
    EXPECT_TRUE(waitForLockOf(theirs, "run-other")) << theirs.readAllStandardError().constData();
    EXPECT_FALSE(QFile::exists(mRoot.filePath(QStringLiteral("tmp/N-VOX.lock"))));
    stop(theirs);
    stop(mine);
}

TEST_F(InstalledProgram, AMissingCatalogueIsNamedAndEndsTheProgram)
{
    ASSERT_TRUE(QFile::remove(QDir(mProgram).filePath(QStringLiteral("catalogue.tsv"))));
    QProcess p;
    start(p);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    const QByteArray message = p.readAllStandardError();
    EXPECT_TRUE(message.contains("catalogue.tsv")) << message.constData();
    EXPECT_FALSE(QFile::exists(lockPath())) << "the lock goes with the program";
}
