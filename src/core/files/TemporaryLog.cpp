#include "core/files/TemporaryLog.h"

#include "core/data/PInData.h"
#include "core/files/AutoFileName.h"
#include "core/platform/Folders.h"

namespace talvero {

QString temporaryLogPath(double beginDateTime)
{
    return userFilePath(dateTimeDigits(beginDateTime) + QStringLiteral("TMPDATA"));
}

bool TemporaryLog::open(const QString& path, QString* error)
{
    close();
    mPath = path;
    mFailed = false;
    mError.clear();
    mFile.setFileName(path);
    if (!mFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        fail(mFile.errorString());
        if (error)
            *error = mError;
        return false;
    }
    return true;
}

bool TemporaryLog::writeLine(const QString& line)
{
    if (!mFile.isOpen()) {
        fail(QStringLiteral("the log is not open"));
        return false;
    }
    const QByteArray bytes = line.toUtf8() + QByteArrayLiteral("\r\n");
    if (mFile.write(bytes) != bytes.size()) {
        fail(mFile.errorString());
        return false;
    }
    return true;
}

bool TemporaryLog::writeRecord(const TPIn_Data& record)
{
    bool ok = true;
    for (std::int32_t i = 0; i < record.GetCount(); ++i)
        ok = writeLine(record.GetCsvLine(i)) && ok;
    return ok;
}

void TemporaryLog::close()
{
    if (mFile.isOpen())
        mFile.close();
}

bool TemporaryLog::remove()
{
    close();
    if (mPath.isEmpty())
        return true;
    return mFile.remove() || !QFile::exists(mPath);
}

void TemporaryLog::fail(const QString& reason)
{
    if (!mFailed)
        mError = QStringLiteral("%1: %2").arg(mPath, reason);
    mFailed = true;
}

} // namespace talvero
