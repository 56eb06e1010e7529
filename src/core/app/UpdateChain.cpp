/*
 * Runs the program's self-update. At start it may refresh url.ini from the server's channel index,
 * then reads the list address from url.ini, fetches the list and compares its first line with the
 * program's own version. After two yes answers it downloads the list again and then each file the
 * list names, one per done message. Every fetch blocks in a nested event loop; done messages
 * dispatched meanwhile are held in mDeferred and posted again once the wait ends. Downloads gather
 * in the temporary folder and are recorded in mDownloaded; FinishUpdate moves them into the
 * program folder, while FailCheck and FailChain delete them.
 */
#include "core/app/UpdateChain.h"

#include "core/app/UpdateList.h"
#include "core/app/UpdateMove.h"
#include "core/app/UpdateVersion.h"
#include "core/platform/AtomicSave.h"
#include "core/platform/Folders.h"
#include "core/platform/Launcher.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/TextFile.h"

#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace talvero {

namespace {

constexpr const char* kUrlIniName = "url.ini";
constexpr const char* kStoredListName = "download.lst";
// Index and list files are a few lines; anything larger is not one.
constexpr qint64 kMaxListBytes = 1024 * 1024;

// An address the update may be fetched from: absolute, HTTPS, with a host.
QUrl updateAddress(const QString& text)
{
    // Trimmed and parsed strictly; anything but an absolute https URL with a host gives an empty
    // QUrl, which callers test with isEmpty.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    return url;
}

// The lines of a small text file; nullopt when it is missing, too large or
// unreadable.
std::optional<QStringList> readSmallTextFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = QStringLiteral("%1 is missing.").arg(path);
        return std::nullopt;
    }
    // The size is checked before reading, so an oversized file is never loaded.
    if (info.size() > kMaxListBytes) {
        *error = QStringLiteral("%1 is too large for a list.").arg(path);
        return std::nullopt;
    }
    QString text;
    if (!readTextFile(path, TextFallback::Utf8, &text, error))
        return std::nullopt;
    return splitLines(text);
}

// The list address with its last path segment replaced by a file name.
QUrl withDocument(const QUrl& list, const QString& name)
{
    QUrl url = list;
    QString path = list.path(QUrl::FullyDecoded);
    path.truncate(path.lastIndexOf(QLatin1Char('/')) + 1);
    url.setPath(path + name, QUrl::DecodedMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

// Lets the event loop run until the reply has finished; user input waits.
void waitForReply(QNetworkReply* reply)
{
    // A reply that has already finished will not emit finished again, so the loop would never
    // quit.
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// One HTTP client, built from the TLS setup, serves every HEAD and GET request of the chain.
UpdateChain::UpdateChain(UpdateChainSetup setup, UpdateChainHooks hooks)
    : mSetup(std::move(setup)), mHooks(std::move(hooks)),
      mIdHttp(std::make_unique<UpdateHttpClient>(mSetup.tls))
{}

UpdateChain::~UpdateChain()
{
    // Destroying the download objects aborts running transfers and deletes their partial files
    // before the cursor is restored.
    mListThread.reset();
    mIniThread.reset();
    mFileThread.reset();
    SetBusy(false);
}

void UpdateChain::RunStartupCheck(const QString& channelName)
{
    // Every run starts from no check, so each early return leaves kStartupNoCheck.
    mStartupState = kStartupNoCheck;
    mUpdateListMode = false;
    mLastError.clear();
    // Without an update server there is nothing to check.
    if (mSetup.serverAddress.isEmpty())
        return;

    // The index refresh runs before url.ini is read, so a refreshed address is used at once; a
    // failed refresh leaves the old file and the check goes on.
    if (!channelName.isEmpty())
        RefreshIndex(channelName);

    mUpdateAddress.clear();
    const QString urlIni = pathBeside(mSetup.programFolder, QString::fromLatin1(kUrlIniName));
    // Without url.ini there is no check and no error.
    if (!QFileInfo::exists(urlIni))
        return;
    QString error;
    const std::optional<QStringList> lines = readSmallTextFile(urlIni, &error);
    if (!lines)
        return FailCheck(error);
    // Only the first line is the list address; an empty first line ends the check quietly.
    mUpdateAddress = lines->value(0);
    if (mUpdateAddress.isEmpty())
        return;
    CheckList();
}

// Refreshes "url.ini" from the server's index of the channel. The old file
// stays unless a complete index arrived whose first line is an address.
void UpdateChain::RefreshIndex(const QString& channelName)
{
    // For channel beta, the index is urlbeta.ini, fetched from the server address with its
    // trailing slashes removed followed by /qev/nvoxini/urlbeta.ini.
    const QString indexName = QStringLiteral("url") + channelName + QStringLiteral(".ini");
    if (!isPlainFileName(indexName))
        return;
    QString server = mSetup.serverAddress;
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    const QUrl address = updateAddress(server + QStringLiteral("/qev/nvoxini/")
                                       + QString::fromLatin1(QUrl::toPercentEncoding(indexName)));
    if (address.isEmpty())
        return;
    mUpdateUri = address;
    if (!ensureFolder(mSetup.tmpFolder))
        return;
    const QString expected = pathBeside(mSetup.tmpFolder, indexName);
    // The copy must lie at the path this index name gives; a redirect to another file name lands
    // at another path, and that download is not used.
    if (FetchUpdateIni(address, mSetup.tmpFolder) && mIniThread && mIniThread->Complete()
        && mDownloadPath == expected) {
        QFile file(expected);
        // The bytes are capped like readSmallTextFile's input and saved unchanged, not as the
        // decoded text.
        if (file.size() <= kMaxListBytes && file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            file.close();
            QString text;
            if (decodeText(bytes, TextFallback::Utf8, &text)
                && !updateAddress(splitLines(text).value(0)).isEmpty()) {
                QString error;
                // The error is only kept in mLastError; the check goes on.
                if (!saveBytesAtomic(pathBeside(mSetup.programFolder, QString::fromLatin1(kUrlIniName)),
                                     bytes, &error))
                    mLastError = error;
            }
        }
    }
    // The downloaded index is deleted from the temporary folder whether or not it was used.
    RemoveDownloads();
}

// Steps 4 to 8 of the check: the list, the version, the two questions.
void UpdateChain::CheckList()
{
    const QUrl list = updateAddress(mUpdateAddress);
    if (list.isEmpty())
        return FailCheck(QStringLiteral("\"%1\" is not an HTTPS address.").arg(mUpdateAddress));
    mUpdateUri = list;
    if (!ensureFolder(mSetup.tmpFolder))
        return FailCheck(QStringLiteral("Cannot create %1.").arg(mSetup.tmpFolder));
    if (!FetchUpdateList(list, mSetup.tmpFolder))
        return FailCheck(mLastError);
    // Fetch returns once the download has ended; the outcome is read from mListThread, which stays
    // until its deferred done message resets it.
    if (!mListThread || !mListThread->Complete())
        return FailCheck(mListThread ? mListThread->ErrorText() : QString());
    if (!isListFileName(QFileInfo(mUpdateListFile).fileName()))
        return FailCheck(QStringLiteral("The update list %1 is not named *.lst.").arg(mUpdateListFile));
    if (!ReadListLines(mUpdateListFile))
        return FailCheck(mLastError);

    const std::optional<bool> newer = isNewerVersion(mSetup.ownVersion, mUpdateLines.value(0));
    if (!newer)
        return FailCheck(QStringLiteral("\"%1\" is not a version.").arg(mUpdateLines.value(0)));
    // The list file is deleted here, but its lines stay in mUpdateLines.
    RemoveDownloads();
    if (!*newer) {
        mStartupState = kStartupNoUpdate;
        return;
    }
    // A missing ask hook, or a no to either question, ends without an update; the second question
    // is asked only after a yes to the first.
    if (!mHooks.askYes || !mHooks.askYes(kTextAskUpdate) || !mHooks.askYes(kTextAskQuit)) {
        mStartupState = kStartupNoUpdate;
        return;
    }

    // The list once more, now as the first file of the chain: its end
    // message starts the downloads of the files it names.
    mStartupState = kStartupUpdateAccepted;
    // Fetched as a File so that its done message goes through OnUpdateFileFetched, which sees the
    // list name and starts the files.
    if (!FetchUpdateFile(list, mSetup.tmpFolder))
        FailChain(mLastError);
}

bool UpdateChain::ReadListLines(const QString& path)
{
    QString error;
    const std::optional<QStringList> lines = readSmallTextFile(path, &error);
    if (!lines) {
        mLastError = error;
        return false;
    }
    const std::optional<QStringList> kept = updateListLines(*lines, &error);
    if (!kept) {
        mLastError = error;
        return false;
    }
    mUpdateLines = *kept;
    // mListPath is the list that FinishUpdate moves into the program folder as download.lst.
    mListPath = path;
    return true;
}

bool UpdateChain::FetchUpdateIni(const QUrl& address, const QString& folder)
{
    return Fetch(Kind::Ini, address, folder);
}

bool UpdateChain::FetchUpdateList(const QUrl& address, const QString& folder)
{
    return Fetch(Kind::List, address, folder);
}

bool UpdateChain::FetchUpdateFile(const QUrl& address, const QString& folder)
{
    return Fetch(Kind::File, address, folder);
}

std::unique_ptr<TIdHTTPGetThread>& UpdateChain::Slot(Kind kind)
{
    switch (kind) {
    case Kind::Ini: return mIniThread;
    case Kind::List: return mListThread;
    case Kind::File: break;
    }
    return mFileThread;
}

bool UpdateChain::Fetch(Kind kind, const QUrl& address, const QString& folder)
{
    // The busy cursor is set before the HEAD request so that it covers both requests.
    SetBusy(true);
    mWaiting = true;
    // Every early failure clears mWaiting and the cursor but leaves the slot, so an earlier
    // download object of that kind stays.
    const auto fail = [this](const QString& reason) {
        mLastError = reason;
        mWaiting = false;
        SetBusy(false);
        return false;
    };

    // Reachable? Redirects are followed; the final address names the file.
    QNetworkReply* head = mIdHttp->head(QNetworkRequest(address));
    // The HEAD request shows whether the address answers and where its redirects end; only a 2xx
    // status goes on.
    waitForReply(head);
    head->deleteLater();
    const int status = head->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (head->error() != QNetworkReply::NoError)
        return fail(QStringLiteral("%1: %2").arg(address.toDisplayString(), head->errorString()));
    if (status < 200 || status > 299)
        return fail(QStringLiteral("%1: HTTP status %2").arg(address.toDisplayString()).arg(status));
    // The GET uses the final address and the file takes its last segment as its name, so a
    // redirect can change the local name.
    const QUrl final = head->url();
    const QString name = final.fileName(QUrl::FullyDecoded);
    if (!isPlainFileName(name))
        return fail(QStringLiteral("%1 names no file.").arg(final.toDisplayString()));

    mDownloadPath = pathBeside(folder, name);
    // mUpdateListFile tells OnUpdateFileFetched whether the fetched file was a list: it is set for
    // List, set for File only under a list name, and cleared otherwise.
    if (kind == Kind::List)
        mUpdateListFile = mDownloadPath;
    else if (kind == Kind::File)
        mUpdateListFile = isListFileName(name) ? mDownloadPath : QString();

    std::unique_ptr<TIdHTTPGetThread>& slot = Slot(kind);
    // The previous object of this kind is destroyed first, which aborts it if it is still running.
    slot.reset();
    // Created suspended so that Terminated is connected before Execute can end it.
    slot = std::make_unique<TIdHTTPGetThread>(true, mDownloadPath, final, mIdHttp.get());
    TIdHTTPGetThread* thread = slot.get();
    const unsigned doneId = kind == Kind::Ini    ? WM_KS_UPDATE_INI_DONE
                            : kind == Kind::List ? WM_KS_UPDATE_LIST_DONE
                                                 : WM_KS_UPDATE_FILE_DONE;
    // Runs when the download ends; a done message dispatched while mWaiting is still true is
    // deferred by its handler.
    QObject::connect(thread, &TIdHTTPGetThread::Terminated, thread, [this, thread, doneId] {
        thread->mfFinish();
        SetBusy(false);
        Post(doneId);
    });
    // Recorded before the start so that RemoveDownloads also deletes a file that a failed download
    // left.
    if (!mDownloaded.contains(mDownloadPath))
        mDownloaded << mDownloadPath;
    thread->Execute();
    thread->WaitFor();

    mWaiting = false;
    SetBusy(false);
    // Messages that came in during the wait run now, in their order.
    const QList<unsigned> deferred = std::exchange(mDeferred, {});
    for (unsigned id : deferred)
        Post(id);
    // True only means that the download ran to its end; callers read Complete from the slot.
    return true;
}

bool UpdateChain::DeferWhileWaiting(unsigned id)
{
    if (!mWaiting)
        return false;
    mDeferred << id;
    return true;
}

void UpdateChain::OnUpdateListFetched()
{
    if (DeferWhileWaiting(WM_KS_UPDATE_LIST_DONE))
        return;
    // Each of these handlers waits out its download and then destroys the object; the code that
    // started the fetch has already read the result.
    if (mListThread)
        mListThread->WaitFor();
    mListThread.reset();
    SetBusy(false);
}

void UpdateChain::OnUpdateIniFetched()
{
    if (DeferWhileWaiting(WM_KS_UPDATE_INI_DONE))
        return;
    if (mIniThread)
        mIniThread->WaitFor();
    mIniThread.reset();
    SetBusy(false);
}

void UpdateChain::OnUpdateFileFetched()
{
    if (DeferWhileWaiting(WM_KS_UPDATE_FILE_DONE))
        return;
    // No object means a failure has already reset it.
    if (!mFileThread)
        return;
    mFileThread->WaitFor();
    const bool complete = mFileThread->Complete();
    const QString error = mFileThread->ErrorText();
    mFileThread.reset();
    SetBusy(false);
    // Downloads that end after a failure, or without an accepted update, are dropped here.
    if (mStartupState != kStartupUpdateAccepted)
        return;
    if (!complete)
        return FailChain(error);

    // A list has just arrived: index 1 is its first file name, and the next step is posted rather
    // than called, so it runs from the message loop.
    if (!mUpdateListFile.isEmpty()) {
        // Only the list itself starts the files; a list among them would
        // start them over.
        if (mUpdateListMode)
            return FailChain(
                QStringLiteral("%1 is a list among the files of the update.").arg(mUpdateListFile));
        mUpdateFileIndex = 1;
        mUpdateListMode = true;
        Post(WM_KS_UPDATE_NEXT);
        return;
    }
    // A plain file before any list means the accepted list did not come back under a list name.
    if (!mUpdateListMode)
        return FailChain(QStringLiteral("The update list did not arrive as a list."));
    // The chain stops at the list's end or at its first empty line; for lines version, setup.exe,
    // data.bin the files come as indices 1 and 2, then FinishUpdate.
    ++mUpdateFileIndex;
    if (mUpdateFileIndex < mUpdateLines.size() && !mUpdateLines[mUpdateFileIndex].isEmpty()) {
        // Each next address replaces the last segment of the previous one, so every file is
        // fetched beside the list.
        mUpdateUri = withDocument(mUpdateUri, mUpdateLines[mUpdateFileIndex]);
        mUpdateAddress = mUpdateUri.toString();
        if (!FetchUpdateFile(mUpdateUri, mSetup.tmpFolder))
            FailChain(mLastError);
        return;
    }
    FinishUpdate();
}

void UpdateChain::OnUpdateListReady()
{
    if (DeferWhileWaiting(WM_KS_UPDATE_NEXT))
        return;
    if (mStartupState != kStartupUpdateAccepted)
        return;
    // The lines are read again from the copy downloaded as the chain's first file, so the files
    // follow that copy.
    if (!ReadListLines(mUpdateListFile))
        return FailChain(mLastError);
    mUpdateUri = withDocument(mUpdateUri, mUpdateLines[1]);
    mUpdateAddress = mUpdateUri.toString();
    if (!FetchUpdateFile(mUpdateUri, mSetup.tmpFolder))
        FailChain(mLastError);
}

bool UpdateChain::Dispatch(unsigned id)
{
    switch (id) {
    case WM_KS_UPDATE_LIST_DONE: OnUpdateListFetched(); return true;
    case WM_KS_UPDATE_NEXT: OnUpdateListReady(); return true;
    case WM_KS_UPDATE_INI_DONE: OnUpdateIniFetched(); return true;
    case WM_KS_UPDATE_FILE_DONE: OnUpdateFileFetched(); return true;
    // False for any other message, so the caller can handle it.
    default: return false;
    }
}

// Every file has arrived: the list and the files go into the program folder
// together, the installer is opened and the program ends.
void UpdateChain::FinishUpdate()
{
    QList<FileMove> moves;
    // The list goes first as download.lst; a name repeated in the list is moved once.
    moves << FileMove{mListPath, pathBeside(mSetup.programFolder, QString::fromLatin1(kStoredListName))};
    QStringList names;
    for (qsizetype i = 1; i < mUpdateLines.size(); ++i) {
        const QString& name = mUpdateLines[i];
        if (names.contains(name))
            continue;
        names << name;
        // Fetch names files by their final address, so a file redirected to another name is not at
        // this path and the whole update fails.
        const QString from = pathBeside(mSetup.tmpFolder, name);
        // A file the server renamed by a redirect arrived under another name.
        if (!mDownloaded.contains(from))
            return FailChain(QStringLiteral("%1 did not arrive under its own name.").arg(name));
        moves << FileMove{from, pathBeside(mSetup.programFolder, name)};
    }
    QString error;
    // On failure the chain stops with that error before any installer is opened.
    if (!moveAllOrNothing(moves, mSetup.tmpFolder, &error))
        return FailChain(error);
    mUpdateListMode = false;
    RemoveDownloads();

    const QString installer = pathBeside(mSetup.programFolder, mUpdateLines[1]);
    // If the launcher cannot open it, installerNotOpened reports that, and the program is still
    // ended.
    if (!mHooks.launcher || !mHooks.launcher->open(QUrl::fromLocalFile(installer))) {
        if (mHooks.installerNotOpened)
            mHooks.installerNotOpened(installer);
    }
    if (mHooks.terminate)
        mHooks.terminate();
}

// A failure before the questions: no update, no message.
void UpdateChain::FailCheck(const QString& reason)
{
    mLastError = reason;
    // Unlike FailChain, no hook is called, and the busy state and file object are left as they
    // are.
    mStartupState = kStartupNoCheck;
    RemoveDownloads();
}

// A failure after the update was accepted: the chain stops, the downloads go,
// the program folder stays as it was.
void UpdateChain::FailChain(const QString& reason)
{
    mLastError = reason;
    mStartupState = kStartupNoCheck;
    mUpdateListMode = false;
    // Dropping the file object aborts a download still running and removes its partial file.
    mFileThread.reset();
    RemoveDownloads();
    SetBusy(false);
    if (mHooks.failed)
        mHooks.failed(reason);
}

void UpdateChain::RemoveDownloads()
{
    for (const QString& path : std::as_const(mDownloaded))
        QFile::remove(path);
    mDownloaded.clear();
}

void UpdateChain::SetBusy(bool busy)
{
    // Without a GUI application there is no cursor to change; mBusy keeps setOverrideCursor and
    // restoreOverrideCursor paired, since override cursors stack.
    if (busy == mBusy || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    mBusy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

void UpdateChain::Post(unsigned id)
{
    // Without a window to tell, the chain just stops here.
    (void)PostMessage(mHooks.window, id);
}

} // namespace talvero
