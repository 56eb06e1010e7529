// Acquisition control of the main window: live data on and off, each live
// frame handed to the graph window, the screen the machine asks for, the
// data-button poll between piles, the location requests and Stop.
#include "core/app/LinkSteps.h"
#include "core/app/MsgBoxLayout.h"
#include "core/app/UiState.h"
#include "core/platform/MessageIds.h"
#include "core/platform/RepeatingTimer.h"
#include "ui/app/KsWinErrMsg.h"
#include "ui/app/KsWinMain.h"
#include "ui/app/KsWinStatus.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/soil/KsWinPPTAnal.h"
#include "ui/widgets/KsWinMsg.h"
#include "ui/widgets/KsWinMsgStatus.h"

using namespace talvero;

namespace {

constexpr int kDelayStop = -1;
constexpr int kDelayPoll = 2;

constexpr int kTextStopping = 2151;
constexpr int kTextCheckingButton = 2152;
constexpr int kTextRequesting = 2153;
constexpr int kTextStopped = 2155;

constexpr unsigned kBoxFailure = KS_MSG_ERROR | KS_MSG_CLOSE; // 528

constexpr int kNewPile = 1;
constexpr int kNoPile = -1;

} // namespace

void TKsWin_Main::mfOnLiveStartReq()
{
    AcquisitionState& a = mAcquisition;
    // Without a link there is nobody to ask.
    if (a.receiving || a.pausing || a.stopping || !mCommThread)
        return;
    mfSetUiState(kUiReceiving);
    a.acquiring = true;
    a.receiving = true;
    mfPostThread(WM_MC_LIVE_START);
    mGraph->mfSetStatusText(kTextRequesting);
    mGraph->mfScheduleRedraw();
    if (!mErrMsg->isVisible())
        mErrMsg->move(0, 0);
}

void TKsWin_Main::mfOnLiveData(int result, const QByteArray& block)
{
    AcquisitionState& a = mAcquisition;
    if (!a.receiving || a.pausing || a.stopping)
        return;
    if (result != 0) {
        mfOnAcquisitionFailed(result);
        return;
    }
    a.dataReceived = true;
    a.locationReceived = false;
    // The decoder works on a copy of its own, never on the block as it came.
    const ReplyFrame frame = copyReplyFrame(block);
    const int decoded = mGraph->mfRecvPressInData(frame.bytes.data(), frame.length);
    // The estimation window follows in rotary display; its drawing waits for
    // the end of this turn, so a burst of frames draws once.
    mPPTAnalyze->DisplayMode = kPptVantor;
    mPPTAnalyze->mfSetScrollRange();
    mPPTAnalyze->mfScheduleDraw();
    mfSwitchScreenBySelector();
    mStatus->mfSelectItems();
    mStatus->mfUpdateValues();
    if (decoded == kNoPile) {
        // The pile is over: the data button is polled for the next one.
        a.receiving = false;
        mfPostSelf(WM_MC_BUTTON_CHECK);
    }
}

void TKsWin_Main::mfSwitchScreenBySelector()
{
    if (!mGraph->mpPileData)
        return;
    if (const std::optional<SelectorScreen> screen =
            selectorScreen(*mGraph->mpPileData, mLinkMode == kLinkModeRelay))
        mfSwitchScreen(*screen);
}

bool TKsWin_Main::mfRequestLocation()
{
    const std::optional<LocationSelector> selector =
        locationRequest(mLinkMode, mSetupData.GPS, mAcquisition.locationReceived, mLocationSupported);
    if (!selector)
        return false;
    mfPostSelf(WM_MC_READ_LOCATION, selector->first, selector->second);
    return true;
}

void TKsWin_Main::mfOnButtonCheckReq()
{
    AcquisitionState& a = mAcquisition;
    if (a.pausing || a.stopping || mLinkMode == kLinkModeNone)
        return;
    a.pausing = true;
    if (!mfRequestLocation() && mCommThread) {
        mfPostThread(WM_MC_BUTTON_CHECK);
        mfSetDelay(kDelayPoll);
    }
    mErrMsg->mfSetAutoShow(true);
    if (mErrMsg->isVisible())
        mErrMsg->hide();
    mGraph->mfSetStatusText(kTextCheckingButton);
    mGraph->mfScheduleRedraw();
    mPPTAnalyze->mfScheduleDraw();
}

void TKsWin_Main::mtmDlyTimer_ReqPause()
{
    mfSetDelay(kDelayPoll);
    mfPostSelf(WM_MC_BUTTON_CHECK);
}

void TKsWin_Main::mfOnButtonReply(qintptr lParam)
{
    AcquisitionState& a = mAcquisition;
    if (!a.pausing || a.stopping)
        return;
    a.pausing = false;
    a.dataReceived = false;
    switch (mGraph->mfStartRecord(static_cast<int>(lParam))) {
    case kNoPile:
        a.receiving = false;
        mfSetDelay(kDelayPoll);
        return;
    case kNewPile:
        ++mPilesByButton;
        mfSetDelay(kDelayStop);
        a.pausing = false;
        mfPostSelf(WM_MC_LIVE_START);
        return;
    default: return;
    }
}

void TKsWin_Main::mfOnLiveStopReq()
{
    mAcquisition.stopping = true;
    if (!mfRequestLocation())
        mfPostThread(WM_MC_LIVE_STOP);
    mErrMsg->mfSetAutoShow(true);
    if (mErrMsg->isVisible())
        mErrMsg->hide();
    mGraph->mfSetStatusText(kTextStopping);
    mGraph->mfScheduleRedraw();
}

void TKsWin_Main::mfOnLiveStopped(int result)
{
    // A stop that outlived its link: the link's end has reset everything.
    if (!mCommThread)
        return;
    // Unanswered, the machine may still be sending: not a stop. A failure
    // that comes when no stop is awaited any more changes nothing.
    if (result != 0) {
        if (mAcquisition.stopping)
            mfOnAcquisitionFailed(result);
        return;
    }
    mfSetDelay(kDelayStop);
    const bool locationReceived = mAcquisition.locationReceived;
    mAcquisition = {};
    mAcquisition.locationReceived = locationReceived;
    mfSetUiState(kUiConnected);
    mGraph->mfEndPile();
    mGraph->mfSetStatusText(kTextStopped);
    mGraph->mfScheduleRedraw();
    mPPTAnalyze->mfScheduleDraw();
}

void TKsWin_Main::mfOnAcquisitionFailed(int result)
{
    mfSetDelay(kDelayStop);
    const bool locationReceived = mAcquisition.locationReceived;
    mAcquisition = {};
    mAcquisition.locationReceived = locationReceived;
    mfSetUiState(kUiConnected);
    // "Receiving data." would stay on screen with nothing coming.
    if (mGraph->mpPopup) {
        mGraph->mpPopup.reset();
        mGraph->mfSetPopupShown(false);
    }
    mGraph->mfSaveInterruptedPile();
    mfClearMsg();
    mfShowStep(kBoxFailure, linkStepTextId(LinkStep::AcquisitionFailed, mLinkMode),
               mMsg->mfErrorText(result));
    mGraph->mfScheduleRedraw();
    mPPTAnalyze->mfScheduleDraw();
}

void TKsWin_Main::mfOnReadLocationReq(qintptr wParam, qintptr lParam)
{
    mfPostThread(WM_MC_READ_LOCATION, wParam, lParam);
}

void TKsWin_Main::mfOnLocationReply(int result, const QByteArray& block)
{
    if (result == 0) {
        const ReplyFrame frame = copyReplyFrame(block);
        mGraph->mfRecvLocation(frame.bytes.data(), frame.length);
    }
    AcquisitionState& a = mAcquisition;
    if (a.stopping) {
        mfPostThread(WM_MC_LIVE_STOP);
    } else if (a.pausing) {
        a.pausing = false;
        mfPostSelf(WM_MC_BUTTON_CHECK);
    }
    a.locationReceived = true;
}
