// The main window connected to the simulated machine set over one of its
// links (the relay server on loopback TCP, the piler on a pseudo-terminal or
// the fake USB device), with the real communication thread. The delay and
// COM presence timers run on a hand-stepped clock; the thread and the
// machine run in real time.
#pragma once

#include "FakeUsbDevice.h"
#include "MachineSim.h"
#include "PtyMachine.h"
#include "RelayServer.h"
#include "core/app/UiState.h"
#include "core/comm/CommConfig.h"
#include "core/comm/MachineSelection.h"
#include "core/data/PInData.h"
#include "core/platform/Catalogue.h"
#include "core/platform/MessageIds.h"
#include "core/platform/MsgEvent.h"
#include "core/platform/RepeatingTimer.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"
#include "support/EventWait.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/app/KsWinMain.h"
#include "ui/app/KsWinMenuBar.h"
#include "ui/comm/ModelSelectInfoWin.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/setup/KsWinSetup.h"
#include "ui/widgets/KsBtn.h"
#include "ui/widgets/KsWinMsg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace linked_window {

using namespace talvero;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

enum class Via {
    Usb,
    Relay,
    Com,
};

inline std::string viaName(const ::testing::TestParamInfo<Via>& info)
{
    switch (info.param) {
    case Via::Usb: return "Usb";
    case Via::Relay: return "Relay";
    case Via::Com: return "Com";
    }
    return "";
}

// Box flag words.
constexpr unsigned kStep = 1026;
constexpr unsigned kSuccess = 1040;
constexpr unsigned kFailure = 528;
constexpr unsigned kClosing = 272;

// One step of the status box: flag word, text id and detail (a catalogue
// id, 0 for none, -1 for a result text).
struct Step {
    unsigned flags;
    int text;
    int detail;
    bool operator==(const Step&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Step& s)
{
    return out << "{" << s.flags << ", " << s.text << ", " << s.detail << "}";
}
using Steps = std::vector<Step>;

constexpr int kResultText = -1;

// The steps of a connection and of the user's disconnect, by link.
inline Steps connectSteps(Via via)
{
    switch (via) {
    case Via::Usb: return {{kStep, 1, 0}, {kStep, 2, 4}, {kSuccess, 5, 0}};
    case Via::Relay: return {{kStep, 100, 0}, {kStep, 101, 119}, {kStep, 120, 103}, {kSuccess, 104, 0}};
    case Via::Com: return {{kStep, 4, 0}, {kSuccess, 5, 0}};
    }
    return {};
}
inline Steps disconnectSteps(Via via)
{
    switch (via) {
    case Via::Usb: return {{kClosing, 14, 0}, {kClosing, 18, 17}, {kClosing, 15, 0}};
    case Via::Relay: return {{kClosing, 116, 0}, {kClosing, 117, 17}, {kClosing, 114, 0}};
    case Via::Com: return {{kClosing, 17, 0}, {kClosing, 18, 17}, {kClosing, 18, 0}};
    }
    return {};
}

using event_wait::settle;
using event_wait::waitUntil;

inline qev_struct::_mac_ship_record_information powerUnit()
{
    qev_struct::_mac_ship_record_information r;
    r.machine_type = kMachinePowerUnit;
    r.real_name = "NV-100";
    r.machine_no = 7;
    r.mac_ip = "10.1.2.3";
    r.dezode_id = "NET-1";
    r.box_type = 2;
    return r;
}

inline bool isRequest(const Bytes& r, std::uint8_t command, std::uint8_t first)
{
    return r.size() > 4 && r[3] == command && r[4] == first;
}
inline bool isLiveStart(const Bytes& r)
{
    return isRequest(r, 0x0A, 0x12);
}
inline bool isButtonCheck(const Bytes& r)
{
    return isRequest(r, 0x0A, 0x22);
}
inline bool isStop(const Bytes& r)
{
    return r.size() > 3 && r[3] == 0x0C;
}
inline bool isLocation(const Bytes& r)
{
    return r.size() > 3 && r[3] == 0x03;
}

// The record a press-in data file holds, read by the program's own loader
// with settings and a borehole log of its own.
inline std::unique_ptr<TPIn_Data> readPileFile(TKsWin_Graph& graph, const QString& path)
{
    auto record = std::make_unique<TPIn_Data>();
    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Histogram soil;
    if (!graph.mfLoadFile(path, settings, soil, record, false))
        return nullptr;
    return record;
}

// Counts the posted messages of one id that reach the objects it watches.
class MessageCounter : public QObject {
public:
    explicit MessageCounter(unsigned id) : mId(id) {}
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (const TMsgEvent* m = asMsgEvent(event); m && m->Id() == mId)
            ++count;
        return QObject::eventFilter(watched, event);
    }

private:
    unsigned mId;
};

// A machine that streams its piles fast and whose data button only the test
// presses.
inline SimOptions fastMachineButtonByTest()
{
    SimOptions options;
    options.rateHz = 400;
    options.buttonDelayMs = 1000000;
    return options;
}

// A machine set behind one link and the main window that connects to it.
class Rig {
public:
    // startup: the window starts without an argument, so that it opens the
    // stored COM port by itself. normalTimeoutS: the communication settings'
    // normal time-out, how long live data may pause before they have failed
    // (and the relay link's reply time-out of most requests); the built-in
    // 10 s by default, so that a stream held by a test never fails by it.
    // comLineRate: bytes per second the COM line carries (0: as fast as the
    // pseudo-terminal goes). directTimeoutMs: the USB and COM reply time-out.
    explicit Rig(Via via, SimOptions options = {},
                 std::vector<Pile> piles = {generatedPile(2000, 500), generatedPile(2000, 500)},
                 bool startup = false, int normalTimeoutS = 10, int comLineRate = 0,
                 int directTimeoutMs = 900)
        : mVia(via), machine(std::move(piles), options)
    {
        QString error;
        CommFileTexts texts = commFileTexts(QByteArray());
        texts[kFieldUsbTimeOut] = QString::number(directTimeoutMs);
        texts[kFieldUsbRetry] = QStringLiteral("3");
        texts[kFieldRelayRetry] = QStringLiteral("3");
        texts[kFieldSmsTimeOut] = QStringLiteral("2");
        texts[kFieldConTimeOut] = QStringLiteral("2");
        texts[kFieldRelayTimeOut] = QString::number(normalTimeoutS);
        // No machine database: the dialog is answered by the test.
        texts[kFieldDbPort] = QStringLiteral("1");
        QByteArray appMode("[Mode]\r\nLNG=EN\r\n");
        switch (via) {
        case Via::Usb: device = FakeUsbDevice::create(machine); break;
        case Via::Relay:
            relay = std::make_unique<RelayServer>(machine);
            EXPECT_TRUE(relay->start(0, &error)) << qPrintable(error);
            texts[kFieldRelayIp1] = QStringLiteral("127");
            texts[kFieldRelayIp2] = QStringLiteral("0");
            texts[kFieldRelayIp3] = QStringLiteral("0");
            texts[kFieldRelayIp4] = QStringLiteral("1");
            texts[kFieldRelayPort] = QString::number(relay->port());
            break;
        case Via::Com:
            terminal = std::make_unique<PtyMachine>(machine, comLineRate);
            EXPECT_TRUE(terminal->start(&error)) << qPrintable(error);
            appMode += "COM=" + terminal->portPath().toUtf8() + "\r\n";
            break;
        }
        EXPECT_TRUE(writeCommFile(user.filePath(QStringLiteral("qev.cnf")), texts, &error))
            << qPrintable(error);
        QFile f(user.filePath(QStringLiteral("4150504D4F4445")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(appMode);
        f.close();
        makeWindow(startup);
    }
    ~Rig()
    {
        // The window's thread ends before the peers it talks to.
        window.reset();
    }

    // The program started again in the same folders, as after Exit: the
    // window before is gone, and the new one is not connected.
    void restart()
    {
        window.reset();
        makeWindow(false);
    }

    // The main window, started without an argument when startup is set (it
    // then opens the stored COM port by itself), else with one that opens
    // nothing.
    void makeWindow(bool startup)
    {
        window = std::make_unique<TKsWin_Main>(startup ? QStringList() : QStringList{QStringLiteral("x.txt")},
                                               dialogs);
        window->mOnBoxStep = [this](unsigned flags, int textId, const QString& detail) {
            int detailId = 0;
            if (!detail.isEmpty()) {
                detailId = kResultText;
                for (int id : {4, 17, 103, 119, 121}) {
                    if (detail == catalogueText(10000, id))
                        detailId = id;
                }
            }
            steps.push_back({flags, textId, detailId});
        };
        window->Graph()->installEventFilter(&cancelled);
        window->mtmDelay->useClock(&clock);
        window->mtm422ConnCheck->useClock(&clock);
        if (device)
            window->SetUsbOpener(device->opener());
    }

    TKsWin_Main& w() { return *window; }

    // The connect command of the link, without pressing anything more.
    void command()
    {
        switch (mVia) {
        case Via::Usb: w().mfConnectUsb(); return;
        case Via::Com: w().mfConnectCom(); return;
        case Via::Relay:
            dialogs.then([](QDialog& d) {
                auto* dialog = qobject_cast<TfrmModelSelectInfo*>(&d);
                ASSERT_NE(dialog, nullptr);
                dialog->mUnitValid = true;
                dialog->mUnitInfo = powerUnit();
                dialog->mPilerValid = true;
                dialog->mPilerInfo.machine_type = kMachinePiler;
                dialog->mPilerInfo.real_name = "PL-200";
                dialog->done(kMachineSelectConnect);
            });
            w().mfConnectRelay();
            return;
        }
    }

    // Connects and waits until the status box has closed on the link.
    void connect()
    {
        steps.clear();
        mCancelledBefore = cancelled.count;
        command();
        EXPECT_EQ(w().CurrentUiState(), kUiBusy);
        EXPECT_TRUE(w().StatusBox()->isVisible());
        clock.advance(500);
        ASSERT_TRUE(waitUntil([&] { return w().BoxFlags() == kSuccess; })) << w().BoxTextId();
        EXPECT_EQ(steps, connectSteps(mVia));
        EXPECT_EQ(w().MenuBar()->ConnectState(), 1);
        stopAnswered();
        clock.advance(500);
        ASSERT_TRUE(waitUntil([&] { return w().CurrentUiState() == kUiConnected; }));
        EXPECT_FALSE(w().StatusBox()->isVisible());
    }

    // The machine's stop request that follows a connection has had its
    // answer: the thread takes no other request while it runs.
    void stopAnswered()
    {
        ASSERT_TRUE(waitUntil([&] { return cancelled.count > mCancelledBefore; }));
    }

    // The user's disconnect, until the box has closed again.
    void disconnect(bool byMenu = false)
    {
        steps.clear();
        if (byMenu)
            w().MenuBar()->mBtns[0]->Click();
        else
            w().mfDisconnect();
        EXPECT_EQ(w().CurrentUiState(), kUiBusy);
        ASSERT_TRUE(waitUntil([&] { return w().CommThread() == nullptr; }))
            << ::testing::PrintToString(steps);
        EXPECT_EQ(steps, disconnectSteps(mVia));
        EXPECT_EQ(w().LinkMode(), 0);
        EXPECT_EQ(w().MenuBar()->ConnectState(), 0);
        EXPECT_FALSE(w().PendingDisconnect());
        clock.advance(500);
        ASSERT_TRUE(waitUntil([&] { return w().CurrentUiState() == kUiIdle; }));
        EXPECT_FALSE(w().StatusBox()->isVisible());
    }

    int requests(bool (*which)(const Bytes&)) const
    {
        const auto all = machine.requests();
        return static_cast<int>(std::count_if(all.begin(), all.end(), which));
    }

    void post(unsigned id, qintptr wParam = 0, qintptr lParam = 0)
    {
        ASSERT_TRUE(PostMessage(window.get(), id, wParam, lParam));
    }

    Via mVia;
    Steps steps;
    ScopedUserFolder user;
    ScriptedDialogs dialogs;
    ManualClock clock;
    // The results of the machine's stop request that the main window passes
    // on to the graph window.
    MessageCounter cancelled{WM_MC_CANCELLED};
    int mCancelledBefore = 0;
    MachineSim machine;
    std::shared_ptr<FakeUsbDevice> device;
    std::unique_ptr<RelayServer> relay;
    std::unique_ptr<PtyMachine> terminal;
    std::unique_ptr<TKsWin_Main> window;
};

// The graph window of the rig's main window, its record and the samples
// the record holds.
inline TKsWin_Graph& graph(Rig& rig)
{
    return *rig.w().Graph();
}

inline TPIn_Data* current(Rig& rig)
{
    return graph(rig).mpPileData.get();
}

inline int samples(Rig& rig)
{
    const TPIn_Data* record = current(rig);
    return record ? record->GetCount() : 0;
}

// Presses on until the machine's data button has started pile number n:
// the button is asked every 2000 ms, one check at a time, so the clock
// moves on only while no check is out.
inline void waitForLiveStart(Rig& rig, int n)
{
    ASSERT_TRUE(waitUntil(
        [&] {
            if (rig.requests(isLiveStart) < n && !rig.w().mAcquisition.pausing)
                rig.clock.advance(2000);
            return rig.requests(isLiveStart) >= n;
        },
        120s));
    ASSERT_EQ(rig.requests(isLiveStart), n);
}

// The machine's data button starts the second pile, which is recorded to its
// end and saved: count samples.
inline void recordTheSecondPileByTheDataButton(Rig& rig, int count)
{
    rig.machine.pressDataButton();
    waitForLiveStart(rig, 2);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil(
        [&] { return samples(rig) == count && graph(rig).mbSaved && !graph(rig).mbRecordOpen; }, 120s))
        << samples(rig);
}

// Setup > Scene Info: Remarks "Next pile", Initial Depth 2.5, Registration.
// The pile shown moves to the new start depth.
inline void registerForTheNextPile(Rig& rig)
{
    rig.w().mfShowSetup();
    TKsWin_Setup& setup = *rig.w().Setup();
    setup.medNotes->setText(QStringLiteral("Next pile"));
    setup.medInitDepBox->setEditText(QStringLiteral("2.5"));
    setup.mkbRegist->Click();
    ASSERT_TRUE(setup.Registered());
    ASSERT_EQ(current(rig)->mStartDepth, 250) << "the pile shown moves with it";
}

} // namespace linked_window
