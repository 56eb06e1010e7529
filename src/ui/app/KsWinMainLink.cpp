// Connection control of the main window: the connect commands, the steps of
// each link on the thread's replies, the status box that reports them, the
// delay timer, the COM presence check, cancel, disconnect and link loss.
#include "core/app/LinkSteps.h"
#include "core/app/MsgBoxLayout.h"
#include "core/app/UiState.h"
#include "core/comm/ComPortProbe.h"
#include "core/comm/FrameProtocol.h"
#include "core/comm/MacCommThread.h"
#include "core/comm/MachineSelection.h"
#include "core/platform/Catalogue.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/RepeatingTimer.h"
#include "ui/app/KsWinErrMsg.h"
#include "ui/app/KsWinMain.h"
#include "ui/app/KsWinMenuBar.h"
#include "ui/comm/KsWinGetCOM.h"
#include "ui/comm/ModelSelectInfoWin.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/DialogProvider.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/widgets/KsWinMsgStatus.h"

#include <QThread>
#include <chrono>

using namespace talvero;

namespace {

// Flag words of the status box.
constexpr unsigned kBoxStep = KS_MSG_INFO | KS_MSG_CANCEL;    // 1026: a step in progress
constexpr unsigned kBoxSuccess = KS_MSG_INFO | KS_MSG_CLOSE;  // 1040
constexpr unsigned kBoxFailure = KS_MSG_ERROR | KS_MSG_CLOSE; // 528
constexpr unsigned kBoxClosing = KS_MSG_ALERT | KS_MSG_CLOSE; // 272: disconnecting

constexpr int kDelayStop = -1;
constexpr int kDelayConnect = 0;
constexpr int kDelayMsgClose = 1;
constexpr int kDelayPoll = 2;
constexpr int kDelayStepMs = 500;
// How long the link may take to tell the machine to stop as the program
// ends: about as long as a stop's own attempts on a direct link.
constexpr std::chrono::milliseconds kStopAtEnd{1000};
constexpr int kPollMs = 2000;

constexpr int kChooserOk = 1;
constexpr int kChooserCancel = 2;

constexpr int kTextUsbSucceeded = 2;
constexpr int kTextCheckingMachine = 4;
constexpr int kTextDisconnectingMachine = 17;
constexpr int kTextServerSucceeded = 101;
constexpr int kTextCheckingCommunication = 103;
constexpr int kTextCheckingCondition = 119;
constexpr int kTextConditionSucceeded = 120;
constexpr int kTextConditionFailed = 121;
constexpr int kTextDisconnected = 247;

// The end of communication is answered before the machine has let go of
// the link; the disconnection waits this long behind it.
constexpr unsigned long kEndCommSettleMs = 200;

} // namespace

// ---- Connect commands ----

void TKsWin_Main::mfConnectCom()
{
    mStartupAutoConnect = false;
    mMenuBar->mpnDrop->setVisible(false);
    TKsWin_GetCOM chooser(this, mLangBase, &mComName);
    int result = kChooserOk;
    if (mAskComPort || !mfProbeComPort(mComName))
        result = mDialogs.exec(chooser);
    if (result == kChooserCancel)
        return;
    mLinkMode = result == kChooserOk && mfProbeComPort(mComName) ? kLinkModeCom : kLinkModeNone;
    mfClearMsg();
    mfConnect();
}

void TKsWin_Main::mfConnectUsb()
{
    mMenuBar->mpnDrop->setVisible(false);
    mLinkMode = kLinkModeUsb;
    mfClearMsg();
    mfConnect();
}

void TKsWin_Main::mfConnectRelay()
{
    mMenuBar->mpnDrop->setVisible(false);
    int result = 0;
    {
        TfrmModelSelectInfo dialog(this, machineDbAddress(mCommConfig), mLangBase);
        result = mDialogs.exec(dialog);
        mPilerRecord = {};
        mPowerUnitRecord = {};
        if (result == kMachineSelectConnect) {
            mLinkMode = kLinkModeRelay;
            mPilerRecord = dialog.mPilerInfo;
            mPowerUnitRecord = dialog.mUnitInfo;
        } else {
            mLinkMode = kLinkModeNone;
        }
    }
    mfClearMsg();
    mfConnect();
}

// ---- The link's steps ----

void TKsWin_Main::mfConnect()
{
    const std::optional<LinkThreadSetup> setup = linkThreadSetup(mLinkMode, mComName);
    if (!setup) {
        mLinkMode = kLinkModeNone;
        return;
    }
    // A new link starts with nothing awaited and no acquisition: a flag left
    // from an earlier link would make its loss pass as expected.
    mPendingConnect = false;
    mPendingRelayLogin = false;
    mPendingStartComm = false;
    mPendingEndComm = false;
    mPendingDisconnect = false;
    mAcquisition = {};
    mfEndCommThread();
    mCommThread = std::make_unique<mac_comm::TMacCommThread>(false, setup->portName, setup->linkKind,
                                                             setup->loopPauseMs, this, mUsbOpener);
    if (mLinkMode == kLinkModeRelay)
        mCommThread->Resume();
    mfShowStep(kBoxStep, setup->textId, QString());
    mfSetUiState(kUiBusy);
    mfSetDelay(kDelayConnect);
}

void TKsWin_Main::mfSetDelay(int type)
{
    int interval = 0;
    std::function<void(RepeatingTimer*)> handler;
    switch (type) {
    case kDelayStop:
        mtmDelay->setEnabled(false);
        mtmDelay->setOnTimer({});
        return;
    case kDelayConnect:
        interval = kDelayStepMs;
        handler = [this](RepeatingTimer*) { mtmDlyTimer_Connect(); };
        break;
    case kDelayMsgClose:
        interval = kDelayStepMs;
        handler = [this](RepeatingTimer*) { mtmDlyTimer_MsgClose(); };
        break;
    case kDelayPoll:
        interval = kPollMs;
        handler = [this](RepeatingTimer*) { mtmDlyTimer_ReqPause(); };
        break;
    default: return;
    }
    // A new arming replaces the role before it and counts from now.
    mtmDelay->setEnabled(false);
    mtmDelay->setInterval(interval);
    mtmDelay->setEnabled(true);
    mtmDelay->setOnTimer(std::move(handler));
}

void TKsWin_Main::mtmDlyTimer_Connect()
{
    mfSetDelay(kDelayStop);
    mPendingConnect = true;
    mfPostSelf(WM_MC_CONNECT);
}

void TKsWin_Main::mtmDlyTimer_MsgClose()
{
    mfSetDelay(kDelayStop);
    if (mMsg->isVisible())
        mMsg->hide();
}

void TKsWin_Main::mfShowMsg(unsigned flags, const QString& text, int textId, const QString& detail)
{
    mMsg->mfSetFlags(flags);
    mMsg->mfSetTexts(text, detail);
    if (!mBoxClosed && !mMsg->isVisible())
        mMsg->show();
    if (textId != 0)
        mGraph->mfSetStatusText(textId);
}

void TKsWin_Main::mfShowStep(unsigned flags, int textId, const QString& detail)
{
    // Without a text of its own the step keeps the text shown before it.
    if (textId != 0) {
        mBoxTextId = textId;
        mBoxText = catalogueText(mLangBase, textId);
    }
    mBoxFlags = flags;
    mBoxDetail = detail;
    mfShowMsg(mBoxFlags, mBoxText, mBoxTextId, mBoxDetail);
    if (mOnBoxStep)
        mOnBoxStep(mBoxFlags, mBoxTextId, mBoxDetail);
}

void TKsWin_Main::mfClearMsg()
{
    mBoxCancelled = false;
    mBoxClosed = false;
}

void TKsWin_Main::mfPostSelf(unsigned id, qintptr wParam, qintptr lParam)
{
    static_cast<void>(PostMessage(this, id, wParam, lParam)); // the window itself is always there
}

void TKsWin_Main::mfPostThread(unsigned id, qintptr wParam, qintptr lParam, QByteArray payload)
{
    if (mCommThread)
        mCommThread->PostThreadMessage(id, wParam, lParam, std::move(payload));
}

void TKsWin_Main::mfForwardToThread(const TMsgEvent& msg)
{
    mfPostThread(msg.Id(), msg.WParam(), msg.LParam(), msg.Payload());
}

void TKsWin_Main::mfForwardToGraph(const TMsgEvent& msg)
{
    static_cast<void>(PostMessage(mGraph.get(), msg.Id(), msg.WParam(), msg.LParam(), msg.Payload()));
}

void TKsWin_Main::mfEndCommThread(bool stopMachine)
{
    if (!mCommThread)
        return;
    mCommThread->Resume();
    if (stopMachine)
        mCommThread->TerminateAfterStop(kStopAtEnd);
    else
        mCommThread->Terminate();
    mCommThread->WaitFor();
    mCommThread.reset();
}

void TKsWin_Main::mfSetConnectMenu(int state)
{
    mMenuBar->mfSetConnectState(state);
    if (state == 1)
        mMenuBar->mBtns[0]->SetOnClick([this](TKsBtn*) { mfDisconnect(); });
    else
        mMenuBar->mBtns[0]->SetOnClick([this](TKsBtn*) { mfShowConnectMenu(); });
}

void TKsWin_Main::mfOnConnectReq()
{
    if (!mCommThread)
        return;
    mfSetUiState(kUiBusy);
    mfPostThread(WM_MC_CONNECT, 0, 0, commConfigPayload(mCommConfig));
}

void TKsWin_Main::mfOnDisconnectReq(qintptr wParam, qintptr lParam)
{
    mfPostThread(WM_MC_DISCONNECT, wParam, lParam);
}

// Cancelled: the link is closed whatever the reply said, so that the window
// never stays "connected" without one. A relay link reports its opening
// twice; the second report finds the disconnection asked for already.
void TKsWin_Main::mfCloseCancelledLink()
{
    if (mPendingDisconnect)
        return;
    mPendingDisconnect = true;
    mfPostThread(WM_MC_DISCONNECT);
}

void TKsWin_Main::mfOnConnected(int result)
{
    if (!mCommThread)
        return;
    if (mBoxCancelled) {
        mPendingConnect = false;
        mfCloseCancelledLink();
        return;
    }
    if (!mPendingConnect)
        return;
    mPendingConnect = false;
    if (result != kLinkOk) {
        QString detail = mMsg->mfErrorText(result);
        if (mLinkMode == kLinkModeRelay)
            detail = catalogueText(mLangBase, kTextConditionFailed);
        if (mLinkMode == kLinkModeCom)
            mAskComPort = true;
        mfShowStep(kBoxFailure, linkStepTextId(LinkStep::ConnectFailed, mLinkMode), detail);
        mfPostThread(WM_MC_DISCONNECT);
        return;
    }
    switch (mLinkMode) {
    case kLinkModeUsb:
        mfShowStep(kBoxStep, kTextUsbSucceeded, catalogueText(mLangBase, kTextCheckingMachine));
        mPendingStartComm = true;
        mfPostThread(WM_MC_START_COMM);
        return;
    case kLinkModeRelay:
        mfShowStep(kBoxStep, kTextServerSucceeded, catalogueText(mLangBase, kTextCheckingCondition));
        mPendingRelayLogin = true;
        mfPostSelf(WM_MC_RELAY_LOGIN);
        return;
    case kLinkModeCom:
        mPendingStartComm = true;
        mtm422ConnCheck->setEnabled(true);
        mfPostThread(WM_MC_START_COMM);
        mAskComPort = false;
        return;
    default: return;
    }
}

void TKsWin_Main::mfOnRelayLoginReq()
{
    if (!mCommThread)
        return;
    if (mBoxCancelled) {
        mfCloseCancelledLink();
        return;
    }
    mfShowStep(kBoxStep, kTextConditionSucceeded, catalogueText(mLangBase, kTextCheckingCommunication));
    mPendingRelayLogin = true;
    mfPostThread(WM_MC_RELAY_LOGIN, 0, 0, relayLoginFields(mPowerUnitRecord));
}

void TKsWin_Main::mfOnRelayLoginReply(int result)
{
    if (!mCommThread)
        return;
    if (mBoxCancelled) {
        mfCloseCancelledLink();
        return;
    }
    if (!mPendingRelayLogin)
        return;
    mPendingRelayLogin = false;
    if (result != kLinkOk) {
        mPendingEndComm = true;
        mfPostThread(WM_MC_END_COMM);
        return;
    }
    mPendingStartComm = true;
    mfPostThread(WM_MC_START_COMM);
}

void TKsWin_Main::mfOnStartCommReply(int result, qintptr lParam)
{
    if (!mCommThread)
        return;
    mLocationSupported = false;
    if (mBoxCancelled) {
        mPendingStartComm = false;
        if (result == kLinkOk)
            mfDisconnect();
        else
            mfCloseCancelledLink();
        return;
    }
    if (!mPendingStartComm)
        return;
    mPendingStartComm = false;
    if (result != kLinkOk) {
        if (mLinkMode == kLinkModeCom)
            mAskComPort = true;
        mPendingDisconnect = false;
        mfPostSelf(WM_MC_DISCONNECT);
        const int textId = linkStepTextId(LinkStep::StartFailed, mLinkMode);
        mLinkMode = kLinkModeNone;
        mfShowStep(kBoxFailure, textId, mMsg->mfErrorText(result));
        return;
    }
    mfSetConnectMenu(1);
    if (mLinkMode == kLinkModeCom) {
        // The port that worked is opened without asking at the next start.
        mSetupData.COM = mComName;
        mAskComPort = false;
        mLocationSupported = lParam == 1;
    }
    mfShowStep(kBoxSuccess, linkStepTextId(LinkStep::StartSucceeded, mLinkMode), QString());
    // The machine stops whatever it sent before; the link is up.
    mfPostThread(WM_MC_CANCEL);
    mfSetDelay(kDelayMsgClose);
}

void TKsWin_Main::mfDisconnect()
{
    mfSetUiState(kUiBusy);
    mfClearMsg();
    mfShowStep(kBoxClosing, linkStepTextId(LinkStep::Disconnecting, mLinkMode), QString());
    mPendingEndComm = true;
    mfPostThread(WM_MC_END_COMM);
}

void TKsWin_Main::mfOnEndCommReply(int result)
{
    if (!mCommThread || !mPendingEndComm)
        return;
    mPendingEndComm = false;
    QThread::msleep(kEndCommSettleMs);
    const QString detail = catalogueText(mLangBase, kTextDisconnectingMachine);
    if (result != kLinkOk)
        mfShowStep(kBoxFailure, linkStepTextId(LinkStep::EndFailed, mLinkMode), detail);
    else
        mfShowStep(kBoxClosing, linkStepTextId(LinkStep::EndSucceeded, mLinkMode), detail);
    mPendingDisconnect = true;
    mfPostThread(WM_MC_DISCONNECT);
}

void TKsWin_Main::mfOnDisconnected(int result, qintptr lParam)
{
    // A notice that outlived its thread (a relay link may answer a cancelled
    // opening twice) has nothing left to close.
    if (!mCommThread)
        return;
    unsigned flags = kBoxFailure;
    int textId = kTextDisconnected;
    if (mPendingDisconnect && result == kLinkOk) {
        flags = kBoxClosing;
        textId = linkStepTextId(LinkStep::Disconnected, mLinkMode);
        mfSetDelay(kDelayMsgClose);
    } else {
        if (mPendingDisconnect) {
            flags = mLinkMode == kLinkModeRelay ? kBoxFailure : kBoxClosing;
            textId = linkStepTextId(LinkStep::DisconnectedFailure, mLinkMode);
        }
        // Nothing is polled without a link.
        mfSetDelay(kDelayStop);
        // The pile driven so far is kept.
        mGraph->mfSaveInterruptedPile();
    }
    mfShowStep(flags, textId, QString());
    mAcquisition = {};
    mtm422ConnCheck->setEnabled(false);
    mfClearMsg();
    mLinkMode = kLinkModeNone;
    mfSetConnectMenu(0);
    mfEndCommThread();
    // Whatever came, the next disconnection is unexpected until a step asks for one.
    mPendingConnect = false;
    mPendingRelayLogin = false;
    mPendingStartComm = false;
    mPendingEndComm = false;
    mPendingDisconnect = false;
    static_cast<void>(PostMessage(mGraph.get(), WM_MC_DISCONNECTED, result, lParam));
}

void TKsWin_Main::mfOnMsgOk()
{
    mMsg->hide();
}

void TKsWin_Main::mfOnMsgCancel()
{
    mBoxCancelled = true;
    if (mPendingStartComm) {
        mPendingDisconnect = true;
        mfPostSelf(WM_MC_DISCONNECT);
    } else {
        mfPostSelf(WM_MC_CANCEL);
    }
}

void TKsWin_Main::mfOnMsgYes()
{
    mMsg->hide();
}

void TKsWin_Main::mfOnMsgNo()
{
    mMsg->hide();
}

void TKsWin_Main::mfOnMsgClose()
{
    mBoxClosed = true;
    mMsg->hide();
}

void TKsWin_Main::mfOnMsgRef1()
{
    mMsg->hide();
}

void TKsWin_Main::mfOnMsgRef2()
{
    mMsg->hide();
}

void TKsWin_Main::mfOnMsgHidden()
{
    if (mLinkMode != kLinkModeNone) {
        mfSetUiState(kUiConnected);
    } else {
        mfSetUiState(kUiIdle);
        if (mGraph->mpPopup && mGraph->mpPopup->isVisible()) {
            mGraph->mpPopup.reset();
            mGraph->mfSetPopupShown(false);
        }
        if (mErrMsg->isVisible())
            mErrMsg->hide();
    }
    // Once: a box closed later (a failed acquisition) must not start the
    // machine again by itself.
    if (mLinkMode == kLinkModeCom && mStartupAutoConnect && mBtnStart->IsEnabled()) {
        mStartupAutoConnect = false;
        mBtnStart->Click();
    }
    mfClearMsg();
}

void TKsWin_Main::mf422ConnCheck()
{
    if (!mCommThread) {
        mtm422ConnCheck->setEnabled(false);
        return;
    }
    // The port held by the link stays; only a port that is gone ends it.
    if (comPortPresent(mComName))
        return;
    mfPostThread(WM_MC_DISCONNECT);
    mtm422ConnCheck->setEnabled(false);
}
