/*
 * The program's main window: the constructor reads the application-mode file beside the program,
 * may ask for a language on a first start, sets the link and state flags, and then runs
 * FormCreate. Six screen widgets share the client area; FormResize gives each the same rectangle,
 * and the show methods make one visible and hide the rest. mfSetUiState turns a state number into
 * enabled screens and buttons, and keeps the last idle-to-receiving state so that closing a
 * preview can return to it. Closing works only through mfExit, which arms mCloseAllowed;
 * closeEvent then saves the application-mode file.
 */
#include "app/KsWinMain.h"

#include "Version.h"
#include "app/Catalogue.h"
#include "app/KsBtn.h"
#include "app/ComPortProbe.h"
#include "app/ExitPlan.h"
#include "app/MainLayout.h"
#include "app/StartupPlan.h"
#include "app/UiState.h"
#include "platform/Folders.h"
#include "platform/MsgEvent.h"
#include "settings/AppModeFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
// Gives the path of the named file in the program folder; loading and saving the application-mode
// file both go through it, so they use the same file.
QString besideProgram(const char* name)
{
    return PathBeside(ProgramFolder(), QString::fromLatin1(name));
}
} // namespace

TKsWin_Main::TKsWin_Main(const QStringList& arguments, QWidget* owner)
    : QWidget(owner), mArguments(arguments)
{
    setMinimumSize(1180, 720);
    resize(1164, 693);
    setAttribute(Qt::WA_DeleteOnClose, false);

    mSetupData.COM.clear();
    mSetupData.UpdateChannel = QStringLiteral("0");
    // Asked of the program folder before anything is loaded or saved in this window.
    const bool firstStart = IsFirstStart(ProgramFolder());
    QString error;
    // A failed load only logs a warning; the window goes on with whatever mSetupData holds.
    if (!LoadAppModeFile(mSetupData, besideProgram(kAppModeFileName), &error))
        qWarning("%s", qUtf8Printable(error));
    mLangBase = mSetupData.LanguageBase;
    mComName = mSetupData.COM;

    // If the language dialog is not accepted, the constructor stops here: mStartAccepted is false,
    // and neither mWindowsCreated nor FormCreate is reached.
    if (firstStart && !mfSelectLanguage()) {
        mStartAccepted = false;
        return;
    }

    mWindowsCreated = true;
    mDataReceived = false;

    mAskComPort = false;

    mLinkMode = 0;
    mReceiving = false;
    mPausing = false;
    mStopping = false;
    mLocationReceived = true;

    // mfSetUiState may also record idle as the saved state, so the next line has to come after it
    // to leave 0 there.
    mfSetUiState(kUiIdle);
    mSavedUiState = 0;

    // Only the Exit command closes the program: the frame offers no close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint);
    const QString baseTitle = QApplication::applicationName() + QStringLiteral(" Version ") + mfGetVersion();
    setWindowTitle(baseTitle + QStringLiteral(" - ( *.pilx )"));

    // Any close request is refused until mfExit sets this flag.
    mCloseAllowed = false;

    FormCreate();
}

// Releases the screens in a fixed order; the error window goes last.
TKsWin_Main::~TKsWin_Main()
{
    mPPTAnalyze.reset();
    mGraph.reset();
    mStatus.reset();
    mMakeGram.reset();
    mDownload.reset();
    mSetup.reset();
    mErrMsg.reset();
}

void TKsWin_Main::FormCreate()
{
    mStartupAutoConnect = false;

    // Only an open-file action can ask for the COM port; other actions leave mAskComPort false.
    const TStartupFile start = PlanStartupFile(mArguments, mComName);
    if (start.Action == TStartupAction::OpenFile && start.AskComPort)
        mAskComPort = true;

    FormResize();
}

// Every existing screen gets the rectangle computed from the client size with a menu width of 0,
// and null screens are skipped. The error window is then placed relative to the client area.
void TKsWin_Main::FormResize()
{
    const QSize client = size();
    const int menuWidth = 0;
    const QRect screen = ScreenWindowGeometry(client, menuWidth);
    for (QWidget* w : mfScreens()) {
        if (w)
            w->setGeometry(screen);
    }
    if (mErrMsg)
        mErrMsg->move(ErrorWindowPosition(mErrMsg->geometry(), client));
}

void TKsWin_Main::mfOnPowerBroadcast(int eventCode)
{
    constexpr int kResumeFromSuspend = 7;
    if (eventCode == kResumeFromSuspend && mWindowsCreated)
        FormResize();
}

// The order of the screens here is the order that FormResize and mfShowScreen go through them.
std::array<QWidget*, 6> TKsWin_Main::mfScreens() const
{
    return {mGraph.get(), mStatus.get(), mMakeGram.get(), mPPTAnalyze.get(), mDownload.get(), mSetup.get()};
}

// The chosen screen is shown before the others are hidden. A null argument shows nothing and hides
// every screen.
void TKsWin_Main::mfShowScreen(QWidget* shown)
{
    if (shown)
        shown->setVisible(true);
    for (QWidget* w : mfScreens()) {
        if (w && w != shown)
            w->setVisible(false);
    }
}

void TKsWin_Main::mfHidePreviews() {}

void TKsWin_Main::mfShowConnectMenu() {}

void TKsWin_Main::mfShowGraphScreen()
{
    mfHidePreviews();
    mfShowScreen(mGraph.get());
}

void TKsWin_Main::mfShowStatusScreen()
{
    mfHidePreviews();
    mfShowScreen(mStatus.get());
}

void TKsWin_Main::mfShowMakeGram()
{
    mfHidePreviews();
    mfShowScreen(mMakeGram.get());
}

void TKsWin_Main::mfShowPPTAnalyze()
{
    mfHidePreviews();
    mfShowScreen(mPPTAnalyze.get());
}

void TKsWin_Main::mfShowDownload()
{
    mfHidePreviews();
    mfShowScreen(mDownload.get());
}

// Unlike the other show methods, this one hides no screen: setup is raised over them, and a
// visible error window is raised again so that it stays on top.
void TKsWin_Main::mfShowSetup()
{
    mfHidePreviews();
    if (!mSetup)
        return;
    mSetup->setVisible(true);
    mSetup->raise();
    if (mErrMsg && mErrMsg->isVisible())
        mErrMsg->raise();
}

void TKsWin_Main::acChangeNowSetExecute()
{
    if (mStatus && mStatus->isVisible())
        mfShowStatusScreen();
}

// Switches between the graph and status screens: if the graph is visible, status is shown;
// otherwise the graph is shown.
void TKsWin_Main::acChangeGrpStsExecute()
{
    if (mGraph && mGraph->isVisible())
        mfShowStatusScreen();
    else
        mfShowGraphScreen();
}

void TKsWin_Main::mfNextLanguage()
{
    mfSetLanguage(nextLanguageBase(mLangBase));
}

// Stored in both mSetupData and mLangBase, so the language is saved by FormClose.
void TKsWin_Main::mfSetLanguage(int languageBase)
{
    mSetupData.LanguageBase = languageBase;
    mLangBase = languageBase;
    FormResize();
}

bool TKsWin_Main::mfSelectLanguage()
{
    QDialog dialog(this);
    dialog.setWindowTitle(catalogueText(0, 6600));
    dialog.setFixedSize(250, 110);

    auto* icon = new QLabel(&dialog);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize, iconSize));
    icon->setGeometry(10, 14, iconSize, iconSize);

    auto* languages = new QComboBox(&dialog);
    languages->setObjectName(QStringLiteral("mcbLanguage"));
    languages->setGeometry(50, 20, 190, languages->sizeHint().height());
    // The list order decides the stored base, because the result is the chosen index times 10000.
    for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese})
        languages->addItem(catalogueText(base, 6601));
    languages->setCurrentIndex(0);

    auto* note = new QLabel(catalogueText(0, 6602), &dialog);
    note->setGeometry(50, 45, 195, note->sizeHint().height());

    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    ok->setGeometry(160, 72, 75, 25);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    // Closing the dialog without OK gives false, which stops the constructor.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // For example, the third entry gives 20000.
    mLangBase = languages->currentIndex() * 10000;
    mSetupData.LanguageBase = mLangBase;
    return true;
}

QString TKsWin_Main::mfGetVersion()
{
    // The four version macros are joined with dots, for example 1.2.3.4.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TALVERO_VERSION_MAJOR)
        .arg(TALVERO_VERSION_MINOR)
        .arg(TALVERO_VERSION_PATCH)
        .arg(TALVERO_VERSION_TWEAK);
}

bool TKsWin_Main::mfProbeComPort(const QString& portName)
{
    return ProbeComPort(portName);
}

void TKsWin_Main::mfSetUiState(int state)
{
    // For a state without rules, nothing is enabled or disabled, but mUiState and the saved state
    // are still updated.
    if (const std::optional<TUiStateRules> rules = UiStateRules(state)) {
        const TUiStateRules& r = *rules;
        if (mGraph) {
            mGraph->setEnabled(r.GraphEnabled);
            mGraph->setAcceptDrops(r.GraphAcceptsDrops);
        }
        for (QWidget* w : {mStatus.get(), mMakeGram.get()}) {
            if (w)
                w->setEnabled(r.StatusAndGramEnabled);
        }
        for (QWidget* w : {mDownload.get(), mSetup.get()}) {
            if (w)
                w->setEnabled(r.DownloadAndSetupEnabled);
        }
        const std::pair<TKsBtn*, bool> buttons[] = {
            {mBtnStart, r.StartButton},         {mBtnStop, r.StopButton},
            {mBtnGraphMenu, r.MenuButtons},     {mBtnGramMenu, r.MenuButtons},
            {mBtnPPTMenu, r.MenuButtons},       {mBtnSetupRegist, r.SetupRegistButton},
        };
        for (const auto& [button, enabled] : buttons) {
            if (button)
                button->SetEnabled(enabled);
        }
    }
    mUiState = state;
    // Only states from idle to receiving are saved. A preview state therefore never replaces the
    // saved state, and mfOnPreviewClosed can return to the state from before the preview.
    if (state >= kUiIdle && state <= kUiReceiving)
        mSavedUiState = state;
}

void TKsWin_Main::mfOnPreviewShown()
{
    mfSetUiState(kUiPreview);
}

void TKsWin_Main::mfOnPreviewClosed()
{
    mfSetUiState(mSavedUiState);
}

bool TKsWin_Main::mfAcquiring() const
{
    // A missing button counts as disabled, so without both buttons this gives false.
    const bool startEnabled = mBtnStart && mBtnStart->IsEnabled();
    const bool stopEnabled = mBtnStop && mBtnStop->IsEnabled();
    return !startEnabled && stopEnabled;
}

void TKsWin_Main::mfExit()
{
    // When the plan asks, it is planned again with the Other answer, and no dialog is shown. The
    // steps then run in this order: suppress the end popup, click Stop, save the record, and
    // close.
    const TExitFlags flags{mfAcquiring(), mReceiving, mPausing, mStopping, mDataReceived};
    TExitPlan plan = PlanExit(flags);
    if (plan.Ask)
        plan = PlanExit(flags, TExitAnswer::Other);
    if (plan.SuppressEndPopup && mGraphExitHooks.SuppressEndPopup)
        mGraphExitHooks.SuppressEndPopup();
    if (plan.StopAcquisition && mBtnStop)
        mBtnStop->Click();
    if (plan.SaveRecord && mGraphExitHooks.SaveRecordAsEndOfPile)
        mGraphExitHooks.SaveRecordAsEndOfPile();
    if (!plan.Close)
        return;
    // Without this flag, FormCloseQuery would refuse the close that close() sends.
    mCloseAllowed = true;
    close();
}

// The permission is used up by the first close it allows, so every later close needs another
// mfExit.
bool TKsWin_Main::FormCloseQuery()
{
    if (!mCloseAllowed)
        return false;
    mCloseAllowed = false;
    return true;
}

void TKsWin_Main::FormClose()
{
    QString error;
    if (!SaveAppModeFile(mSetupData, besideProgram(kAppModeFileName), &error))
        qWarning("%s", qUtf8Printable(error));
}

void TKsWin_Main::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The application-mode file is saved only on a close that was allowed.
    FormClose();
    event->accept();
}

void TKsWin_Main::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resize events that arrive before the windows exist are passed to QWidget only.
    if (mWindowsCreated)
        FormResize();
}

void TKsWin_Main::customEvent(QEvent* event)
{
    // Events that are not TMsgEvent go to QWidget's handler.
    const TMsgEvent* msg = AsMsgEvent(event);
    if (!msg) {
        QWidget::customEvent(event);
        return;
    }
}
