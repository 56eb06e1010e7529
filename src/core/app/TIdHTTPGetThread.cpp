/*
 * Streams one HTTP GET reply into a file. Execute opens the file and sends the request,
 * OnReadyRead appends each chunk as it arrives, and OnReplyFinished drains the rest, judges the
 * transfer and calls End. End closes the file, deletes it unless the download is complete, and
 * emits Terminated. The flags set along the way tell the destructor and WaitFor how far the
 * download got.
 */
#include "core/app/TIdHTTPGetThread.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <unistd.h>

TIdHTTPGetThread::TIdHTTPGetThread(bool CreateSuspended, const QString& targetPath, const QUrl& address,
                                   QNetworkAccessManager* client)
    : mClient(client), mAddress(address), mTargetPath(targetPath)
{
    // Constructing suspended lets the caller connect to Terminated before anything can end.
    if (!CreateSuspended)
        Execute();
}

TIdHTTPGetThread::~TIdHTTPGetThread()
{
    // Disconnected first so that the abort's finished signal does not reach OnReplyFinished during
    // destruction.
    if (mReply) {
        disconnect(mReply, nullptr, this, nullptr);
        mReply->abort();
        mReply->deleteLater();
    }
    if (!mFinished && mCreated) {
        mStream.reset();
        QFile::remove(mTargetPath);
    }
}

void TIdHTTPGetThread::Execute()
{
    // A second call does nothing.
    if (mStarted)
        return;
    mStarted = true;
    mStream = std::make_unique<QFile>(mTargetPath);
    if (!mStream->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString reason = mStream->errorString();
        mStream.reset();
        // Reported from the event loop, as every other end is.
        QTimer::singleShot(0, this, [this, reason] {
            End(false, QStringLiteral("Cannot create %1: %2").arg(mTargetPath, reason));
        });
        return;
    }
    mCreated = true;
    mReply = mClient->get(QNetworkRequest(mAddress));
    connect(mReply, &QNetworkReply::readyRead, this, &TIdHTTPGetThread::OnReadyRead);
    connect(mReply, &QNetworkReply::finished, this, &TIdHTTPGetThread::OnReplyFinished);
}

void TIdHTTPGetThread::OnReadyRead()
{
    if (!mReply || !mStream)
        return;
    const QByteArray bytes = mReply->readAll();
    // After a write failure the reply is still read out, so the discarded bytes do not pile up in
    // its buffer.
    if (mWriteFailed)
        return;
    // A short write aborts the reply, and its finished signal then ends with mError.
    if (mStream->write(bytes) != bytes.size()) {
        mWriteFailed = true;
        mError = QStringLiteral("Cannot write %1: %2").arg(mTargetPath, mStream->errorString());
        mReply->abort();
        return;
    }
    mWritten += bytes.size();
}

void TIdHTTPGetThread::OnReplyFinished()
{
    QNetworkReply* reply = mReply;
    if (!reply)
        return;
    // Takes any bytes that came with the finish before the transfer is judged.
    OnReadyRead();
    // Cleared so that a second finished signal returns at once; deleteLater keeps the reply usable
    // for the rest of this function.
    mReply = nullptr;
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const QString where = reply->url().toDisplayString();
    // Checked first because the abort it caused also sets a network error, which would hide the
    // write reason.
    if (mWriteFailed)
        return End(false, mError);
    if (reply->error() != QNetworkReply::NoError)
        return End(false, QStringLiteral("%1: %2").arg(where, reply->errorString()));
    if (status != 200)
        return End(false, QStringLiteral("%1: HTTP status %2").arg(where).arg(status));
    // For example, 996 bytes written against a Content-Length of 1000 fails; with no such header,
    // any length passes.
    if (announced.isValid() && announced.toLongLong() != mWritten)
        return End(false, QStringLiteral("%1: %2 of %3 bytes arrived")
                              .arg(where)
                              .arg(mWritten)
                              .arg(announced.toLongLong()));
    // Flushed and synced to disk before the download counts as complete.
    if (!mStream->flush() || ::fsync(mStream->handle()) != 0)
        return End(false, QStringLiteral("Cannot write %1: %2").arg(mTargetPath, mStream->errorString()));
    End(true, QString());
}

void TIdHTTPGetThread::End(bool complete, const QString& error)
{
    if (mStream)
        mStream->close();
    mStream.reset();
    if (!complete && mCreated)
        QFile::remove(mTargetPath);
    mComplete = complete;
    mError = error;
    mFinished = true;
    emit Terminated();
}

void TIdHTTPGetThread::mfFinish()
{
    mStream.reset();
}

void TIdHTTPGetThread::WaitFor()
{
    // A download that never started will never emit Terminated, so waiting for it would not end.
    if (mFinished || !mStarted)
        return;
    QEventLoop loop;
    connect(this, &TIdHTTPGetThread::Terminated, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
