// One download of the update chain: a GET of an address into a file with the
// shared HTTP client. The transfer runs on the client's network thread; the
// object reports its end by Terminated on the thread that made it, and tells
// whether the whole file arrived.
#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

class TIdHTTPGetThread : public QObject {
    Q_OBJECT
public:
    // Starts at once unless CreateSuspended; then Execute starts it.
    TIdHTTPGetThread(bool CreateSuspended, const QString& targetPath, const QUrl& address,
                     QNetworkAccessManager* client);
    // A transfer still running is aborted and its file removed.
    ~TIdHTTPGetThread() override;

    // Creates (or truncates) the target file and GETs the address into it. A
    // file that cannot be created ends the download at once.
    void Execute();
    // Called by the owner after the end: releases the file if still held.
    void mfFinish();
    // Lets the event loop run until the download has ended.
    void WaitFor();

    bool Finished() const { return mFinished; }
    // The whole file arrived and is on disk: status 200, as many bytes as the
    // server announced, every write and the final flush succeeded. A download
    // that is not complete leaves no file behind.
    bool Complete() const { return mComplete; }
    QString ErrorText() const { return mError; }
    QString TargetPath() const { return mTargetPath; }
    QUrl Address() const { return mAddress; }

signals:
    void Terminated();

private:
    void OnReadyRead();
    void OnReplyFinished();
    void End(bool complete, const QString& error);

    QNetworkAccessManager* mClient; // not owned
    QUrl mAddress;
    QString mTargetPath;
    std::unique_ptr<QFile> mStream;
    QPointer<QNetworkReply> mReply;
    qint64 mWritten = 0;
    bool mWriteFailed = false;
    bool mStarted = false;
    bool mCreated = false; // the target file is ours to remove
    bool mFinished = false;
    bool mComplete = false;
    QString mError;
};
