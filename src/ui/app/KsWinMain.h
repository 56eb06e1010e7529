// The main window: creates and owns the long-lived windows, the shared
// settings record and the communication thread, loads the settings at start
// and writes them at close, lays out the menu bar and the screens, switches
// screens, languages and the user-interface states, runs the link to the
// machine set (KsWinMainLink.cpp) and the live acquisition
// (KsWinMainLive.cpp), and closes only through the Exit command.
#pragma once

#include "core/app/AcquisitionState.h"
#include "core/app/ExitPlan.h"
#include "core/app/MainFiles.h"
#include "core/app/ScreenSelector.h"
#include "core/comm/CommConfig.h"
#include "core/comm/MacShipRecord.h"
#include "core/comm/UsbLink.h"
#include "core/data/StsData.h"
#include "core/platform/QtTranslations.h"
#include "core/platform/ResumeWatcher.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class TKsBtn;
class TMsgEvent;
class TKsWin_Download;
class TKsWin_ErrMsg;
class TKsWin_Graph;
class TKsWin_MakeGram;
class TKsWin_PPTAnalyze;
class TKsWin_PPTAnalyzePreview;
class TKsWin_MenuBar;
class TKsWin_Setup;
class TKsWin_Msg;
class TKsWin_Status;
class QUrl;

namespace talvero {
class DialogProvider;
class Launcher;
class RepeatingTimer;
class UpdateChain;
} // namespace talvero

namespace mac_comm {
class TMacCommThread;
}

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
    // Print of the estimation window: the estimation report preview over it,
    // made on the first use and kept with the estimation window.
    void mfShowPPTReport();
    void mfShowDownload();
    void mfShowSetup();
    void mfNextLanguage();
    void mfExit();
    // The session ends (a shutdown or logout, a signal to end the program):
    // Exit's work without its questions. A recording stops and its pile is
    // saved under its automatic names, the piles the disk refused are tried
    // again, the settings files are written, and the program ends; what
    // cannot be written keeps its logs. Only the first request counts.
    void mfEndSession();
    // The session is saved, which is no end of it (a logout may still be
    // cancelled): what can be saved is, without a question, a box or a stop.
    // A recording goes on, its log flushed; the piles the disk refused are
    // tried again; the settings files are written as at close.
    void mfSaveSession();

    void mfSetUiState(int state);
    void mfSetLanguage(int languageBase);
    // Qt's own texts in the language; a missing translation is only logged.
    void mfApplyQtTranslations(int languageBase);
    // The first-start language dialog; false when it was closed without OK.
    [[nodiscard]] bool mfSelectLanguage();
    static QString mfGetVersion();
    // The main window's modal box: flag word and texts as the message box
    // takes them. Once the session ends no box is shown: the texts go to the
    // error output and the result is 2 (Cancel).
    int mfMsgBox(unsigned flags, const QString& secondText, const QString& firstText);
    static bool mfProbeComPort(const QString& portName);
    // The start-up COM step: the port chooser, shown unless the stored port
    // opens, and the link decided from its answer.
    void mfStartupComConnect();

    void mfOnPreviewShown();
    void mfOnPreviewClosed();
    // The settings window hid: after a registration the shared settings
    // reach the current pile, the graph window and the status panel.
    void mfOnSettingsChanged();

    // The connect commands of the connect drop-down.
    void mfConnectCom();
    void mfConnectUsb();
    void mfConnectRelay();

    // Connection control: the link to the machine set as a state machine on
    // posted messages (KsWinMainLink.cpp).
    //
    // Starts the link of the current link mode.
    void mfConnect();
    // The user's disconnect (menu slot 0 while connected).
    void mfDisconnect();
    // Arms the delay timer: 0 the connect step (500 ms), 1 closing the status
    // box (500 ms), 2 the data-button poll (2000 ms); -1 stops it.
    void mfSetDelay(int type);
    void mtmDlyTimer_Connect();
    void mtmDlyTimer_MsgClose();
    void mtmDlyTimer_ReqPause();
    void mfShowMsg(unsigned flags, const QString& text, int textId, const QString& detail);
    void mfClearMsg();
    // The COM presence check, every 1000 ms while a COM link is up.
    void mf422ConnCheck();

    void mfOnMsgOk();
    void mfOnMsgCancel();
    void mfOnMsgYes();
    void mfOnMsgNo();
    void mfOnMsgClose();
    void mfOnMsgHidden();
    void mfOnMsgRef1();
    void mfOnMsgRef2();
    void mfOnConnectReq();
    void mfOnDisconnectReq(qintptr wParam, qintptr lParam);
    void mfOnRelayLoginReq();
    void mfOnConnected(int result);
    void mfOnDisconnected(int result, qintptr lParam);
    void mfOnStartCommReply(int result, qintptr lParam);
    void mfOnEndCommReply(int result);
    void mfOnRelayLoginReply(int result);
    // Passes a request on to the communication thread unchanged.
    void mfForwardToThread(const TMsgEvent& msg);
    // Passes a result on to the graph window unchanged.
    void mfForwardToGraph(const TMsgEvent& msg);

    // Acquisition control (KsWinMainLive.cpp).
    void mfOnLiveStartReq();
    void mfOnLiveData(int result, const QByteArray& block);
    void mfOnButtonCheckReq();
    void mfOnButtonReply(qintptr lParam);
    void mfOnLiveStopReq();
    // result: the stop's result code, 0 when the machine stopped.
    void mfOnLiveStopped(int result);
    // Live data or their stop failed (result code): the acquisition ends
    // with the failure shown, and the pile received so far is kept as on a
    // lost link; the link stays.
    void mfOnAcquisitionFailed(int result);
    void mfOnReadLocationReq(qintptr wParam, qintptr lParam);
    void mfOnLocationReply(int result, const QByteArray& block);
    // The screen the machine's selector asks for after the newest sample of
    // the graph window's record.
    void mfSwitchScreenBySelector();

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
    TKsWin_MakeGram* MakeGram() const { return mMakeGram.get(); }
    TKsWin_Setup* Setup() const { return mSetup.get(); }
    TKsWin_PPTAnalyze* PPTAnalyze() const { return mPPTAnalyze.get(); }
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
    mac_comm::TMacCommThread* CommThread() const { return mCommThread.get(); }
    bool PendingDisconnect() const { return mPendingDisconnect; }
    bool LocationSupported() const { return mLocationSupported; }
    unsigned BoxFlags() const { return mBoxFlags; }
    int BoxTextId() const { return mBoxTextId; }
    const QString& BoxDetail() const { return mBoxDetail; }
    const qev_struct::_mac_ship_record_information& PowerUnitRecord() const { return mPowerUnitRecord; }
    const qev_struct::_mac_ship_record_information& PilerRecord() const { return mPilerRecord; }
    // How the USB link finds its device (by default the machine's through
    // libusb); for a link to a device of the tests' own.
    void SetUsbOpener(talvero::UsbOpener opener) { mUsbOpener = std::move(opener); }
    // The shared settings record, for the switches the acquisition reads.
    TNVOXSetup& SetupDataRef() { return mSetupData; }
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

    // The single delay timer and the COM presence timer; a test may run
    // them on a hand-stepped clock.
    talvero::RepeatingTimer* mtmDelay = nullptr;
    talvero::RepeatingTimer* mtm422ConnCheck = nullptr;

    // Told of each connection step the status box reports, after the box
    // was set: its flag word, text id and detail; lets a caller follow the steps.
    std::function<void(unsigned flags, int textId, const QString& detail)> mOnBoxStep;

    // Ends the program once an update's installer was opened; by default the
    // application's event loop ends, without the closing steps.
    std::function<void()> mTerminate;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // Writes the files of the close; returns why each that failed did.
    QStringList mfWriteClosingFiles();
    // Exit's questions and what follows from the answers.
    void mfExitAsked();
    // The stop and save of Exit's plan: a pile being recorded ends now,
    // with every row it holds. False when its files were refused.
    bool mfEndPileForExit(const talvero::ExitPlan& plan);
    void mfShowScreen(QWidget* shown);
    // Posts to the main window itself; the message is queued behind the
    // ones already waiting.
    void mfPostSelf(unsigned id, qintptr wParam = 0, qintptr lParam = 0);
    void mfPostThread(unsigned id, qintptr wParam = 0, qintptr lParam = 0, QByteArray payload = {});
    // Stores the step's box and shows it.
    void mfShowStep(unsigned flags, int textId, const QString& detail);
    void mfCloseCancelledLink();
    // Resumes, terminates, waits for and deletes the communication thread;
    // stopMachine: the thread first tells the machine to stop its live data,
    // within a bound, so that a machine that does not answer holds up
    // nothing for long.
    void mfEndCommThread(bool stopMachine = false);
    // The connect menu as a link is up (1) or gone (0).
    void mfSetConnectMenu(int state);
    // The location request or, without one, the thread's request with the
    // delay timer role for it; shared by the button check and the stop.
    [[nodiscard]] bool mfRequestLocation();
    std::array<QWidget*, 6> mfScreens() const;
    // The settings window's file buttons and the pile and estimation inputs
    // that acquisition must not change.
    void mfSetSetupInputsEnabled(bool enabled);

    std::unique_ptr<TKsWin_MenuBar> mMenuBar;
    std::unique_ptr<TKsWin_Status> mStatus; // machine status panel
    // The screen windows and the error-text window, created by the
    // constructor and deleted with the main window.
    std::unique_ptr<TKsWin_Graph> mGraph;           // graph window
    std::unique_ptr<TKsWin_MakeGram> mMakeGram;     // borehole-log editor
    std::unique_ptr<TKsWin_PPTAnalyze> mPPTAnalyze; // estimated-ground-condition window
    // The estimation report preview, a child of the estimation window, which
    // deletes it.
    QPointer<TKsWin_PPTAnalyzePreview> mPPTPreview;
    std::unique_ptr<TKsWin_Download> mDownload; // manuals window
    std::unique_ptr<TKsWin_Setup> mSetup;       // settings window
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
    // Qt's own dialogs speak the language of the program.
    talvero::QtTranslations mQtTranslations;
    int mLinkMode = 0; // 0 none, 1 USB, 2 relay server, 3 COM; the graph window reads it
    TPIn_Histogram mSoilColumn;
    TNVOXSetup mSetupData;
    QString mComName;
    TCommConfig mCommConfig;
    bool mStartupAutoConnect = false; // the start-up COM link starts acquisition by itself

    // The communication thread while a link exists.
    std::unique_ptr<mac_comm::TMacCommThread> mCommThread;
    talvero::UsbOpener mUsbOpener;
    // The reply each connection step awaits.
    bool mPendingConnect = false;
    bool mPendingRelayLogin = false;
    bool mPendingStartComm = false;
    bool mPendingEndComm = false;
    bool mPendingDisconnect = false; // the next disconnection is an expected one
    bool mBoxCancelled = false;      // Cancel was pressed in the status box
    bool mBoxClosed = false;         // Close was pressed: the box is not shown again
    unsigned mBoxFlags = 0;
    int mBoxTextId = 0;
    QString mBoxText;
    QString mBoxDetail;
    bool mLocationSupported = false; // the piler answers location requests
    qev_struct::_mac_ship_record_information mPilerRecord;
    qev_struct::_mac_ship_record_information mPowerUnitRecord;
    QStringList mArguments;
    // Settings files that could not be read at start: named to the user, and
    // at close replaced only where their bytes were kept in a copy.
    QList<talvero::DamagedSettingsFile> mDamagedSettings;

    talvero::DialogProvider& mDialogs;
    std::unique_ptr<talvero::Launcher> mOwnLauncher; // when no launcher was given
    talvero::Launcher& mLauncher;
    std::unique_ptr<talvero::UpdateChain> mUpdate;
    int mStartupState = 0;
    bool mConstructed = false;
    bool mAskComPort = false; // the COM chooser is shown even when the stored port opens
    QString mStartupFile;     // named on the command line, opened once the window is shown
    bool mCloseAllowed = false;
    bool mClosed = false;
    // Piles the machine's data button has started, so that Exit sees one
    // that began while it asked.
    int mPilesByButton = 0;
    bool mSessionEnding = false;
    bool mWindowsCreated = false;
    bool mStartAccepted = true;
    int mSavedUiState = 0;
    talvero::ResumeWatcher mResumeWatcher;
    int mUiState = 0;
};
