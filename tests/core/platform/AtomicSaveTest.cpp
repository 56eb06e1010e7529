#include "core/platform/TextFile.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

// A save that the disk cuts short (here a file-size limit) must fail and
// keep the old file, also when the data would fit in a write buffer.
TEST(AtomicSave, ShortWriteFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("target");
    ASSERT_TRUE(saveBytesAtomic(path, "old"));
    for (int size : {100, 5000, 40000}) {
        QString error;
        bool saved = true;
        {
            FileSizeLimit limit(64);
            saved = saveBytesAtomic(path, QByteArray(size, 'x'), &error);
        }
        EXPECT_FALSE(saved) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old")) << size;
    }
}
