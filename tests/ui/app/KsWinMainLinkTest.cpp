// The main window's link to the machine set and its live acquisition, with
// the real communication thread against the simulated machine set: the relay
// server on loopback TCP, the piler on a pseudo-terminal and the fake USB
// device. The delay and COM presence timers run on a hand-stepped clock; the
// thread and the machine run in real time.
#include "core/app/StatusCells.h"
#include "core/data/PInData.h"
#include "core/platform/MessageIds.h"
#include "support/LinkedMainWindow.h"
#include "support/WindowInput.h"
#include "ui/app/KsWinDownload.h"
#include "ui/app/KsWinStatus.h"
#include "ui/comm/PinFileDownLoad.h"
#include "ui/graph/KsWinGraph.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>
#include <optional>

using namespace linked_window;

namespace {

// Records what reaches the stored-data download dialog through the graph window.
class DownloadRecorder : public QDialog {
public:
    struct Notice {
        unsigned id;
        qintptr wParam;
        qintptr lParam;
    };
    std::vector<Notice> notices;

protected:
    void customEvent(QEvent* event) override
    {
        if (const TMsgEvent* m = asMsgEvent(event))
            notices.push_back({m->Id(), m->WParam(), m->LParam()});
    }
};

class EveryLink : public ::testing::TestWithParam<Via> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Links, EveryLink, ::testing::Values(Via::Usb, Via::Relay, Via::Com), viaName);

TEST_P(EveryLink, ConnectsWithItsTextsAndDisconnectsToIdle)
{
    Rig rig(GetParam());
    rig.connect();
    EXPECT_EQ(rig.w().LinkMode(), GetParam() == Via::Usb ? 1 : GetParam() == Via::Relay ? 2 : 3);
    EXPECT_NE(rig.w().CommThread(), nullptr);
    if (GetParam() == Via::Relay) {
        // The login carried the power unit that was chosen.
        ASSERT_EQ(rig.machine.logins().size(), 1u);
        EXPECT_EQ(rig.machine.logins()[0].modelName, QByteArray("NV-100"));
        EXPECT_EQ(rig.machine.logins()[0].address, QByteArray("10.1.2.3"));
        EXPECT_EQ(rig.w().PilerRecord().real_name, QByteArray("PL-200"));
    }
    if (GetParam() == Via::Com) {
        // The port that worked is remembered, and the machine answers location requests.
        EXPECT_EQ(rig.w().SetupData().COM, rig.terminal->portPath());
        EXPECT_TRUE(rig.w().LocationSupported());
    }
    // The menu's first button now disconnects.
    rig.disconnect(true);
    // And connects again as at first.
    rig.connect();
    rig.disconnect();
}

TEST(MainWindowLink, FailedStepsShowTheirTextThenTheLossAndReturnToIdle)
{
    struct Case {
        const char* name;
        Via via;
        std::uint8_t startStatus;
        Steps steps;
    };
    const Case cases[] = {
        {"USB device missing",
         Via::Usb,
         0x11,
         {{kStep, 1, 0}, {kFailure, 3, kResultText}, {kFailure, 247, 0}}},
        {"relay server gone", Via::Relay, 0x11, {{kStep, 100, 0}, {kFailure, 102, 121}, {kFailure, 247, 0}}},
        {"COM start refused",
         Via::Com,
         0x10,
         {{kStep, 4, 0}, {kFailure, 6, kResultText}, {kFailure, 247, 0}}},
        {"USB start refused",
         Via::Usb,
         0x10,
         {{kStep, 1, 0}, {kStep, 2, 4}, {kFailure, 6, kResultText}, {kFailure, 247, 0}}},
        {"relay start refused",
         Via::Relay,
         0x10,
         {{kStep, 100, 0},
          {kStep, 101, 119},
          {kStep, 120, 103},
          {kFailure, 105, kResultText},
          {kFailure, 247, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimOptions options;
        options.startStatus = c.startStatus;
        Rig rig(c.via, options);
        if (c.via == Via::Usb && c.startStatus != 0x10)
            rig.w().SetUsbOpener([](QString*) { return std::unique_ptr<UsbPipes>(); });
        if (c.via == Via::Relay && c.startStatus != 0x10)
            rig.relay->stop();
        rig.command();
        rig.clock.advance(500);
        // The link's own closing follows the failure: not asked for, it reads as a loss.
        ASSERT_TRUE(waitUntil([&] { return rig.w().CommThread() == nullptr; }));
        EXPECT_EQ(rig.steps, c.steps);
        EXPECT_EQ(rig.w().LinkMode(), 0);
        EXPECT_EQ(rig.w().MenuBar()->ConnectState(), 0);
        // Close hides the box; without a link the window is idle.
        rig.w().StatusBox()->mBtnClose->click();
        ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiIdle; }));
        EXPECT_FALSE(rig.w().StatusBox()->isVisible());
        if (c.via == Via::Com) {
            // The next Piler Connection asks for the port even though it opens.
            EXPECT_TRUE(rig.w().AskComPort());
            rig.dialogs.then([](QDialog& d) { d.done(2); });
            rig.w().mfConnectCom();
            EXPECT_EQ(rig.dialogs.titles, QStringList{QStringLiteral("COM")});
            EXPECT_EQ(rig.w().CommThread(), nullptr);
        }
    }
}

TEST(MainWindowLink, ClosingTheMachineSelectionConnectsNothing)
{
    Rig rig(Via::Relay);
    rig.dialogs.then([](QDialog& d) {
        auto* dialog = qobject_cast<TfrmModelSelectInfo*>(&d);
        ASSERT_NE(dialog, nullptr);
        dialog->mUnitInfo = powerUnit();
        dialog->done(kMachineSelectClose);
    });
    rig.w().mfConnectRelay();
    EXPECT_EQ(rig.w().LinkMode(), 0);
    EXPECT_EQ(rig.w().CommThread(), nullptr);
    EXPECT_EQ(rig.w().PowerUnitRecord(), qev_struct::_mac_ship_record_information());
    EXPECT_TRUE(rig.steps.empty());
    EXPECT_EQ(rig.w().CurrentUiState(), kUiIdle);
}

TEST(MainWindowLink, TheStartupComLinkStartsRecordingByItself)
{
    Rig rig(Via::Com, {}, {generatedPile(2000, 500)}, true);
    EXPECT_EQ(rig.dialogs.shown(), 0);
    EXPECT_TRUE(rig.w().StartupAutoConnect());
    ASSERT_NE(rig.w().CommThread(), nullptr);
    rig.clock.advance(500);
    ASSERT_TRUE(waitUntil([&] { return rig.w().BoxFlags() == kSuccess; }));
    rig.stopAnswered();
    rig.clock.advance(500);
    // The box closes and Start is pressed for the user, once.
    ASSERT_TRUE(waitUntil([&] { return rig.w().mAcquisition.dataReceived; }));
    EXPECT_EQ(rig.w().CurrentUiState(), kUiReceiving);
    EXPECT_EQ(rig.requests(isLiveStart), 1);
    EXPECT_FALSE(rig.w().StartupAutoConnect());
}

TEST(MainWindowLink, CancelWhileConnectingAlwaysEndsIdleWithoutAThread)
{
    // Cancel pressed while the link opens, when the opening succeeds and when
    // it fails; and while communication starts.
    struct Case {
        const char* name;
        Via via;
        bool linkFails;
        bool cancelAfterOpening;
        int text; // the box's last text
    };
    const Case cases[] = {
        {"relay opens", Via::Relay, false, false, 114}, {"relay fails", Via::Relay, true, false, 114},
        {"USB opens", Via::Usb, false, false, 15},      {"USB fails", Via::Usb, true, false, 15},
        {"COM opens", Via::Com, false, false, 18},      {"COM while starting", Via::Com, false, true, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimOptions options;
        Rig rig(c.via, options);
        if (c.linkFails && c.via == Via::Usb)
            rig.w().SetUsbOpener([](QString*) { return std::unique_ptr<UsbPipes>(); });
        if (c.linkFails && c.via == Via::Relay)
            rig.relay->stop();
        if (c.cancelAfterOpening)
            rig.machine.inject(SimFault::Silence, 10); // start of communication goes unanswered
        rig.command();
        if (c.cancelAfterOpening) {
            rig.clock.advance(500);
            ASSERT_TRUE(waitUntil(
                [&] { return rig.requests([](const Bytes& r) { return isRequest(r, 0x01, 0x01); }) > 0; }));
        }
        rig.w().StatusBox()->mBtnCancel->click();
        if (!c.cancelAfterOpening)
            rig.clock.advance(500);
        ASSERT_TRUE(waitUntil([&] { return rig.w().CommThread() == nullptr; }));
        ASSERT_FALSE(rig.steps.empty());
        EXPECT_EQ(rig.steps.back(), (Step{kClosing, c.text, 0}));
        EXPECT_EQ(rig.w().LinkMode(), 0);
        rig.clock.advance(500);
        ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiIdle; }));
        EXPECT_FALSE(rig.w().StatusBox()->isVisible());
        EXPECT_EQ(rig.w().MenuBar()->ConnectState(), 0);
        // Late notices of the ended thread change nothing.
        settle(300ms);
        EXPECT_EQ(rig.w().CurrentUiState(), kUiIdle);
        EXPECT_EQ(rig.w().BoxTextId(), c.text);
    }
}

TEST(MainWindowLink, ALinkLostAfterAnExpectedDisconnectionIsReportedAsLost)
{
    // Relay: the server drops the connection. COM: the terminal hangs up and
    // the presence check notices the port is gone. USB: the device is unplugged.
    for (Via via : {Via::Relay, Via::Com, Via::Usb}) {
        SCOPED_TRACE(viaName(::testing::TestParamInfo<Via>(via, 0)));
        Rig rig(via);
        rig.connect();
        rig.disconnect();
        rig.connect();
        ASSERT_FALSE(rig.w().PendingDisconnect());
        switch (via) {
        case Via::Relay: rig.machine.inject(SimFault::DropConnection); break;
        case Via::Com:
            rig.terminal->hangUp();
            // Still there a moment ago: the check runs every second.
            rig.clock.advance(1000);
            break;
        case Via::Usb: rig.device->unplug(); break;
        }
        ASSERT_TRUE(waitUntil([&] { return rig.w().CommThread() == nullptr; }));
        EXPECT_EQ(rig.w().BoxTextId(), 247);
        EXPECT_EQ(rig.w().BoxFlags(), kFailure);
        EXPECT_TRUE(rig.w().StatusBox()->isVisible());
        EXPECT_EQ(rig.w().LinkMode(), 0);
        EXPECT_EQ(rig.w().MenuBar()->ConnectState(), 0);
        EXPECT_FALSE(rig.w().mtm422ConnCheck->isEnabled());
    }
}

TEST(MainWindowLink, TheComPresenceCheckLeavesAPortThatIsStillThere)
{
    Rig rig(Via::Com);
    rig.connect();
    ASSERT_TRUE(rig.w().mtm422ConnCheck->isEnabled());
    rig.clock.advance(3000);
    settle(200ms);
    EXPECT_NE(rig.w().CommThread(), nullptr);
    EXPECT_TRUE(rig.w().mtm422ConnCheck->isEnabled());
    EXPECT_EQ(rig.w().CurrentUiState(), kUiConnected);
}

TEST(MainWindowLink, TheConnectionsStopLeftUnansweredSwallowsNeitherDisconnectNorStop)
{
    enum class Then {
        Disconnect,
        StartThenStop,
    };
    for (Then then : {Then::Disconnect, Then::StartThenStop}) {
        SCOPED_TRACE(then == Then::Disconnect ? "Disconnect" : "Start, then Stop");
        Rig rig(Via::Com);
        // The machine trickles in place of its answer to the stop that
        // follows the connection, until the next request comes.
        const auto record = rig.w().mOnBoxStep;
        rig.w().mOnBoxStep = [&](unsigned flags, int textId, const QString& detail) {
            record(flags, textId, detail);
            if (flags == kSuccess)
                rig.machine.inject(SimFault::Trickle);
        };
        rig.command();
        rig.clock.advance(500);
        ASSERT_TRUE(waitUntil([&] { return rig.w().BoxFlags() == kSuccess; }));
        rig.clock.advance(500);
        ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiConnected; }));
        ASSERT_TRUE(waitUntil([&] { return rig.machine.stats().fillerBytes > 0; }));
        ASSERT_EQ(rig.cancelled.count, 0) << "the stop is still unanswered";
        if (then == Then::Disconnect) {
            rig.disconnect();
            continue;
        }
        // The machine's stream is not asked for while the stop runs; Stop
        // is, and ends the acquisition as stopped.
        rig.w().Graph()->mpBtnStart->Click();
        ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiReceiving; }));
        rig.w().Graph()->mpBtnStop->Click();
        ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiConnected; }));
        EXPECT_EQ(rig.w().Graph()->miStatusTextId, 2155) << "\"Stop acquiring data.\"";
        EXPECT_FALSE(rig.w().mAcquisition.stopping);
        rig.disconnect();
    }
}

TEST(MainWindowLink, ResultsForTheDownloadReachTheGraphWindowUnchanged)
{
    Rig rig(Via::Relay);
    DownloadRecorder recorder;
    rig.w().Graph()->mpDownload = &recorder;
    rig.post(WM_MC_INDEX_PROGRESS, 3, 70);
    rig.post(WM_MC_DATA_PROGRESS, 0, 9);
    rig.post(WM_MC_CANCELLED, 0, 5);
    ASSERT_TRUE(waitUntil([&] { return recorder.notices.size() == 3; }));
    EXPECT_EQ(recorder.notices[0].id, WM_MC_INDEX_PROGRESS);
    EXPECT_EQ(recorder.notices[0].wParam, 3);
    EXPECT_EQ(recorder.notices[0].lParam, 70);
    EXPECT_EQ(recorder.notices[1].id, WM_MC_DATA_PROGRESS);
    EXPECT_EQ(recorder.notices[2].id, WM_MC_CANCELLED);
    EXPECT_EQ(recorder.notices[2].lParam, 5);

    // Requests of the download go through the window to the thread, and
    // the thread's progress comes back the same way.
    rig.connect();
    recorder.notices.clear();
    rig.post(WM_MC_READ_INDEX, 0, 0);
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(recorder.notices.begin(), recorder.notices.end(),
                           [](const DownloadRecorder::Notice& n) { return n.id == WM_MC_INDEX_PROGRESS; });
    }));

    // A lost link is handled first, then passed on.
    recorder.notices.clear();
    rig.machine.inject(SimFault::DropConnection);
    int linkModeThen = -1;
    ASSERT_TRUE(waitUntil([&] {
        const bool passed =
            std::any_of(recorder.notices.begin(), recorder.notices.end(),
                        [](const DownloadRecorder::Notice& n) { return n.id == WM_MC_DISCONNECTED; });
        if (passed && linkModeThen < 0)
            linkModeThen = rig.w().LinkMode();
        return passed;
    }));
    EXPECT_EQ(linkModeThen, 0);
    rig.w().Graph()->mpDownload = nullptr;
}

TEST(MainWindowLink, TheLossOfTheLinkDuringADownloadIsShownOverTheDialogAndAnswered)
{
    Rig rig(Via::Relay);
    rig.connect();
    bool shown = false;
    rig.dialogs.then([&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmPinFileDownLoad*>(&d);
        ASSERT_NE(dialog, nullptr);
        // As the program runs it: modal to the whole program.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        ASSERT_TRUE(window_input::click(dialog->mBtnRead));
        ASSERT_TRUE(waitUntil([&] { return dialog->mListOpeHis->count() == 2; }));
        dialog->mListOpeHis->setCurrentRow(0);
        // The machine leaves the download waiting at 0 %, then the link drops.
        rig.machine.inject(SimFault::Silence, 1000);
        ASSERT_TRUE(window_input::click(dialog->mBtnDownload));
        EXPECT_EQ(dialog->mPnlStat->text(), QStringLiteral("Acquisition status of press-in data:0%"));
        rig.machine.inject(SimFault::DropConnection);
        ASSERT_TRUE(waitUntil([&] { return dialog->mPnlStat->text() == catalogueText(kLangEnglish, 247); }));
        EXPECT_FALSE(dialog->mBtnDownload->isEnabled());

        // The main window's message stands over the dialog and takes the click.
        TKsWin_Msg* box = rig.w().StatusBox();
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(rig.w().BoxTextId(), 247);
        EXPECT_EQ(rig.w().BoxFlags(), kFailure);
        EXPECT_EQ(box->windowHandle()->transientParent(), dialog->windowHandle());
        ASSERT_TRUE(window_input::click(box->mBtnClose));
        EXPECT_TRUE(waitUntil([&] { return !box->isVisible(); }, 30s));
        EXPECT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiIdle; }, 30s));
        // Then the dialog closes.
        ASSERT_TRUE(window_input::click(dialog->mBtnClose));
        EXPECT_FALSE(dialog->isVisible());
        shown = true;
    });
    rig.w().Graph()->mfDownloadClick(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(rig.w().Graph()->mpDownload, nullptr);
}

// ---- Acquisition ----

TEST(MainWindowAcquisition, StartIsAskedOnceAndFramesFlowUntilStop)
{
    Rig rig(Via::Relay);
    rig.connect();
    // Stopped after the fourth frame, however fast they come.
    rig.machine.holdAfter(4);
    // The Start button, and a second start before the first is handled.
    rig.w().Graph()->mpBtnStart->Click();
    rig.post(WM_MC_LIVE_START);
    ASSERT_TRUE(waitUntil([&] { return rig.w().mAcquisition.dataReceived; }));
    // The frames reach the graph window's record.
    ASSERT_TRUE(waitUntil(
        [&] { return rig.w().Graph()->mpPileData && rig.w().Graph()->mpPileData->GetCount() == 4; }));
    EXPECT_EQ(rig.w().CurrentUiState(), kUiReceiving);
    EXPECT_TRUE(rig.w().mAcquisition.acquiring);
    EXPECT_TRUE(rig.w().mAcquisition.receiving);
    EXPECT_FALSE(rig.w().mAcquisition.locationReceived);
    settle(300ms);
    EXPECT_EQ(rig.requests(isLiveStart), 1);

    // Stop: the machine is told, and the stop's reply ends the acquisition.
    rig.w().Graph()->mpBtnStop->Click();
    EXPECT_NE(rig.w().Graph()->miStatusTextId, 2151) << "the request is posted, not handled at once";
    EXPECT_FALSE(rig.w().mAcquisition.stopping);
    ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiConnected; }));
    // The connection's own stop request, then this one.
    EXPECT_EQ(rig.requests(isStop), 2);
    EXPECT_EQ(rig.requests(isLocation), 0);
    EXPECT_EQ(rig.w().Graph()->miStatusTextId, 2155);
    const AcquisitionState& a = rig.w().mAcquisition;
    EXPECT_FALSE(a.acquiring || a.receiving || a.pausing || a.stopping || a.dataReceived);
    // A frame still on its way after the stop is dropped.
    QByteArray frame(138, '\0');
    frame[2] = static_cast<char>(138);
    ASSERT_TRUE(PostMessage(&rig.w(), WM_MC_LIVE_DATA, 0, 0, frame));
    settle(100ms);
    EXPECT_FALSE(rig.w().mAcquisition.dataReceived);
}

TEST(MainWindowAcquisition, ALiveFailureEndsTheAcquisitionWithTheFailureShownAndALateOneChangesNothing)
{
    Rig rig(Via::Com);
    rig.connect();
    rig.machine.holdAfter(2, true);
    rig.post(WM_MC_LIVE_START);
    ASSERT_TRUE(waitUntil(
        [&] { return rig.w().Graph()->mpPileData && rig.w().Graph()->mpPileData->GetCount() == 2; }));
    rig.post(WM_MC_LIVE_DATA, kLinkTimeout);
    ASSERT_TRUE(waitUntil([&] { return rig.w().BoxFlags() == kFailure; }));
    EXPECT_EQ(rig.steps.back(), (Step{kFailure, 6, kResultText}));
    EXPECT_EQ(rig.w().BoxDetail(), catalogueText(10000, 52)) << "ERROR:Timeout.";
    EXPECT_EQ(rig.w().Graph()->miStatusTextId, 6) << "not \"Stop acquiring data.\"";
    EXPECT_EQ(rig.w().CurrentUiState(), kUiConnected);
    EXPECT_FALSE(rig.w().mAcquisition.receiving);
    EXPECT_TRUE(rig.w().Graph()->mbSaved) << "the pile so far was written";
    EXPECT_NE(rig.w().CommThread(), nullptr) << "the link stays";

    // Failures that come after the acquisition has ended are not shown again.
    rig.w().StatusBox()->mBtnClose->click();
    const std::size_t steps = rig.steps.size();
    rig.post(WM_MC_LIVE_DATA, kLinkTimeout);
    rig.post(WM_MC_LIVE_STOPPED, kLinkTimeout);
    settle(100ms);
    EXPECT_EQ(rig.steps.size(), steps);
    EXPECT_FALSE(rig.w().StatusBox()->isVisible());
}

TEST(MainWindowAcquisition, BetweenPilesTheDataButtonIsPolledEvery2000msUntilANewPileStarts)
{
    SimOptions options;
    options.rateHz = 50;
    options.buttonDelayMs = 1000000; // only the test presses it
    Rig rig(Via::Com, options, {generatedPile(300, 100), generatedPile(300, 100)});
    rig.connect();
    rig.post(WM_MC_LIVE_START);
    // The first pile runs out: the machine sends its last frame and waits,
    // and the graph window, ending the pile on that frame, has the button
    // checked.
    ASSERT_TRUE(waitUntil([&] { return rig.requests(isButtonCheck) == 1; }));
    EXPECT_FALSE(rig.machine.streaming());
    ASSERT_TRUE(waitUntil([&] { return !rig.w().mAcquisition.pausing; }));
    EXPECT_EQ(rig.w().Graph()->miStatusTextId, 2152);
    EXPECT_EQ(rig.w().CurrentUiState(), kUiReceiving);
    EXPECT_FALSE(rig.w().mAcquisition.receiving);

    // Not pressed: asked again every 2000 ms, one check at a time.
    for (int check = 2; check <= 4; ++check) {
        rig.clock.advance(1999);
        settle(100ms);
        EXPECT_EQ(rig.requests(isButtonCheck), check - 1);
        rig.clock.advance(1);
        ASSERT_TRUE(waitUntil([&] { return rig.requests(isButtonCheck) == check; }));
        ASSERT_TRUE(waitUntil([&] { return !rig.w().mAcquisition.pausing; }));
    }
    EXPECT_EQ(rig.requests(isLiveStart), 1);

    // Pressed: the next check starts live data again, and the poll stops.
    rig.machine.pressDataButton();
    rig.clock.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return rig.requests(isLiveStart) == 2; }));
    ASSERT_TRUE(waitUntil([&] { return rig.w().mAcquisition.receiving; }));
    EXPECT_FALSE(rig.w().mtmDelay->isEnabled());
    const int checks = rig.requests(isButtonCheck);
    rig.clock.advance(6000);
    settle(100ms);
    EXPECT_EQ(rig.requests(isButtonCheck), checks);
}

TEST(MainWindowAcquisition, WithGpsOnTheLocationIsAskedBeforeTheStop)
{
    struct Case {
        const char* name;
        Via via;
        bool gps;
        std::uint8_t startStatus;
        std::optional<std::pair<std::uint8_t, std::uint8_t>> selector;
    };
    const Case cases[] = {
        {"relay", Via::Relay, true, 0x11, std::pair<std::uint8_t, std::uint8_t>{0x11, 0x40}},
        {"COM answering locations", Via::Com, true, 0x11, std::pair<std::uint8_t, std::uint8_t>{0x12, 0x10}},
        {"COM without locations", Via::Com, true, 0x01, std::nullopt},
        {"GPS off", Via::Relay, false, 0x11, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimOptions options;
        options.startStatus = c.startStatus;
        Rig rig(c.via, options);
        rig.w().SetupDataRef().GPS = c.gps;
        rig.connect();
        // Stopped in the middle of the pile.
        rig.machine.holdAfter(1);
        rig.post(WM_MC_LIVE_START);
        ASSERT_TRUE(waitUntil([&] { return rig.w().mAcquisition.dataReceived; }));
        rig.post(WM_MC_LIVE_STOP);
        ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiConnected; }));
        const auto all = rig.machine.requests();
        const auto location = std::find_if(all.begin(), all.end(), isLocation);
        const auto lastStop = std::find_if(all.rbegin(), all.rend(), isStop);
        ASSERT_NE(lastStop, all.rend());
        if (!c.selector) {
            EXPECT_EQ(location, all.end());
            continue;
        }
        ASSERT_NE(location, all.end());
        EXPECT_EQ((*location)[4], c.selector->first);
        EXPECT_EQ((*location)[5], c.selector->second);
        EXPECT_LT(location - all.begin(), all.rend() - lastStop - 1) << "the location comes before the stop";
        // Live frames still under way when it went out may make the thread
        // send it again; the window asked once (as the rules of the location
        // request say, tested with them).
        EXPECT_TRUE(rig.w().mAcquisition.locationReceived);
    }
}

TEST(MainWindowAcquisition, TheMachinesSelectorSwitchesScreensExceptToStatusOverTheRelay)
{
    // Set value 400 and status flag 15 of the last two samples.
    struct Case {
        const char* name;
        int selectorBefore;
        int selectorNow;
        int flagBefore;
        int flagNow;
        bool relay;
        const char* shown; // "graph", "current", "set" or "" for no switch
    };
    const Case cases[] = {
        {"to current values", 0, 1, 0, 0, false, "current"},
        {"to set values", 0, 2, 0, 0, false, "set"},
        {"back to the graph", 1, 0, 0, 0, false, "graph"},
        {"unchanged", 1, 1, 0, 0, false, ""},
        {"unknown selector", 0, 7, 0, 0, false, ""},
        {"flag raised", 1, 1, 0, 1, false, "set"},
        {"flag dropped", 2, 2, 1, 0, false, "graph"},
        {"relay to current values", 0, 1, 0, 0, true, ""},
        {"relay flag raised", 0, 0, 0, 1, true, ""},
        {"relay back to the graph", 2, 0, 0, 0, true, "graph"},
    };
    for (bool relay : {false, true}) {
        Rig rig(relay ? Via::Relay : Via::Com);
        rig.connect();
        TKsWin_Main& w = rig.w();
        for (const Case& c : cases) {
            if (c.relay != relay)
                continue;
            SCOPED_TRACE(c.name);
            // The screen before: a third one, so that every switch shows.
            w.mfShowDownload();
            auto record = std::make_unique<TPIn_Data>();
            record->AddUnit(0, 0);
            ASSERT_TRUE(record->GetLastUnit()->SetItemValue(400, c.selectorBefore));
            ASSERT_TRUE(record->GetLastUnit()->SetFlag(15, static_cast<std::uint8_t>(c.flagBefore)));
            record->AddUnit(1, 10);
            ASSERT_TRUE(record->GetLastUnit()->SetItemValue(400, c.selectorNow));
            ASSERT_TRUE(record->GetLastUnit()->SetFlag(15, static_cast<std::uint8_t>(c.flagNow)));
            w.Graph()->mpPileData = std::move(record);
            w.mfSwitchScreenBySelector();
            const std::string shown = c.shown;
            if (shown.empty()) {
                EXPECT_FALSE(w.Download()->isHidden());
                continue;
            }
            EXPECT_TRUE(w.Download()->isHidden());
            EXPECT_EQ(!w.Graph()->isHidden(), shown == "graph");
            EXPECT_EQ(!w.Status()->isHidden(), shown != "graph");
            if (shown != "graph") {
                EXPECT_EQ(w.Status()->Mode(), shown == "current" ? kStatusCurrentValues : kStatusSetValues);
            }
        }
        // A record of one sample never switches.
        w.mfShowDownload();
        w.Graph()->mpPileData->mUnits.pop_back();
        w.mfSwitchScreenBySelector();
        EXPECT_FALSE(w.Download()->isHidden());
        w.Graph()->mpPileData.reset();
    }
}

TEST(MainWindowAcquisition, ALinkLostMidPileSavesThePileSoFarAndEndsTheAcquisition)
{
    Rig rig(Via::Relay);
    rig.connect();
    rig.machine.holdAfter(4);
    rig.w().Graph()->mpBtnStart->Click();
    ASSERT_TRUE(waitUntil(
        [&] { return rig.w().Graph()->mpPileData && rig.w().Graph()->mpPileData->GetCount() == 4; }));
    EXPECT_FALSE(rig.w().Graph()->mbSaved);
    rig.machine.inject(SimFault::DropConnection);
    ASSERT_TRUE(waitUntil([&] { return rig.w().CommThread() == nullptr; }));
    EXPECT_EQ(rig.steps.back(), (Step{kFailure, 247, 0}));
    EXPECT_TRUE(rig.w().Graph()->mbSaved) << "the pile so far was written";
    const AcquisitionState& a = rig.w().mAcquisition;
    EXPECT_FALSE(a.acquiring || a.receiving || a.pausing || a.stopping || a.dataReceived);
    rig.w().StatusBox()->mBtnClose->click();
    ASSERT_TRUE(waitUntil([&] { return rig.w().CurrentUiState() == kUiIdle; }));
    // Exit then closes at once: nothing is acquiring any more.
    rig.w().mfExit();
    EXPECT_EQ(rig.dialogs.shown(), 1) << "only the machine selection";
}

TEST(MainWindowAcquisition, AfterAPileAMachineThatOnlyTricklesLetsStopThenDisconnectEndWithinOneBound)
{
    using Clock = std::chrono::steady_clock;
    SimOptions options;
    options.rateHz = 20;
    options.buttonDelayMs = 1000000; // only the test presses it
    // The piler's line at 3840 bytes a second, its reply time-out as built in.
    Rig rig(Via::Com, options, {generatedPile(300, 100), generatedPile(300, 100)}, false, 10, 3840, 150);
    // The longest an attempt takes on this line: the time-out, then a whole
    // frame of 10240 bytes. Slack for a loaded machine running the sanitizers.
    constexpr auto kBound = 150ms + 2667ms;
    constexpr auto kSlack = 1500ms;
    rig.connect();
    rig.post(WM_MC_LIVE_START);
    // The pile runs out, and the data button is asked and not pressed.
    ASSERT_TRUE(waitUntil([&] { return rig.requests(isButtonCheck) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !rig.w().mAcquisition.pausing; }));
    // From now on the machine answers nothing but filler; the next check meets it.
    rig.machine.inject(SimFault::Trickle, 1000000);
    rig.clock.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return rig.machine.stats().fillerBytes > 0; }));

    Clock::time_point asked = Clock::now();
    rig.w().Graph()->mpBtnStop->Click();
    ASSERT_TRUE(waitUntil([&] { return rig.w().BoxFlags() == kFailure; }, kBound + kSlack + 5s))
        << "still " << rig.w().BoxTextId() << ", status line " << rig.w().Graph()->miStatusTextId;
    EXPECT_LE(Clock::now() - asked, kBound + kSlack);
    EXPECT_EQ(rig.steps.back(), (Step{kFailure, 6, kResultText})) << "the stop was never answered";
    EXPECT_EQ(rig.w().CurrentUiState(), kUiConnected) << "Disconnect and Menu are there again";

    rig.w().StatusBox()->mBtnClose->click();
    ASSERT_TRUE(waitUntil([&] { return !rig.w().StatusBox()->isVisible(); }));
    asked = Clock::now();
    rig.w().MenuBar()->mBtns[0]->Click();
    ASSERT_TRUE(waitUntil([&] { return rig.w().CommThread() == nullptr; }, kBound + kSlack + 5s));
    EXPECT_LE(Clock::now() - asked, kBound + kSlack);
    EXPECT_EQ(rig.w().LinkMode(), 0);
    EXPECT_EQ(rig.w().MenuBar()->ConnectState(), 0);
}
