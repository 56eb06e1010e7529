// The update check at start-up and the downloads of an accepted update. The
// check refreshes "url.ini" from the update server, downloads the update list
// named there, compares its version with the program's own and asks the two
// questions; the chain of an accepted update then downloads the list's files
// into the tmp folder one after another, driven by the window messages its
// downloads post, moves them into the program folder all or nothing, opens the
// installer and ends the program. Nothing of the installed program changes
// unless every file arrived whole over a verified connection.
#pragma once

#include "core/app/TIdHTTPGetThread.h"
#include "core/app/UpdateHttpClient.h"

#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

namespace talvero {

class Launcher;

// Start-up states: the outcome of the check.
constexpr int kStartupNoCheck = 0;        // no check result: no "url.ini", an empty first line, a failure
constexpr int kStartupNoUpdate = 1;       // not newer, or a question answered No
constexpr int kStartupUpdateAccepted = 2; // the downloads of the update run

// Catalogue ids of the two questions.
constexpr int kTextAskUpdate = 682; // "Do you want to update?"
constexpr int kTextAskQuit = 683;   // "Do you want to quit the application?"

struct UpdateChainSetup {
    QString serverAddress; // scheme and host of the update server; empty: no check at all
    QString programFolder; // holds "url.ini" and receives the files of an update
    QString tmpFolder;     // downloads land here first
    QString ownVersion;    // four dotted numbers
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
};

struct UpdateChainHooks {
    QObject* window = nullptr;              // receives the WM_KS_UPDATE_* messages
    std::function<bool(int textId)> askYes; // one of the two questions; true for Yes
    Launcher* launcher = nullptr;           // opens the installer
    std::function<void()> terminate;        // ends the program once the installer was opened
    // An accepted update stopped: the tmp files are gone, the program folder
    // is as it was, the start-up state is back to 0.
    std::function<void(const QString& reason)> failed;
    // The files are in place but the installer could not be opened.
    std::function<void(const QString& installerPath)> installerNotOpened;
};

class UpdateChain {
public:
    UpdateChain(UpdateChainSetup setup, UpdateChainHooks hooks);
    ~UpdateChain();
    UpdateChain(const UpdateChain&) = delete;
    UpdateChain& operator=(const UpdateChain&) = delete;

    // The check of the main window's constructor. Leaves the start-up state at
    // 0, 1 or 2; with 2 the first download of the chain has run and the chain
    // goes on from the messages it posts.
    void RunStartupCheck(const QString& channelName);

    // One download each: HEAD (following redirects), then GET of the final
    // address into folder + its last path segment. They return once the
    // download has ended; false when nothing was downloaded (server
    // unreachable or refusing, no usable file name).
    [[nodiscard]] bool FetchUpdateIni(const QUrl& address, const QString& folder);
    [[nodiscard]] bool FetchUpdateList(const QUrl& address, const QString& folder);
    [[nodiscard]] bool FetchUpdateFile(const QUrl& address, const QString& folder);

    // Handlers of the four update messages.
    void OnUpdateListFetched(); // WM_KS_UPDATE_LIST_DONE
    void OnUpdateIniFetched();  // WM_KS_UPDATE_INI_DONE
    void OnUpdateFileFetched(); // WM_KS_UPDATE_FILE_DONE
    void OnUpdateListReady();   // WM_KS_UPDATE_NEXT
    // Runs the handler of an update message; false for any other id.
    bool Dispatch(unsigned id);

    int StartupState() const { return mStartupState; }
    bool ListMode() const { return mUpdateListMode; }
    const QStringList& UpdateLines() const { return mUpdateLines; }
    QString DownloadPath() const { return mDownloadPath; }
    // Why the check or the chain stopped; empty when it did not.
    QString LastError() const { return mLastError; }

private:
    enum class Kind {
        Ini,
        List,
        File
    };

    [[nodiscard]] bool Fetch(Kind kind, const QUrl& address, const QString& folder);
    std::unique_ptr<TIdHTTPGetThread>& Slot(Kind kind);
    void RefreshIndex(const QString& channelName);
    void CheckList();
    [[nodiscard]] bool ReadListLines(const QString& path);
    void FinishUpdate();
    void FailCheck(const QString& reason);
    void FailChain(const QString& reason);
    void RemoveDownloads();
    void SetBusy(bool busy);
    void Post(unsigned id);
    // A handler that arrives while a download is awaited runs after it.
    [[nodiscard]] bool DeferWhileWaiting(unsigned id);

    UpdateChainSetup mSetup;
    UpdateChainHooks mHooks;
    std::unique_ptr<UpdateHttpClient> mIdHttp;

    int mStartupState = kStartupNoCheck;
    QString mUpdateAddress;
    QUrl mUpdateUri;
    QString mDownloadPath;
    QString mUpdateListFile;
    QString mListPath; // the list whose lines are in mUpdateLines
    QStringList mUpdateLines;
    bool mUpdateListMode = false;
    int mUpdateFileIndex = 0;
    std::unique_ptr<TIdHTTPGetThread> mListThread;
    std::unique_ptr<TIdHTTPGetThread> mIniThread;
    std::unique_ptr<TIdHTTPGetThread> mFileThread;

    QStringList mDownloaded; // files this check wrote into the tmp folder
    QList<unsigned> mDeferred;
    bool mWaiting = false;
    bool mBusy = false;
    QString mLastError;
};

} // namespace talvero
