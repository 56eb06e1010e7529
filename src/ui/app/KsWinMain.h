// The main window: creates and owns the long-lived windows and the shared
// settings record, loads the settings at start and writes them at close, lays
// out the menu bar and the screens, switches screens, languages and the
// user-interface states, and closes only through the Exit command.
#pragma once

#include "core/app/AcquisitionState.h"
#include "core/app/ScreenSelector.h"
#include "core/comm/CommConfig.h"
#include "core/data/StsData.h"
#include "core/platform/ResumeWatcher.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

class TKsBtn;
class TKsWin_Download;
class TKsWin_ErrMsg;
class TKsWin_Graph;
class TKsWin_MenuBar;
class TKsWin_Msg;
class TKsWin_Status;
class QUrl;

namespace talvero {
class DialogProvider;
class Launcher;
class UpdateChain;
} // namespace talvero

class TKsWin_Main : public QWidget {
    Q_OBJECT
public:
    // arguments: the command line without the program name. The dialog
    // provider runs every modal dialog of the main window and of the windows
    // it makes; it must outlive the window.
    TKsWin_Main(const QStringList& arguments, talvero::DialogProvider& dialogs, QWidget* owner = nullptr);
    // launcher opens the manuals, the maker's page and an update's installer
    // (without it the window opens them on the desktop); it must outlive the
    // window.
    TKsWin_Main(const QStringList& arguments, talvero::DialogProvider& dialogs, talvero::Launcher& launcher,
                QWidget* owner = nullptr);
    ~TKsWin_Main() override;

    // False when the first-start language dialog was closed without OK: the
    // program then ends without showing the window.
    bool StartAccepted() const { return mStartAccepted; }

    void FormCreate();
    void FormResize();
    void mfOnPowerBroadcast(int eventCode);

    // Menu commands.
    void mfShowConnectMenu();
    void mfShowGraphScreen();
    void mfShowStatusScreen();
    void mfShowMakeGram();
    void mfShowPPTAnalyze();
    void mfShowDownload();
    void mfShowSetup();
    void mfNextLanguage();
    void mfExit();

    void mfSetUiState(int state);
    void mfSetLanguage(int languageBase);
    // The first-start language dialog; false when it was closed without OK.
    [[nodiscard]] bool mfSelectLanguage();
    static QString mfGetVersion();
    // The main window's modal box: flag word and texts as the message box takes them.
    int mfMsgBox(unsigned flags, const QString& secondText, const QString& firstText);
    static bool mfProbeComPort(const QString& portName);
    // The start-up COM step: the port chooser, shown unless the stored port
    // opens, and the link decided from its answer.
    void mfStartupComConnect();

    void mfOnPreviewShown();
    void mfOnPreviewClosed();

    // The update check and the downloads of an accepted update.
    [[nodiscard]] bool mfFetchUpdateIni(const QUrl& address, const QString& folder);
    [[nodiscard]] bool mfFetchUpdateList(const QUrl& address, const QString& folder);
    [[nodiscard]] bool mfFetchUpdateFile(const QUrl& address, const QString& folder);
    static bool mfIsNewerVersion(const QString& ownVersion, const QString& listVersion);
    void mfOnUpdateListFetched();
    void mfOnUpdateIniFetched();
    void mfOnUpdateFileFetched();
    void mfOnUpdateListReady();

    void acChangeNowSetExecute();
    void acChangeGrpStsExecute();

    // The screen the machine's selector asks for during acquisition; the
    // estimated-ground-condition window stays as it is.
    void mfSwitchScreen(talvero::SelectorScreen screen);

    TKsWin_MenuBar* MenuBar() const { return mMenuBar.get(); }
    TKsWin_Graph* Graph() const { return mGraph.get(); }
    TKsWin_Status* Status() const { return mStatus.get(); }
    TKsWin_Msg* StatusBox() const { return mMsg.get(); }
    TKsWin_Msg* SecondBox() const { return mMsg2.get(); }
    TKsWin_Download* Download() const { return mDownload.get(); }
    TKsWin_ErrMsg* ErrMsg() const { return mErrMsg.get(); }
    // 0 no update check result, 1 no update, 2 an accepted update is being installed.
    int StartupState() const { return mStartupState; }
    int LanguageBase() const { return mLangBase; }
    int CurrentUiState() const { return mUiState; }
    bool AskComPort() const { return mAskComPort; }
    const QString& ComName() const { return mComName; }
    int LinkMode() const { return mLinkMode; }
    bool StartupAutoConnect() const { return mStartupAutoConnect; }
    const TCommConfig& CommConfig() const { return mCommConfig; }
    const TNVOXSetup& SetupData() const { return mSetupData; }
    // The default soil column: the pattern list of the start language and the default borehole log.
    const TPIn_Histogram& SoilColumn() const { return mSoilColumn; }

    // Kept by the acquisition control; Exit decides on it.
    talvero::AcquisitionState mAcquisition;

    // The machine status lists: the status panel builds them, the live
    // decoding fills them by position.
    talvero::StatusList NowSts;
    talvero::StatusList SetSts;

    // Ends the program once an update's installer was opened; by default the
    // application's event loop ends, without the closing steps.
    std::function<void()> mTerminate;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    TKsWin_Main(const QStringList& arguments, talvero::DialogProvider& dialogs, talvero::Launcher* launcher,
                QWidget* owner);
    void mfRunUpdateCheck();
    void mfOnUpdateFailed(const QString& reason);
    void mfOnInstallerNotOpened(const QString& installerPath);
    // Ctrl+Alt+S: the communication settings dialog, then the settings read again.
    void FormKeyDown(QKeyEvent* event);
    bool FormCloseQuery();
    void FormClose();
    void mfShowScreen(QWidget* shown);
    std::array<QWidget*, 6> mfScreens() const;

    std::unique_ptr<TKsWin_MenuBar> mMenuBar;
    std::unique_ptr<TKsWin_Status> mStatus; // machine status panel
    // Screen windows and the error-text window built by later work: each slot
    // stays empty until its window exists, and every step skips an empty slot.
    std::unique_ptr<TKsWin_Graph> mGraph;       // graph window
    std::unique_ptr<QWidget> mMakeGram;         // borehole-log editor
    std::unique_ptr<QWidget> mPPTAnalyze;       // estimated-ground-condition window
    std::unique_ptr<TKsWin_Download> mDownload; // manuals window
    std::unique_ptr<QWidget> mSetup;            // settings window
    std::unique_ptr<TKsWin_Msg> mMsg;           // status box of the connection steps
    std::unique_ptr<TKsWin_ErrMsg> mErrMsg;     // error-text window
    std::unique_ptr<TKsWin_Msg> mMsg2;          // second modeless box, kept hidden

    // Buttons of the child windows switched by the user-interface states (not owned).
    TKsBtn* mBtnStart = nullptr;
    TKsBtn* mBtnStop = nullptr;
    TKsBtn* mBtnGraphMenu = nullptr;
    TKsBtn* mBtnGramMenu = nullptr;
    TKsBtn* mBtnSetupRegist = nullptr;
    TKsBtn* mBtnPPTMenu = nullptr;

    int mLangBase = 0;
    int mLinkMode = 0; // 0 none, 1 USB, 2 relay server, 3 COM; the graph window reads it
    TPIn_Histogram mSoilColumn;
    TNVOXSetup mSetupData;
    QString mComName;
    TCommConfig mCommConfig;
    bool mStartupAutoConnect = false; // the start-up COM link starts acquisition by itself
    QStringList mArguments;

    talvero::DialogProvider& mDialogs;
    std::unique_ptr<talvero::Launcher> mOwnLauncher; // when no launcher was given
    talvero::Launcher& mLauncher;
    std::unique_ptr<talvero::UpdateChain> mUpdate;
    int mStartupState = 0;
    bool mConstructed = false;
    bool mAskComPort = false; // the COM chooser is shown even when the stored port opens
    bool mCloseAllowed = false;
    bool mWindowsCreated = false;
    bool mStartAccepted = true;
    int mSavedUiState = 0;
    talvero::ResumeWatcher mResumeWatcher;
    int mUiState = 0;
};
