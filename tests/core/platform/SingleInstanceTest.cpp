/*
 * Tests SingleInstance's named lock. A second holder is refused while the first holds it, and the
 * name is free again once the first is destroyed. A lock file naming an ended process does not
 * block a new holder. Each test uses a fresh UUID-based name so that runs do not collide.
 */
#include "core/platform/SingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

using namespace talvero;

namespace {
QString uniqueName()
{
    return QStringLiteral("talvero-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}
} // namespace

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstReleases)
{
    const QString name = uniqueName();
    {
        SingleInstance first(name);
        ASSERT_TRUE(first.tryAcquire());
        SingleInstance second(name);
        EXPECT_FALSE(second.tryAcquire());
    }
    SingleInstance third(name);
    EXPECT_TRUE(third.tryAcquire());
}

TEST(SingleInstance, StaleLockOfADeadProcessDoesNotBlock)
{
    const QString name = uniqueName();
    SingleInstance probe(name);
    // A lock file as a process writes it, owned by a process that has ended.
    QProcess dead;
    dead.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(dead.waitForFinished(5000));
    // If processId reads 0 after the process has ended, 999999 is written to the file instead.
    const qint64 deadPid = dead.processId() ? dead.processId() : 999999;
    QFile f(probe.lockPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(deadPid) + "\ntalvero\n\n");
    f.close();
    EXPECT_TRUE(probe.tryAcquire());
}
