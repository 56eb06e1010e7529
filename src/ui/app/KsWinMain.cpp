#include "ui/app/KsWinMain.h"

#include "core/app/ExitPlan.h"
#include "core/app/MainFiles.h"
#include "core/app/MainLayout.h"
#include "core/app/MakerAddresses.h"
#include "core/app/MsgBoxLayout.h"
#include "core/app/StartupPlan.h"
#include "core/app/UiState.h"
#include "core/app/UpdateChain.h"
#include "core/app/UpdateVersion.h"
#include "core/comm/ComPortProbe.h"
#include "core/comm/MacCommThread.h"
#include "core/data/PInData.h"
#include "core/files/PildWriter.h"
#include "core/files/TemporaryLog.h"
#include "core/graph/DataLines.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/Launcher.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/RepeatingTimer.h"
#include "core/platform/Version.h"
#include "core/settings/AppModeFile.h"
#include "core/soil/FigureList.h"
#include "core/soil/PInHistogram.h"
#include "ui/app/KsWinDownload.h"
#include "ui/app/KsWinErrMsg.h"
#include "ui/app/KsWinMenuBar.h"
#include "ui/app/KsWinStatus.h"
#include "ui/comm/KsWinGetCOM.h"
#include "ui/comm/TcpSetWin.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/print/KsWinPPTAnalPrev.h"
#include "ui/print/SystemPrinter.h"
#include "ui/setup/KsWinSetup.h"
#include "ui/soil/KsWinGetSoilB.h"
#include "ui/soil/KsWinGetSoilC.h"
#include "ui/soil/KsWinMakeGram.h"
#include "ui/soil/KsWinPPTAnal.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/widgets/KsWinMsgStatus.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <utility>

using namespace talvero;

namespace {
// The power event code of a resume from suspend.
constexpr int kResumeFromSuspend = 7;

// "The file could not be saved."
constexpr int kTextSaveFailed = 60;
// mfSetDelay: the delay timer stops.
constexpr int kDelayStopTimer = -1;
// "The update could not be installed. The program was not changed."
constexpr int kTextUpdateFailed = 686;
// "The installer could not be opened."
constexpr int kTextInstallerNotOpened = 687;
// "Temporary logs left by an earlier run were found. They may hold piles that
// were not saved, and stay in this folder:"
constexpr int kTextLeftoverLogs = 77;
// "A log can be opened in the graph window with Menu > Open and saved as
// press-in data. Do you want to open one now?"
constexpr int kTextOpenLeftoverLog = 82;
// "This file is not the press-in data."
constexpr int kTextNotPressInData = 2003;
constexpr unsigned kBoxRefusal = KS_MSG_ERROR | KS_MSG_CLOSE;

// The folder of the logs, then their names, one a line.
QString leftoverLogsDetail(const QStringList& logs)
{
    QStringList lines{QDir::toNativeSeparators(userFolder())};
    for (const QString& log : logs)
        lines << QFileInfo(log).fileName();
    return lines.join(QLatin1Char('\n'));
}

// The estimation report preview, wherever the estimation window keeps it,
// goes with every screen command as the press-in one does.
void hideEstimationReport(QWidget& main)
{
    for (auto* preview : main.findChildren<TKsWin_PPTAnalyzePreview*>())
        preview->hide();
}

} // namespace

TKsWin_Main::TKsWin_Main(const QStringList& arguments, DialogProvider& dialogs, QWidget* owner)
    : TKsWin_Main(arguments, dialogs, nullptr, owner)
{}

TKsWin_Main::TKsWin_Main(const QStringList& arguments, DialogProvider& dialogs, Launcher& launcher,
                         QWidget* owner)
    : TKsWin_Main(arguments, dialogs, &launcher, owner)
{}

TKsWin_Main::TKsWin_Main(const QStringList& arguments, DialogProvider& dialogs, Launcher* launcher,
                         QWidget* owner)
    : QWidget(owner), mArguments(arguments), mDialogs(dialogs),
      mOwnLauncher(launcher ? nullptr : std::make_unique<Launcher>()),
      mLauncher(launcher ? *launcher : *mOwnLauncher)
{
    mTerminate = [] { QCoreApplication::exit(0); };
    setMinimumSize(1180, 720);
    resize(1164, 693);
    // Where the window returns to when it is restored from maximized.
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
        move(centredWindowPosition(size(), desktop->availableGeometry()));

    if (const std::optional<DamagedSettingsFile> damaged = loadCommConfigAtStart(mCommConfig))
        mDamagedSettings.append(*damaged);

    mSetupData.COM.clear();
    mSetupData.UpdateChannel = QStringLiteral("0");
    const bool firstStart = isFirstStart();
    if (const std::optional<DamagedSettingsFile> damaged = loadAppModeAtStart(mSetupData))
        mDamagedSettings.append(*damaged);
    mLangBase = mSetupData.LanguageBase;
    setCoreLanguage(mLangBase);
    mComName = mSetupData.COM;

    if (firstStart && !mfSelectLanguage()) {
        mStartAccepted = false;
        return;
    }
    // The choice is kept at once: a first session that ends in a crash
    // does not ask again at the next start.
    if (firstStart) {
        QString error;
        if (!saveAppModeNow(mSetupData, &error))
            qWarning("%s", qUtf8Printable(error));
    }

    mMenuBar = std::make_unique<TKsWin_MenuBar>(this);
    mGraph = std::make_unique<TKsWin_Graph>(this, this, &mSetupData, &mSoilColumn, &NowSts, &SetSts,
                                            &mLinkMode, mDialogs);
    mStatus = std::make_unique<TKsWin_Status>(this, &SetSts, &NowSts, &mSetupData);
    mMakeGram = std::make_unique<TKsWin_MakeGram>(this, &mSoilColumn, mDialogs);
    mPPTAnalyze = std::make_unique<TKsWin_PPTAnalyze>(this, mGraph->mpPPTGraph.get(), &mSoilColumn,
                                                      &mSetupData, mGraph.get(), mDialogs);
    mDownload = std::make_unique<TKsWin_Download>(this, mDialogs, mLauncher);
    mSetup = std::make_unique<TKsWin_Setup>(this, mGraph.get(), &mSetupData, mDialogs);
    mMsg = std::make_unique<TKsWin_Msg>(this, false, this);
    mMsg2 = std::make_unique<TKsWin_Msg>(this, false, this);
    mErrMsg = std::make_unique<TKsWin_ErrMsg>(this, true);
    mErrMsg->mfSetErrorShown(false);
    mErrMsg->mfSetAutoShow(true);
    mErrMsg->move(0, 0);
    mErrMsg->setVisible(false);
    mWindowsCreated = true;

    connect(mGraph->acChangeWindow, &QAction::triggered, this, [this] { acChangeGrpStsExecute(); });
    mStatus->acChangeMode = [this] { acChangeNowSetExecute(); };
    mStatus->acChangeWindow = [this] { acChangeGrpStsExecute(); };
    mSetup->OnHide = [this] { mfOnSettingsChanged(); };
    mMakeGram->OnColumnEdited = [this] { mGraph->mfSoilColumnEdited(); };
    mGraph->OnCommitSoilEdits = [this] { mMakeGram->mfCommitTextEditor(); };

    mfRunUpdateCheck();

    // After an accepted update the window stays empty until the program ends.
    mMenuBar->setVisible(mStartupState < kStartupUpdateAccepted);
    if (mGraph)
        mGraph->setVisible(mStartupState < kStartupUpdateAccepted);
    for (QWidget* w : std::initializer_list<QWidget*>{mStatus.get(), mMakeGram.get(), mPPTAnalyze.get(),
                                                      mDownload.get(), mSetup.get()}) {
        if (w)
            w->setVisible(false);
    }
    mMsg->setVisible(false);
    mMsg2->setVisible(false);
    mErrMsg->setVisible(false);

    mMenuBar->mBtns[0]->SetOnClick([this](TKsBtn*) { mfShowConnectMenu(); });
    mMenuBar->mBtns[1]->SetOnClick([this](TKsBtn*) { mfShowGraphScreen(); });
    mMenuBar->mBtns[2]->SetOnClick([this](TKsBtn*) { mfShowStatusScreen(); });
    mMenuBar->mBtns[3]->SetOnClick([this](TKsBtn*) { mfShowMakeGram(); });
    mMenuBar->mBtns[5]->SetOnClick([this](TKsBtn*) { mfShowPPTAnalyze(); });
    mMenuBar->mBtns[6]->SetOnClick([this](TKsBtn*) { mfShowDownload(); });
    mMenuBar->mBtns[7]->SetOnClick([this](TKsBtn*) { mfShowSetup(); });
    mMenuBar->mBtns[8]->SetOnClick([this](TKsBtn*) { mfNextLanguage(); });
    mMenuBar->mBtns[10]->SetOnClick([this](TKsBtn*) { mfExit(); });
    mMenuBar->mDropBtns[0]->SetOnClick([this](TKsBtn*) { mfConnectCom(); });
    mMenuBar->mDropBtns[1]->SetOnClick([this](TKsBtn*) { mfConnectUsb(); });
    mMenuBar->mDropBtns[2]->SetOnClick([this](TKsBtn*) { mfConnectRelay(); });

    mtmDelay = new RepeatingTimer(500, this);
    mtm422ConnCheck = new RepeatingTimer(1000, this);
    mtm422ConnCheck->setOnTimer([this](RepeatingTimer*) { mf422ConnCheck(); });

    mLinkMode = 0;
    mBtnStart = mGraph->mpBtnStart;
    mBtnStop = mGraph->mpBtnStop;
    mBtnGraphMenu = mGraph->mpBtnMenu;
    mBtnGramMenu = mMakeGram->mkbMenu;
    mBtnSetupRegist = mSetup->mkbRegist;
    mBtnPPTMenu = mPPTAnalyze->mbtMenu;
    mPPTAnalyze->OnPrint = [this] { mfShowPPTReport(); };
    mfSetUiState(kUiIdle);

    // Swiping up or down switches between the graph and the machine condition.
    grabGesture(Qt::SwipeGesture);
    connect(&mResumeWatcher, &ResumeWatcher::resumed, this,
            [this] { mfOnPowerBroadcast(kResumeFromSuspend); });

    // Only the Exit command closes the program: the frame offers no close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint);
    const QString baseTitle = QApplication::applicationName() + QStringLiteral(" Version ") + mfGetVersion();
    mGraph->mfSetBaseTitle(baseTitle);
    setWindowTitle(baseTitle + QStringLiteral(" - ( *.pilx )"));

    FormCreate();
    mConstructed = true;
}

TKsWin_Main::~TKsWin_Main()
{
    mMenuBar.reset();
    mPPTAnalyze.reset();
    mGraph.reset();
    mStatus.reset();
    mMakeGram.reset();
    mDownload.reset();
    mSetup.reset();
    mMsg.reset();
    mMsg2.reset();
    mErrMsg.reset();
    mfEndCommThread();
    mUpdate.reset();
}

void TKsWin_Main::FormCreate()
{
    if (mStartupState >= kStartupUpdateAccepted)
        return;
    mDamagedSettings += loadSettingsAtStart(mSetupData);

    mMenuBar->RelayShown = mSetupData.TCP;
    mMenuBar->mfLayout();

    mLangBase = mSetupData.LanguageBase;
    setCoreLanguage(mLangBase);
    mfApplyQtTranslations(mLangBase);
    mMenuBar->mfSetLanguage(mLangBase);
    mStatus->mfSetLanguage(mLangBase);
    mPPTAnalyze->mfSetLanguage(mLangBase);
    mGraph->mfSetLanguage(mLangBase);
    mMakeGram->mfSetLanguage(mLangBase);
    mDownload->mfSetLanguage(mLangBase);
    mSetup->mfSetLanguage(mLangBase);
    mMsg->mfSetLanguage(mLangBase);
    mMsg2->mfSetLanguage(mLangBase);
    mErrMsg->mfSetLanguage(mLangBase);

    // The pattern list comes first: the default log names its colour classes over it.
    QString listError;
    if (!LoadFigureList(mSoilColumn, figureListFileName(mLangBase), &listError))
        qWarning("%s", qUtf8Printable(listError));
    if (const std::optional<DamagedSettingsFile> damaged = loadDefaultBoreholeLog(mSoilColumn))
        mDamagedSettings.append(*damaged);
    // Settings files that could not be read are named, with where their
    // bytes are, before the defaults that stand in for them are used.
    for (const DamagedSettingsFile& file : mDamagedSettings)
        mfMsgBox(KS_MSG_ERROR | KS_MSG_OK, damagedSettingsDetail(file),
                 catalogueText(mLangBase, damagedSettingsTextId(file)));

    addMainLines(*mGraph->mpGraph, mSetupData);
    addPptLines(*mGraph->mpPPTGraph, mSetupData);
    mGraph->mfLoadCompareData();

    // A log an earlier run left may be the only copy of a pile: the user
    // learns where it is before a new pile is recorded, and it stays there
    // until it is opened and saved. A log without a row holds no pile.
    const QStringList logs = dropEmptyTemporaryLogs(leftoverTemporaryLogs());
    if (!logs.isEmpty()
        && mfMsgBox(KS_MSG_ALERT | KS_MSG_YES | KS_MSG_NO,
                    leftoverLogsDetail(logs) + QLatin1Char('\n')
                        + catalogueText(mLangBase, kTextOpenLeftoverLog),
                    catalogueText(mLangBase, kTextLeftoverLogs))
               == KS_RESULT_YES)
        mGraph->mfOpenTemporaryLog();
    // The log the user chose stays on the screen: a file named on the command
    // line does not replace it.
    const bool logShown = mGraph->mpPileData != nullptr;

    const StartupFile start = planStartupFile(mArguments, mComName);
    if (start.action == StartupAction::ConnectCom)
        mfStartupComConnect();
    if (start.action == StartupAction::OpenFile && start.askComPort)
        mAskComPort = true;

    FormResize();

    // A large file takes a while: it is opened once the window is on the
    // screen (eventFilter), so that the window and the progress box show at once.
    if (start.action == StartupAction::OpenFile && !logShown)
        mStartupFile = start.path;
}

void TKsWin_Main::FormResize()
{
    const QSize client = size();
    mMenuBar->setGeometry(0, 0, mMenuBar->width(), client.height());
    mMenuBar->mfLayout();
    const QRect screen = screenWindowGeometry(client, mMenuBar->width());
    for (QWidget* w : mfScreens()) {
        if (w)
            w->setGeometry(screen);
    }
    if (mErrMsg)
        mErrMsg->move(errorWindowPosition(mErrMsg->geometry(), client));
}

void TKsWin_Main::mfOnPowerBroadcast(int eventCode)
{
    if (eventCode == kResumeFromSuspend && mWindowsCreated)
        FormResize();
}

std::array<QWidget*, 6> TKsWin_Main::mfScreens() const
{
    return {mGraph.get(), mStatus.get(), mMakeGram.get(), mPPTAnalyze.get(), mDownload.get(), mSetup.get()};
}

void TKsWin_Main::mfShowScreen(QWidget* shown)
{
    // Every screen command hides the report preview first.
    mGraph->mfHidePreview();
    hideEstimationReport(*this);
    if (shown)
        shown->setVisible(true);
    for (QWidget* w : mfScreens()) {
        if (w && w != shown)
            w->setVisible(false);
    }
}

void TKsWin_Main::mfShowConnectMenu()
{
    mMenuBar->mpnDrop->setVisible(true);
    mMenuBar->mpnDrop->raise();
}

void TKsWin_Main::mfShowGraphScreen()
{
    // Hidden without a choice, the pickers add no layer.
    mMakeGram->mGetSoilB->mfSetBaseId(-1);
    mMakeGram->mGetSoilB->hide();
    mMakeGram->mGetSoilC->mfSetColorId(-1);
    mMakeGram->mGetSoilC->hide();
    mfShowScreen(mGraph.get());
}

void TKsWin_Main::mfShowStatusScreen()
{
    // Pressed again, Machine Condition turns between current and set values.
    if (mStatus->isVisible())
        mStatus->mfSetMode(mStatus->Mode() == kStatusCurrentValues ? kStatusSetValues : kStatusCurrentValues);
    mfShowScreen(mStatus.get());
}

void TKsWin_Main::mfShowMakeGram()
{
    mfShowScreen(mMakeGram.get());
}

void TKsWin_Main::mfShowPPTAnalyze()
{
    // A description file holds no press-in samples to estimate from.
    if (const TPIn_Data* pile = mGraph->mpPileData.get(); pile && isDescriptionFileName(pile->mFilePath)) {
        mMsg->mfSetFlags(kBoxRefusal);
        mMsg->mfSetTexts(catalogueText(mLangBase, kTextNotPressInData), pile->mFilePath);
        mMsg->show();
        mMsg->raise();
        return;
    }
    mfShowScreen(mPPTAnalyze.get());
    // While acquiring the window opens in Vantor display with its buttons
    // off, otherwise in Standard display.
    const bool acquiring = mBtnStop && mBtnStop->IsEnabled();
    for (TKsBtn* button : {mPPTAnalyze->mbtMenu, mPPTAnalyze->mbtValueGraph, mPPTAnalyze->mbtSwitchDisplay})
        button->SetEnabled(!acquiring);
    mPPTAnalyze->DisplayMode = acquiring ? kPptBrisant : kPptVantor;
    mPPTAnalyze->mfNextDisplayMode();
}

void TKsWin_Main::mfShowPPTReport()
{
    if (!mPPTPreview) {
        TKsWin_Graph* graph = mGraph.get();
        TKsWin_PPTAnalyze* window = mPPTAnalyze.get();
        // The record of the print list is the graph window's current one,
        // read at each use: a file opened since never leaves a stale record.
        PptReportFeed feed{
            [graph] { return static_cast<const TDraw_Graph*>(graph->mpPPTGraph.get()); },
            [graph, window] { return window->PrintList.empty() ? nullptr : graph->mpPileData.get(); }};
        mPPTPreview = new TKsWin_PPTAnalyzePreview(
            window, std::move(feed), &mSoilColumn, &mSetupData, this, mDialogs,
            graph->mPrinterFactory ? graph->mPrinterFactory() : std::make_unique<SystemPrinter>());
    }
    mPPTPreview->setGeometry(0, 0, mPPTAnalyze->width(), mPPTAnalyze->height());
    mPPTPreview->mfSetLanguage(mPPTAnalyze->LanguageBase);
    mPPTPreview->show();
    mPPTPreview->raise();
}

void TKsWin_Main::mfShowDownload()
{
    mfShowScreen(mDownload.get());
}

void TKsWin_Main::mfShowSetup()
{
    const bool previewOpen = mUiState == kUiPreview;
    mGraph->mfHidePreview();
    hideEstimationReport(*this);
    // The closed preview's notice restores the state now, before the window
    // shows: arriving later, its state change would cancel the new edit.
    if (previewOpen)
        QCoreApplication::sendPostedEvents(this, TMsgEvent::kType);
    mfSetSetupInputsEnabled(!mAcquisition.acquiring);
    mSetup->setVisible(true);
    mGraph->mpBtnNotes->SetDown(false);
    mGraph->mpnLegend->setVisible(false);
    mSetup->mfSetBalloonState(mGraph->mpPileData ? 1 : 0);
    mSetup->raise();
    if (mErrMsg && mErrMsg->isVisible())
        mErrMsg->raise();
    if (mGraph->mpPopup && mGraph->mpPopup->isVisible())
        mGraph->mpPopup->raise();
}

void TKsWin_Main::acChangeNowSetExecute()
{
    if (mStatus && mStatus->isVisible())
        mfShowStatusScreen();
}

void TKsWin_Main::acChangeGrpStsExecute()
{
    if (mGraph && mGraph->isVisible())
        mfShowStatusScreen();
    else
        mfShowGraphScreen();
}

void TKsWin_Main::mfSwitchScreen(SelectorScreen screen)
{
    QWidget* shown = mGraph.get();
    if (screen != SelectorScreen::Graph) {
        mStatus->mfSetMode(screen == SelectorScreen::CurrentValues ? kStatusCurrentValues : kStatusSetValues);
        shown = mStatus.get();
    }
    if (shown)
        shown->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{mGraph.get(), mStatus.get(), mMakeGram.get(),
                                                      mDownload.get(), mSetup.get()}) {
        if (w && w != shown)
            w->setVisible(false);
    }
}

void TKsWin_Main::mfNextLanguage()
{
    mfSetLanguage(nextLanguageBase(mLangBase));
}

void TKsWin_Main::mfSetLanguage(int languageBase)
{
    mSetupData.LanguageBase = languageBase;
    mfApplyQtTranslations(languageBase);
    mMenuBar->mfSetLanguage(languageBase);
    mStatus->mfSetLanguage(languageBase);
    mGraph->mfSetLanguage(languageBase);
    // The editor reloads the shared soil column's pattern list in the new language.
    mMakeGram->mfSetLanguage(languageBase);
    mPPTAnalyze->mfSetLanguage(languageBase);
    if (mPPTPreview)
        mPPTPreview->mfSetLanguage(languageBase);
    mDownload->mfSetLanguage(languageBase);
    mSetup->mfSetLanguage(languageBase);
    mMsg->mfSetLanguage(languageBase);
    mMsg2->mfSetLanguage(languageBase);
    mErrMsg->mfSetLanguage(languageBase);
    mLangBase = languageBase;
    setCoreLanguage(mLangBase);
    FormResize();
}

void TKsWin_Main::mfApplyQtTranslations(int languageBase)
{
    // Without Qt's translations installed its dialogs stay English.
    if (!mQtTranslations.apply(languageBase))
        qWarning("Qt's translation %s was not found", qUtf8Printable(qtTranslationName(languageBase)));
}

bool TKsWin_Main::mfSelectLanguage()
{
    QDialog dialog(this);
    dialog.setWindowTitle(catalogueText(0, 6600));
    QFont font(QStringLiteral("Tahoma"));
    setFontHeight(font, -11);
    dialog.setFont(font);

    auto* icon = new QLabel(&dialog);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize, iconSize));
    icon->setGeometry(10, 14, iconSize, iconSize);

    auto* languages = new QComboBox(&dialog);
    languages->setGeometry(50, 20, 190, languages->sizeHint().height());
    for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese})
        languages->addItem(catalogueText(base, 6601));
    languages->setCurrentIndex(0);

    auto* note = new QLabel(catalogueText(0, 6602), &dialog);
    note->setGeometry(50, 45, note->sizeHint().width(), note->sizeHint().height());

    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    ok->setGeometry(160, 72, 75, 25);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // 250 wide, unless the note needs more room in this font.
    dialog.setFixedSize(std::max(250, note->geometry().right() + 10), 110);

    if (mDialogs.exec(dialog) != QDialog::Accepted)
        return false;
    mLangBase = languages->currentIndex() * 10000;
    setCoreLanguage(mLangBase);
    mSetupData.LanguageBase = mLangBase;
    return true;
}

QString TKsWin_Main::mfGetVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TALVERO_VERSION_MAJOR)
        .arg(TALVERO_VERSION_MINOR)
        .arg(TALVERO_VERSION_PATCH)
        .arg(TALVERO_VERSION_TWEAK);
}

int TKsWin_Main::mfMsgBox(unsigned flags, const QString& secondText, const QString& firstText)
{
    // Nobody answers a box once the session ends: what it says goes to the
    // error output.
    if (mSessionEnding) {
        std::fprintf(stderr, "%s\n%s\n", qUtf8Printable(firstText), qUtf8Printable(secondText));
        return KS_RESULT_CANCEL;
    }
    return runMsgBox(mDialogs, this, mLangBase, flags, secondText, firstText);
}

bool TKsWin_Main::mfProbeComPort(const QString& portName)
{
    return probeComPort(portName);
}

void TKsWin_Main::mfStartupComConnect()
{
    constexpr int kChooserOk = 1;
    constexpr int kChooserCancel = 2;
    constexpr int kLinkCom = 3;
    TKsWin_GetCOM chooser(this, mLangBase, &mComName);
    int result = kChooserOk;
    if (mAskComPort || mComName.isEmpty() || !mfProbeComPort(mComName))
        result = mDialogs.exec(chooser);
    if (result == kChooserCancel) {
        mAskComPort = true;
        return;
    }
    const bool com = result == kChooserOk && !mAskComPort && mfProbeComPort(mComName);
    mLinkMode = com ? kLinkCom : 0;
    mStartupAutoConnect = com;
    mfClearMsg();
    mfConnect();
}

void TKsWin_Main::mfSetUiState(int state)
{
    if (const std::optional<UiStateRules> rules = uiStateRules(state)) {
        const UiStateRules& r = *rules;
        mGraph->setEnabled(r.graphEnabled);
        mGraph->setAcceptDrops(r.graphAcceptsDrops);
        for (QWidget* w : std::initializer_list<QWidget*>{mStatus.get(), mMakeGram.get()}) {
            if (w)
                w->setEnabled(r.statusAndGramEnabled);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{mDownload.get(), mSetup.get()}) {
            if (w)
                w->setEnabled(r.downloadAndSetupEnabled);
        }
        const std::pair<TKsBtn*, bool> buttons[] = {
            {mBtnStart, r.startButton},     {mBtnStop, r.stopButton},
            {mBtnGraphMenu, r.menuButtons}, {mBtnGramMenu, r.menuButtons},
            {mBtnPPTMenu, r.menuButtons},   {mBtnSetupRegist, r.setupRegistButton},
        };
        for (const auto& [button, enabled] : buttons) {
            if (button)
                button->SetEnabled(enabled);
        }
        mMenuBar->mBtns[0]->SetEnabled(r.menuConnectSlot);
        for (int slot : kMenuScreenSlots)
            mMenuBar->mBtns[slot]->SetEnabled(r.menuScreenSlots);
        mMenuBar->mBtns[10]->SetEnabled(r.menuExitSlot);
        mGraph->mfSetCompareEnabled(r.compareEnabled);
        mSetup->mfSetDataEditEnabled(r.setupDataEditable);
    }
    mGraph->mpnDropBar->setVisible(false);
    mMakeGram->mpnDropBar->setVisible(false);
    // A state change abandons an open settings edit.
    if (mSetup->isVisible())
        mSetup->mkbCancel->Click();
    mPPTAnalyze->mpnDropBar->setVisible(false);
    mUiState = state;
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

// The update's files go to the user folder, where the program writes all
// its files: the installed program is changed only by the installer.
void TKsWin_Main::mfRunUpdateCheck()
{
    UpdateChainSetup setup;
    setup.serverAddress = updateServerAddress();
    setup.programFolder = userFolder();
    setup.tmpFolder = pathBeside(userFolder(), QStringLiteral("tmp"));
    setup.ownVersion = mfGetVersion();
    UpdateChainHooks hooks;
    hooks.window = this;
    hooks.askYes = [this](int textId) {
        constexpr unsigned kQuestionYesNo = KS_MSG_QUEST | KS_MSG_YES | KS_MSG_NO; // 2060
        return mfMsgBox(kQuestionYesNo, catalogueText(mLangBase, textId), QString()) == KS_RESULT_YES;
    };
    hooks.launcher = &mLauncher;
    hooks.terminate = [this] {
        if (mTerminate)
            mTerminate();
    };
    hooks.failed = [this](const QString& reason) { mfOnUpdateFailed(reason); };
    hooks.installerNotOpened = [this](const QString& path) { mfOnInstallerNotOpened(path); };
    mUpdate = std::make_unique<UpdateChain>(std::move(setup), std::move(hooks));
    mUpdate->RunStartupCheck(mSetupData.UpdateChannel);
    mStartupState = mUpdate->StartupState();
}

// An accepted update that stopped changed nothing: the user is told why, and
// the program starts as it would have without the update.
void TKsWin_Main::mfOnUpdateFailed(const QString& reason)
{
    mStartupState = kStartupNoCheck;
    mfMsgBox(KS_MSG_ERROR | KS_MSG_CLOSE, reason, catalogueText(mLangBase, kTextUpdateFailed));
    if (!mConstructed)
        return;
    mMenuBar->setVisible(true);
    if (mGraph)
        mGraph->setVisible(true);
    FormCreate();
}

void TKsWin_Main::mfOnInstallerNotOpened(const QString& installerPath)
{
    mfMsgBox(KS_MSG_ERROR | KS_MSG_CLOSE, installerPath, catalogueText(mLangBase, kTextInstallerNotOpened));
}

bool TKsWin_Main::mfFetchUpdateIni(const QUrl& address, const QString& folder)
{
    return mUpdate->FetchUpdateIni(address, folder);
}

bool TKsWin_Main::mfFetchUpdateList(const QUrl& address, const QString& folder)
{
    return mUpdate->FetchUpdateList(address, folder);
}

bool TKsWin_Main::mfFetchUpdateFile(const QUrl& address, const QString& folder)
{
    return mUpdate->FetchUpdateFile(address, folder);
}

bool TKsWin_Main::mfIsNewerVersion(const QString& ownVersion, const QString& listVersion)
{
    return isNewerVersion(ownVersion, listVersion).value_or(false);
}

void TKsWin_Main::mfOnUpdateListFetched()
{
    if (mUpdate)
        mUpdate->OnUpdateListFetched();
}

void TKsWin_Main::mfOnUpdateIniFetched()
{
    if (mUpdate)
        mUpdate->OnUpdateIniFetched();
}

void TKsWin_Main::mfOnUpdateFileFetched()
{
    if (mUpdate)
        mUpdate->OnUpdateFileFetched();
}

void TKsWin_Main::mfOnUpdateListReady()
{
    if (mUpdate)
        mUpdate->OnUpdateListReady();
}

void TKsWin_Main::mfExit()
{
    if (!mGraph)
        return;
    // Text still being typed into a layer belongs to the borehole log that
    // Exit may save into the pile shown: it is stored before anything asks
    // or saves.
    mMakeGram->mfCommitTextEditor();
    // Boxes about piles wait until the questions of Exit are answered; they
    // are shown when the program stays open.
    mGraph->mfHoldPileBoxes(true);
    mfExitAsked();
    // Closed, the program has nothing more to tell about its piles: the
    // close question named those it could not save.
    if (!mClosed && !mSessionEnding)
        mGraph->mfHoldPileBoxes(false);
}

void TKsWin_Main::mfExitAsked()
{
    ExitPlan plan = planExit(mAcquisition);
    if (plan.ask) {
        constexpr unsigned kQuestionYesNo = KS_MSG_QUEST | KS_MSG_YES | KS_MSG_NO; // 2060
        const int result = mfMsgBox(kQuestionYesNo, catalogueText(mLangBase, 684), QString());
        const ExitAnswer answer = result == KS_RESULT_YES  ? ExitAnswer::Yes
                                  : result == KS_RESULT_NO ? ExitAnswer::No
                                                           : ExitAnswer::Other;
        // Judged by how things stand now: while the question was open the
        // pile may have ended, or the next one begun.
        plan = planExit(mAcquisition, answer);
    }
    // A pile that cannot be written is not closed away: the close query
    // names it with the reason and lets the user save it elsewhere.
    static_cast<void>(mfEndPileForExit(plan));
    if (!plan.close)
        return;
    mCloseAllowed = true;
    close();
}

bool TKsWin_Main::mfEndPileForExit(const ExitPlan& plan)
{
    if (plan.suppressEndPopup)
        mGraph->mfSetNoEndPopup(true);
    if (plan.stopAcquisition) {
        mBtnStop->Click();
        // The pile ends now: a frame still on its way is not taken into it.
        mAcquisition.stopping = true;
    }
    if (!plan.saveRecord)
        return true;
    QString error;
    if (mGraph->SaveRecordAsEndOfPile(&error))
        return true;
    qWarning("%s", qUtf8Printable(error));
    return false;
}

void TKsWin_Main::mfEndSession()
{
    if (std::exchange(mSessionEnding, true))
        return;
    if (mWindowsCreated && mStartupState < kStartupUpdateAccepted) {
        // Text still being typed into a layer goes with what is saved now.
        mMakeGram->mfCommitTextEditor();
        mGraph->mfSaveAtSessionEnd();
        FormClose();
    }
    mTerminate();
}

void TKsWin_Main::mfSaveSession()
{
    // Only a program at work has a session to save: not one still starting,
    // waiting for an update's installer, or already ending.
    if (!mWindowsCreated || mStartupState >= kStartupUpdateAccepted || mSessionEnding || mClosed)
        return;
    mGraph->mfSaveForSession();
    // Text still being typed stays in the editor: the session goes on.
    const QStringList failures = mfWriteClosingFiles();
    // The session manager lets no box up unasked: the reasons go to the
    // error output, and the files are tried again at close.
    if (!failures.isEmpty())
        std::fprintf(stderr, "%s\n%s\n", qUtf8Printable(catalogueText(mLangBase, kTextSaveFailed)),
                     qUtf8Printable(failures.join(QLatin1Char('\n'))));
}

bool TKsWin_Main::FormCloseQuery()
{
    if (!mCloseAllowed)
        return false;
    mCloseAllowed = false;
    // The user may still keep the program open to keep an unsaved record or
    // a pile the disk refused; the machine goes on as it was meanwhile. The
    // questions are about the piles they name: a pile that the machine's
    // data button begins while one is open is not written by them, and
    // after a Cancel goes on being recorded as if Exit had not been pressed.
    for (;;) {
        const int begun = mPilesByButton;
        if (!mGraph->mfCloseQuery())
            return false;
        // The questions again, judged by how things stand now.
        if (mPilesByButton != begun)
            continue;
        if (!mGraph->mbRecordOpen)
            return true;
        // The answers close the program: the pile begun meanwhile ends as
        // Exit ends a pile being recorded. When the disk refuses it, the
        // questions come again, about it too.
        if (mfEndPileForExit(planExit(mAcquisition, ExitAnswer::Yes)))
            return true;
    }
}

void TKsWin_Main::FormClose()
{
    // The program is closing: the link ends now, so that no reply that is
    // still on its way starts another pile, and the machine is told to stop
    // its live data first, so that it does not go on sending to nobody.
    mAcquisition = {};
    mfSetDelay(kDelayStopTimer);
    mtm422ConnCheck->setEnabled(false);
    mfEndCommThread(true);
    mGraph->mfCloseLogAtExit();
    // Where held piles went, before the window goes: after the questions,
    // not over them.
    mGraph->mfTellHeldPilesWrittenNow();
    const QStringList failures = mfWriteClosingFiles();
    // The program closes anyway: these are settings, not pile data, and the
    // user is told which files kept their old contents.
    if (!failures.isEmpty())
        mfMsgBox(KS_MSG_ERROR | KS_MSG_OK, failures.join(QLatin1Char('\n')),
                 catalogueText(mLangBase, kTextSaveFailed));
}

QStringList TKsWin_Main::mfWriteClosingFiles()
{
    QStringList failures;
    for (const ClosingFile& file : saveFilesAtClose(mSetupData, mSoilColumn, mDamagedSettings)) {
        if (!file.written)
            failures << file.error;
    }
    return failures;
}

void TKsWin_Main::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    mClosed = true;
    event->accept();
}

void TKsWin_Main::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (mWindowsCreated)
        FormResize();
}

void TKsWin_Main::customEvent(QEvent* event)
{
    const TMsgEvent* msg = asMsgEvent(event);
    if (!msg) {
        QWidget::customEvent(event);
        return;
    }
    switch (msg->Id()) {
    case WM_KS_PREVIEW_SHOWN: mfOnPreviewShown(); break;
    case WM_KS_PREVIEW_CLOSED: mfOnPreviewClosed(); break;
    case WM_KS_UPDATE_LIST_DONE: mfOnUpdateListFetched(); break;
    case WM_KS_UPDATE_NEXT: mfOnUpdateListReady(); break;
    case WM_KS_UPDATE_INI_DONE: mfOnUpdateIniFetched(); break;
    case WM_KS_UPDATE_FILE_DONE: mfOnUpdateFileFetched(); break;
    case WM_KS_MSG_OK: mfOnMsgOk(); break;
    case WM_KS_MSG_CANCEL: mfOnMsgCancel(); break;
    case WM_KS_MSG_YES: mfOnMsgYes(); break;
    case WM_KS_MSG_NO: mfOnMsgNo(); break;
    case WM_KS_MSG_CLOSE: mfOnMsgClose(); break;
    case WM_KS_MSG_HIDDEN: mfOnMsgHidden(); break;
    case WM_KS_MSG_REF1: mfOnMsgRef1(); break;
    case WM_KS_MSG_REF2: mfOnMsgRef2(); break;
    case WM_MC_CONNECT: mfOnConnectReq(); break;
    case WM_MC_DISCONNECT: mfOnDisconnectReq(msg->WParam(), msg->LParam()); break;
    case WM_MC_RELAY_LOGIN: mfOnRelayLoginReq(); break;
    case WM_MC_READ_LOCATION: mfOnReadLocationReq(msg->WParam(), msg->LParam()); break;
    case WM_MC_LIVE_START: mfOnLiveStartReq(); break;
    case WM_MC_BUTTON_CHECK: mfOnButtonCheckReq(); break;
    case WM_MC_LIVE_STOP: mfOnLiveStopReq(); break;
    case WM_MC_CANCEL:
    case WM_MC_READ_INDEX:
    case WM_MC_READ_DATA: mfForwardToThread(*msg); break;
    case WM_MC_CONNECTED: mfOnConnected(static_cast<int>(msg->WParam())); break;
    case WM_MC_DISCONNECTED: mfOnDisconnected(static_cast<int>(msg->WParam()), msg->LParam()); break;
    case WM_MC_START_COMM_REPLY: mfOnStartCommReply(static_cast<int>(msg->WParam()), msg->LParam()); break;
    case WM_MC_END_COMM_REPLY: mfOnEndCommReply(static_cast<int>(msg->WParam())); break;
    case WM_MC_RELAY_LOGIN_REPLY: mfOnRelayLoginReply(static_cast<int>(msg->WParam())); break;
    case WM_MC_LOCATION_REPLY: mfOnLocationReply(static_cast<int>(msg->WParam()), msg->Payload()); break;
    case WM_MC_LIVE_DATA: mfOnLiveData(static_cast<int>(msg->WParam()), msg->Payload()); break;
    case WM_MC_BUTTON_REPLY: mfOnButtonReply(msg->LParam()); break;
    case WM_MC_LIVE_STOPPED: mfOnLiveStopped(static_cast<int>(msg->WParam())); break;
    case WM_MC_CANCELLED:
    case WM_MC_INDEX_PROGRESS:
    case WM_MC_DATA_PROGRESS: mfForwardToGraph(*msg); break;
    default: break;
    }
}

void TKsWin_Main::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event);
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

void TKsWin_Main::FormKeyDown(QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (event->key() != Qt::Key_S || held != (Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore();
        return;
    }
    event->accept();
    {
        TfrmTcpSet dialog(this, mDialogs, mLangBase);
        mDialogs.exec(dialog);
    }
    QString error;
    if (!LoadCommConfig(mCommConfig, &error))
        qWarning("%s", qUtf8Printable(error));
}

// A file named on the command line is opened once the window is on the
// screen: handling its first exposure paints it, and the open waits for that.
bool TKsWin_Main::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* window = windowHandle();
    if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
        window->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this, file = std::exchange(mStartupFile, QString())] {
                if (mGraph && !file.isEmpty())
                    mGraph->mfOpenStartupFile(file);
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

bool TKsWin_Main::event(QEvent* event)
{
    // The window of a shown widget exists by its show event, before the
    // window system shows it.
    if (event->type() == QEvent::Show && !mStartupFile.isEmpty() && windowHandle())
        windowHandle()->installEventFilter(this);
    if (event->type() == QEvent::Gesture) {
        auto* swipe =
            static_cast<QSwipeGesture*>(static_cast<QGestureEvent*>(event)->gesture(Qt::SwipeGesture));
        if (swipe && swipe->state() == Qt::GestureFinished
            && swipe->verticalDirection() != QSwipeGesture::NoDirection) {
            acChangeGrpStsExecute();
            return true;
        }
    }
    return QWidget::event(event);
}
