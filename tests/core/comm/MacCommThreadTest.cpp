// The communication thread against the simulated machine set over each link
// (the fake USB device, the relay server on loopback TCP, the piler on a
// pseudo-terminal), with an object of ours standing in for the main window
// that receives every result.
#include "core/comm/MacCommThread.h"
#include "FakeUsbDevice.h"
#include "MachineSim.h"
#include "PtyMachine.h"
#include "RelayServer.h"
#include "core/comm/MacShipRecord.h"
#include "core/platform/MessageIds.h"
#include "support/MachineFrames.h"

#include "core/comm/StoredDataFrames.h"
#include "core/platform/Folders.h"
#include "support/EventWait.h"
#include "support/FileSizeLimit.h"
#include "support/UserFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace talvero;
using namespace std::chrono_literals;
using mac_comm::TMacCommThread;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct Result {
    unsigned id = 0;
    qintptr wParam = 0;
    qintptr lParam = 0;
    QByteArray payload;
};

// Stands in for the main window: keeps every result in the order it came.
class Owner : public QObject {
public:
    std::vector<Result> results;
    // Runs as each result arrives, before the test looks at it.
    std::function<void(const Result&)> onArrival;

    // The first result with the id not taken yet, waiting for it.
    std::optional<Result> take(unsigned id, std::chrono::milliseconds within = 15s)
    {
        std::optional<Result> found;
        waitUntil(
            [&] {
                for (std::size_t i = 0; i < results.size(); ++i) {
                    if (!mTaken[i] && results[i].id == id) {
                        mTaken[i] = true;
                        found = results[i];
                        return true;
                    }
                }
                return false;
            },
            within);
        return found;
    }
    int count(unsigned id) const
    {
        return static_cast<int>(
            std::count_if(results.begin(), results.end(), [id](const Result& r) { return r.id == id; }));
    }
    // Lets results arrive until the condition holds or the time is up.
    template <typename Condition>
    bool waitUntil(Condition condition, std::chrono::milliseconds within)
    {
        return event_wait::waitUntil(condition, within);
    }
    void clear()
    {
        results.clear();
        mTaken.clear();
    }
    void settle(std::chrono::milliseconds time) { event_wait::settle(time); }

protected:
    void customEvent(QEvent* event) override
    {
        if (const TMsgEvent* m = asMsgEvent(event)) {
            results.push_back({m->Id(), m->WParam(), m->LParam(), m->Payload()});
            mTaken.push_back(false);
            if (onArrival)
                onArrival(results.back());
        }
    }

private:
    std::vector<bool> mTaken;
};

enum class Via {
    Usb,
    Relay,
    Com,
};

std::string viaName(const ::testing::TestParamInfo<Via>& info)
{
    switch (info.param) {
    case Via::Usb: return "Usb";
    case Via::Relay: return "Relay";
    case Via::Com: return "Com";
    }
    return "";
}

template <std::size_t N>
void setField(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

std::vector<Pile> twoPiles()
{
    return {generatedPile(2000, 500), generatedPile(2000, 500)};
}

qev_struct::_mac_ship_record_information powerUnit()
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

Bytes bytesOf(const QByteArray& a)
{
    return Bytes(a.begin(), a.end());
}

// A machine set behind one link and a communication thread to it.
// comLineRate: bytes per second the COM line carries (0: as fast as the
// pseudo-terminal goes).
class Rig {
public:
    explicit Rig(Via via, SimOptions options = {}, std::vector<Pile> piles = twoPiles(), int comLineRate = 0)
        : mVia(via), machine(std::move(piles), options)
    {
        // Time-outs long enough that a reply on a busy machine still comes
        // within them, so that every extra send is one the test caused.
        config = builtInCommConfig();
        setField(config.mUsbTimeOut, "900");
        setField(config.mUsbRetry, "3");
        setField(config.mRelayRetry, "3");
        setField(config.mSmsTimeOut, "2");
        setField(config.mConTimeOut, "2");
        setField(config.mRelayTimeOut, "2");
        QString error;
        switch (via) {
        case Via::Usb: device = FakeUsbDevice::create(machine); break;
        case Via::Relay:
            relay = std::make_unique<RelayServer>(machine);
            EXPECT_TRUE(relay->start(0, &error)) << qPrintable(error);
            setField(config.mRelayIp, "127.0.0.1");
            setField(config.mRelayPort, std::to_string(relay->port()).c_str());
            break;
        case Via::Com:
            terminal = std::make_unique<PtyMachine>(machine, comLineRate);
            EXPECT_TRUE(terminal->start(&error)) << qPrintable(error);
            break;
        }
    }

    Via via() const { return mVia; }

    void start()
    {
        const int kind = mVia == Via::Usb ? 0 : mVia == Via::Relay ? 1 : 2;
        const int sleep = mVia == Via::Relay ? 100 : 10;
        const QString port = mVia == Via::Com ? terminal->portPath() : QStringLiteral("0");
        thread = std::make_unique<TMacCommThread>(false, port, kind, sleep, &owner,
                                                  device ? device->opener() : UsbOpener{});
    }

    void post(unsigned id, qintptr wParam = 0, qintptr lParam = 0, QByteArray payload = {})
    {
        thread->PostThreadMessage(id, wParam, lParam, std::move(payload));
    }

    // Posts the request and returns its result.
    std::optional<Result> ask(unsigned request, unsigned result, qintptr wParam = 0, qintptr lParam = 0,
                              QByteArray payload = {})
    {
        post(request, wParam, lParam, std::move(payload));
        return owner.take(result);
    }

    // Starts the thread, opens the link and, on the relay link, logs in.
    void connect()
    {
        start();
        const std::optional<Result> connected =
            ask(WM_MC_CONNECT, WM_MC_CONNECTED, 0, 0, commConfigPayload(config));
        ASSERT_TRUE(connected.has_value());
        ASSERT_EQ(connected->wParam, kLinkOk);
        if (mVia == Via::Relay) {
            // The connection reports itself, then the request does.
            const std::optional<Result> again = owner.take(WM_MC_CONNECTED);
            ASSERT_TRUE(again.has_value());
            EXPECT_EQ(again->wParam, kLinkOk);
            const std::optional<Result> login =
                ask(WM_MC_RELAY_LOGIN, WM_MC_RELAY_LOGIN_REPLY, 0, 0, relayLoginFields(powerUnit()));
            ASSERT_TRUE(login.has_value());
            ASSERT_EQ(login->wParam, kLinkOk);
        }
    }

    // How many times the machine has received the frame.
    int sent(const Bytes& frame) const
    {
        const auto all = machine.requests();
        return static_cast<int>(std::count(all.begin(), all.end(), frame));
    }

    Via mVia;
    MachineSim machine;
    std::shared_ptr<FakeUsbDevice> device;
    std::unique_ptr<RelayServer> relay;
    std::unique_ptr<PtyMachine> terminal;
    TCommConfig config{};
    Owner owner;
    // Last, so that it ends first: it posts to the owner and drives the peers.
    std::unique_ptr<TMacCommThread> thread;
};

Bytes hex(const char* text)
{
    Bytes b;
    for (const QByteArray& h : QByteArray(text).split(' '))
        b.push_back(static_cast<std::uint8_t>(h.toUInt(nullptr, 16)));
    return b;
}

const Bytes kStartComm = hex("02 00 10 01 01 40 02 1E 00 00 00 00 00 4E 0D 0A");
const Bytes kEndComm = hex("02 00 0A 02 01 40 01 4A 0D 0A");
const Bytes kLocation1764 = hex("02 00 0A 03 11 40 01 5B 0D 0A");
const Bytes kLiveStart = hex("02 00 0A 0A 12 10 01 01 0D 0A");
const Bytes kButtonCheck = hex("02 00 0A 0A 22 10 01 31 0D 0A");
const Bytes kStop = hex("02 00 0A 0C 02 10 01 17 0D 0A");

class OverEveryLink : public ::testing::TestWithParam<Via> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Links, OverEveryLink, ::testing::Values(Via::Usb, Via::Relay, Via::Com), viaName);

TEST_P(OverEveryLink, EachRequestGoesOutByteForByteAndItsReplyComesBack)
{
    Rig rig(GetParam());
    rig.connect();

    std::optional<Result> r = rig.ask(WM_MC_START_COMM, WM_MC_START_COMM_REPLY);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    EXPECT_EQ(r->lParam, 1) << "bit 4 of the machine's status: location answered";

    r = rig.ask(WM_MC_CANCEL, WM_MC_CANCELLED, 5);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    EXPECT_EQ(r->lParam, 0);

    r = rig.ask(WM_MC_READ_LOCATION, WM_MC_LOCATION_REPLY, 17, 64);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    EXPECT_EQ(bytesOf(r->payload),
              MachineSim::locationFrame(SimOptions{}.latitude, SimOptions{}.longitude, 17, 64));

    r = rig.ask(WM_MC_BUTTON_CHECK, WM_MC_BUTTON_REPLY);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    EXPECT_EQ(r->lParam, 0) << "the data button is not pressed while a pile runs";

    r = rig.ask(WM_MC_LIVE_START, WM_MC_LIVE_DATA);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    EXPECT_EQ(bytesOf(r->payload), MachineSim::liveFrame(rig.machine.piles()[0][0]));

    r = rig.ask(WM_MC_LIVE_STOP, WM_MC_LIVE_STOPPED);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);

    r = rig.ask(WM_MC_END_COMM, WM_MC_END_COMM_REPLY);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);

    r = rig.ask(WM_MC_DISCONNECT, WM_MC_DISCONNECTED);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);

    // What the machine received, each frame once: USB polls the live data
    // frame by frame, and a stop may go out again when a live frame was
    // still on its way and failed the stop's check.
    std::vector<Bytes> frames;
    for (const Bytes& f : rig.machine.requests()) {
        if (frames.empty() || frames.back() != f)
            frames.push_back(f);
    }
    std::vector<Bytes> expected = {kStartComm, kStop, kLocation1764, kButtonCheck,
                                   kLiveStart, kStop, kEndComm};
    if (rig.via() == Via::Relay) {
        expected.insert(expected.begin(),
                        machineframes::relayLogin("NV-100", "0007", "10.1.2.3", "NET-1", 2));
        ASSERT_EQ(rig.machine.logins().size(), 1u);
        EXPECT_EQ(rig.machine.logins()[0].modelName, QByteArray("NV-100"));
    }
    EXPECT_EQ(frames, expected);
    for (const Result& result : rig.owner.results)
        EXPECT_EQ(result.wParam, kLinkOk) << "message " << result.id - WM_USER;
}

TEST_P(OverEveryLink, RepliesThatFailTheirChecksAreFailedAttempts)
{
    struct Case {
        const char* name;
        SimFault fault;
        int count;
        int result;
    };
    // Three sends per request in all.
    const Case cases[] = {
        {"wrong echo once", SimFault::WrongEcho, 1, kLinkOk},
        {"wrong length once", SimFault::WrongLength, 1, kLinkOk},
        {"wrong echo every time", SimFault::WrongEcho, 3, kLinkTimeout},
        {"wrong length every time", SimFault::WrongLength, 3, kLinkBadLength},
    };
    Rig rig(GetParam());
    rig.connect();
    for (const Case& c : cases) {
        const int before = rig.sent(kButtonCheck);
        rig.machine.inject(c.fault, c.count);
        const std::optional<Result> r = rig.ask(WM_MC_BUTTON_CHECK, WM_MC_BUTTON_REPLY);
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_EQ(r->wParam, c.result) << c.name;
        EXPECT_EQ(rig.sent(kButtonCheck) - before, c.count == 1 ? 2 : 3) << c.name;
    }
    // Location and live frames are taken only at their own lengths; a
    // request answered by nothing else ends as a bad length, without a frame.
    rig.machine.inject(SimFault::WrongLength, 3);
    std::optional<Result> r = rig.ask(WM_MC_READ_LOCATION, WM_MC_LOCATION_REPLY, 18, 16);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkBadLength);
    EXPECT_TRUE(r->payload.isEmpty());
    rig.machine.inject(SimFault::WrongLength, 1000);
    r = rig.ask(WM_MC_LIVE_START, WM_MC_LIVE_DATA);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkBadLength);
    EXPECT_TRUE(r->payload.isEmpty());
    EXPECT_EQ(rig.owner.count(WM_MC_LIVE_DATA), 1);
}

TEST_P(OverEveryLink, SilenceCostsOneAttemptAndTheLastEndsTheRequest)
{
    Rig rig(GetParam());
    rig.connect();
    rig.machine.inject(SimFault::Silence, 2);
    std::optional<Result> r = rig.ask(WM_MC_START_COMM, WM_MC_START_COMM_REPLY);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    EXPECT_EQ(rig.sent(kStartComm), 3);

    rig.machine.inject(SimFault::Silence, 3);
    r = rig.ask(WM_MC_END_COMM, WM_MC_END_COMM_REPLY);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkTimeout);
    EXPECT_EQ(rig.sent(kEndComm), 3);

    // The cancel's failure carries the request's wParam.
    rig.machine.inject(SimFault::Silence, 3);
    r = rig.ask(WM_MC_CANCEL, WM_MC_CANCELLED, 9);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkTimeout);
    EXPECT_EQ(r->lParam, 9);
}

TEST_P(OverEveryLink, FaultsInTheReplyStream)
{
    struct Case {
        const char* name;
        SimFault fault;
        int count;
        int sendsUsb;   // a USB read takes one transfer; what fails its checks is dropped and read again
        int sendsPumps; // TCP and COM scan the stream
    };
    const Case cases[] = {
        {"bad checksum", SimFault::BadXor, 1, 2, 2},
        {"garbage before the frame", SimFault::GarbageBefore, 1, 1, 1},
        {"frame split in two", SimFault::SplitFrame, 1, 2, 1},
        {"frame longer than any reply", SimFault::Oversized, 1, 2, 2},
        // More bytes without a frame than the thread keeps for a frame to come.
        {"two frames longer than any reply", SimFault::Oversized, 2, 3, 3},
    };
    Rig rig(GetParam());
    rig.connect();
    for (const Case& c : cases) {
        const int before = rig.sent(kStartComm);
        rig.machine.inject(c.fault, c.count);
        const std::optional<Result> r = rig.ask(WM_MC_START_COMM, WM_MC_START_COMM_REPLY);
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_EQ(r->wParam, kLinkOk) << c.name;
        EXPECT_EQ(rig.sent(kStartComm) - before, rig.via() == Via::Usb ? c.sendsUsb : c.sendsPumps) << c.name;
    }
    // Persistent checksum failures end in a time-out.
    rig.machine.inject(SimFault::BadXor, 3);
    const std::optional<Result> r = rig.ask(WM_MC_END_COMM, WM_MC_END_COMM_REPLY);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkTimeout);
    EXPECT_EQ(rig.sent(kEndComm), 3);
    // Nothing more was posted than the results asked for.
    rig.owner.settle(300ms);
    EXPECT_EQ(rig.owner.count(WM_MC_START_COMM_REPLY), 5);
    EXPECT_EQ(rig.owner.count(WM_MC_END_COMM_REPLY), 1);
}

TEST_P(OverEveryLink, LiveDataThatFallSilentFailAfterTheNormalTimeOut)
{
    SimOptions options;
    options.rateHz = 50;
    options.silentAfterFrames = 5;
    Rig rig(GetParam(), options, {generatedPile(20000, 500)});
    setField(rig.config.mRelayTimeOut, "1");
    rig.connect();
    rig.post(WM_MC_LIVE_START);
    for (int i = 0; i < 5; ++i) {
        const std::optional<Result> r = rig.owner.take(WM_MC_LIVE_DATA);
        ASSERT_TRUE(r.has_value()) << i;
        ASSERT_EQ(r->wParam, kLinkOk) << i;
    }
    // The pile had not ended: its silence fails the request.
    std::optional<Result> r = rig.owner.take(WM_MC_LIVE_DATA);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkTimeout);
    EXPECT_TRUE(r->payload.isEmpty());
    // The request is over: live data may be asked for again, and come (from
    // where the machine has got to by then).
    rig.post(WM_MC_LIVE_START);
    rig.machine.release();
    r = rig.owner.take(WM_MC_LIVE_DATA);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    const Pile& pile = rig.machine.piles()[0];
    EXPECT_NE(
        std::find_if(pile.begin() + 5, pile.end(),
                     [&](const LiveSample& s) { return bytesOf(r->payload) == MachineSim::liveFrame(s); }),
        pile.end());
}

TEST_P(OverEveryLink, APileThatHasEndedIsNoSilence)
{
    SimOptions options;
    options.rateHz = 200;
    Rig rig(GetParam(), options, {generatedPile(300, 100)});
    setField(rig.config.mRelayTimeOut, "1");
    rig.connect();
    rig.post(WM_MC_LIVE_START);
    ASSERT_TRUE(rig.owner.waitUntil(
        [&] {
            return std::any_of(rig.owner.results.begin(), rig.owner.results.end(), [](const Result& x) {
                return x.id == WM_MC_LIVE_DATA && x.payload.size() == kLiveReplyLength
                       && (static_cast<std::uint8_t>(x.payload[9]) & 1) == 0;
            });
        },
        15s));
    // Longer than the normal time-out: the machine has nothing more to send.
    rig.owner.settle(1500ms);
    for (const Result& x : rig.owner.results)
        EXPECT_EQ(x.wParam, kLinkOk) << "message " << x.id - WM_USER;
}

TEST_P(OverEveryLink, TheGateAdmitsByLinkAndRequestInProgress)
{
    Rig rig(GetParam());
    rig.start();
    std::optional<Result> r = rig.ask(WM_MC_START_COMM, WM_MC_NOT_CONNECTED);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkNotOpen);
    rig.thread.reset();
    rig.owner.clear();

    rig.connect();
    const int connected = rig.owner.count(WM_MC_CONNECTED);
    // A second connect while the link is open is dropped without a word.
    rig.post(WM_MC_CONNECT, 0, 0, commConfigPayload(rig.config));
    ASSERT_TRUE(rig.ask(WM_MC_START_COMM, WM_MC_START_COMM_REPLY).has_value());
    EXPECT_EQ(rig.owner.count(WM_MC_CONNECTED), connected);
    EXPECT_EQ(rig.owner.count(WM_MC_NOT_CONNECTED), 0);

    // Live data run; a second start is dropped, a button check replaces them.
    ASSERT_TRUE(rig.ask(WM_MC_LIVE_START, WM_MC_LIVE_DATA).has_value());
    rig.post(WM_MC_LIVE_START);
    r = rig.ask(WM_MC_BUTTON_CHECK, WM_MC_BUTTON_REPLY);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    if (rig.via() != Via::Usb) {
        EXPECT_EQ(rig.sent(kLiveStart), 1);
    }
    // After the disconnect a request needs a link again.
    ASSERT_TRUE(rig.ask(WM_MC_DISCONNECT, WM_MC_DISCONNECTED).has_value());
    r = rig.ask(WM_MC_CANCEL, WM_MC_NOT_CONNECTED);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkNotOpen);
}

TEST(CommThreadRelay, EachRequestWaitsTheTimeOutOfItsKind)
{
    struct Case {
        const char* name;
        unsigned request;
        unsigned result;
        int field; // 0 start/end, 1 login, 2 normal: the one time-out of 1 s, the others 60 s
    };
    const Case cases[] = {
        {"start communication", WM_MC_START_COMM, WM_MC_START_COMM_REPLY, 0},
        {"button check", WM_MC_BUTTON_CHECK, WM_MC_BUTTON_REPLY, 2},
        {"relay login", WM_MC_RELAY_LOGIN, WM_MC_RELAY_LOGIN_REPLY, 1},
    };
    for (const Case& c : cases) {
        Rig rig(Via::Relay);
        setField(rig.config.mSmsTimeOut, c.field == 0 ? "1" : "60");
        setField(rig.config.mConTimeOut, c.field == 1 ? "1" : "60");
        setField(rig.config.mRelayTimeOut, c.field == 2 ? "1" : "60");
        rig.start();
        ASSERT_TRUE(rig.ask(WM_MC_CONNECT, WM_MC_CONNECTED, 0, 0, commConfigPayload(rig.config)).has_value());
        if (c.request != WM_MC_RELAY_LOGIN) {
            ASSERT_TRUE(
                rig.ask(WM_MC_RELAY_LOGIN, WM_MC_RELAY_LOGIN_REPLY, 0, 0, relayLoginFields(powerUnit()))
                    .has_value());
        }
        // The first reply does not come: only the time-out of the request's
        // kind brings the second send within the wait.
        rig.machine.inject(SimFault::Silence);
        const std::optional<Result> r =
            rig.ask(c.request, c.result, 0, 0,
                    c.request == WM_MC_RELAY_LOGIN ? relayLoginFields(powerUnit()) : QByteArray());
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_EQ(r->wParam, kLinkOk) << c.name;
    }
}

TEST(CommThreadRelay, TheServerClosingTheConnection)
{
    // While nothing is in progress: one notice, and nothing is sent any more.
    {
        Rig rig(Via::Relay);
        rig.connect();
        rig.machine.inject(SimFault::DropConnection);
        std::optional<Result> r = rig.owner.take(WM_MC_DISCONNECTED);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->wParam, kLinkOk);
        rig.post(WM_MC_START_COMM);
        rig.owner.settle(1500ms);
        EXPECT_EQ(rig.owner.count(WM_MC_DISCONNECTED), 1);
        EXPECT_EQ(rig.owner.count(WM_MC_START_COMM_REPLY), 0);
    }
    // While live data run: the link was lost in the middle of a request.
    {
        Rig rig(Via::Relay);
        rig.connect();
        ASSERT_TRUE(rig.ask(WM_MC_LIVE_START, WM_MC_LIVE_DATA).has_value());
        rig.machine.inject(SimFault::DropConnection);
        const std::optional<Result> r = rig.owner.take(WM_MC_DISCONNECTED);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->wParam, kLinkTimeout);
        rig.owner.settle(1500ms);
        EXPECT_EQ(rig.owner.count(WM_MC_DISCONNECTED), 1);
    }
    // On the login: the relay server refused it.
    {
        SimOptions options;
        options.refuseRelayLogin = true;
        Rig rig(Via::Relay, options);
        rig.start();
        ASSERT_TRUE(rig.ask(WM_MC_CONNECT, WM_MC_CONNECTED, 0, 0, commConfigPayload(rig.config)).has_value());
        const std::optional<Result> r =
            rig.ask(WM_MC_RELAY_LOGIN, WM_MC_DISCONNECTED, 0, 0, relayLoginFields(powerUnit()));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->wParam, kLinkRelayRefused);
        EXPECT_EQ(rig.owner.count(WM_MC_RELAY_LOGIN_REPLY), 0);
    }
    // No relay server: both connect notices say so.
    {
        Rig rig(Via::Relay);
        rig.relay->stop();
        rig.start();
        const std::optional<Result> r =
            rig.ask(WM_MC_CONNECT, WM_MC_CONNECTED, 0, 0, commConfigPayload(rig.config));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->wParam, kLinkNotOpen);
        const std::optional<Result> again = rig.owner.take(WM_MC_CONNECTED);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->wParam, kLinkNotOpen);
        EXPECT_EQ(rig.ask(WM_MC_START_COMM, WM_MC_NOT_CONNECTED)->wParam, kLinkNotOpen);
    }
}

TEST(CommThreadCom, TheTerminalHangingUpDuringLiveData)
{
    Rig rig(Via::Com);
    rig.connect();
    ASSERT_TRUE(rig.ask(WM_MC_LIVE_START, WM_MC_LIVE_DATA).has_value());
    rig.terminal->hangUp();
    const std::optional<Result> r = rig.owner.take(WM_MC_DISCONNECTED);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkTimeout);
    // The pump is gone: the next request finds none to send through.
    const std::optional<Result> button = rig.ask(WM_MC_BUTTON_CHECK, WM_MC_BUTTON_REPLY);
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->wParam, kLinkNoPump);
    EXPECT_EQ(rig.owner.count(WM_MC_DISCONNECTED), 1);
}

TEST(CommThreadUsb, TheDeviceGoneEndsTheThread)
{
    Rig rig(Via::Usb);
    rig.connect();
    ASSERT_TRUE(rig.ask(WM_MC_LIVE_START, WM_MC_LIVE_DATA).has_value());
    rig.device->unplug();
    const std::optional<Result> r = rig.owner.take(WM_MC_DISCONNECTED);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkNotOpen);
    EXPECT_TRUE(rig.thread->wait(QDeadlineTimer(10000)));
    EXPECT_TRUE(rig.thread->isFinished());
}

TEST(CommThreadUsb, LiveDataArePolledFrameByFrameEvenWithOneSendPerRequest)
{
    SimOptions options;
    options.rateHz = 50;
    Rig rig(Via::Usb, options);
    setField(rig.config.mUsbRetry, "1");
    rig.connect();
    rig.post(WM_MC_LIVE_START);
    const Pile& pile = rig.machine.piles()[0];
    for (std::size_t i = 0; i < 6; ++i) {
        const std::optional<Result> r = rig.owner.take(WM_MC_LIVE_DATA);
        ASSERT_TRUE(r.has_value()) << i;
        ASSERT_EQ(r->wParam, kLinkOk) << i;
        EXPECT_EQ(bytesOf(r->payload), MachineSim::liveFrame(pile[i])) << i;
    }
    ASSERT_TRUE(rig.ask(WM_MC_LIVE_STOP, WM_MC_LIVE_STOPPED).has_value());
}

TEST(CommThreadUsb, OneSendPerRequestWithRetriesOneOrNone)
{
    for (const char* retries : {"1", "0"}) {
        Rig rig(Via::Usb);
        setField(rig.config.mUsbRetry, retries);
        rig.connect();
        rig.machine.inject(SimFault::Silence);
        const std::optional<Result> r = rig.ask(WM_MC_START_COMM, WM_MC_START_COMM_REPLY);
        ASSERT_TRUE(r.has_value()) << retries;
        EXPECT_EQ(r->wParam, kLinkTimeout) << retries;
        EXPECT_EQ(rig.sent(kStartComm), 1) << retries;
    }
}

TEST(CommThreadUsb, TransfersThatFailOrBreakOff)
{
    Rig rig(Via::Usb);
    rig.connect();
    // A write that times out is sent again; the machine got nothing of the first.
    rig.device->failNext(UsbPipe::Out, UsbTransfer::TimedOut);
    const int outBefore = rig.device->transfers(UsbPipe::Out);
    std::optional<Result> r = rig.ask(WM_MC_START_COMM, WM_MC_START_COMM_REPLY);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    EXPECT_EQ(rig.device->transfers(UsbPipe::Out) - outBefore, 2);
    EXPECT_EQ(rig.sent(kStartComm), 1);

    // A read that broke off after the whole reply had come counts up to its line end.
    rig.device->failNext(UsbPipe::In, UsbTransfer::TimedOut, 16);
    r = rig.ask(WM_MC_END_COMM, WM_MC_END_COMM_REPLY);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    EXPECT_EQ(rig.sent(kEndComm), 1);

    // One that broke off in the middle is a failed attempt.
    rig.device->failNext(UsbPipe::In, UsbTransfer::TimedOut, 8);
    r = rig.ask(WM_MC_BUTTON_CHECK, WM_MC_BUTTON_REPLY);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    EXPECT_EQ(rig.sent(kButtonCheck), 2);

    // An incomplete read is read again without a new send.
    rig.device->failNext(UsbPipe::In, UsbTransfer::Failed);
    r = rig.ask(WM_MC_READ_LOCATION, WM_MC_LOCATION_REPLY, 17, 64);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);
    EXPECT_EQ(rig.sent(kLocation1764), 1);
}

// Live frames as fast as the link carries them: every frame arrives once, in
// order and whole, through the pump's ring, the thread's scan and the posted
// results.
class LiveStream : public ::testing::TestWithParam<Via> {};

INSTANTIATE_TEST_SUITE_P(Links, LiveStream, ::testing::Values(Via::Relay, Via::Com), viaName);

TEST_P(LiveStream, ThirtyThousandFramesNoneLostDuplicatedOrTorn)
{
    constexpr int kFrames = 30000;
    Pile pile(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        LiveSample& s = pile[static_cast<std::size_t>(i)];
        ASSERT_TRUE(s.setFlag(14, true));
        s.setTime(i);
        s.setDepth(i);
        ASSERT_TRUE(s.setItem(302, i % 65536));
        ASSERT_TRUE(s.setItem(400, i % 3));
    }
    SimOptions options;
    options.rateHz = 1e7; // as fast as the line takes them
    Rig rig(GetParam(), options, {pile});
    rig.connect();
    rig.post(WM_MC_LIVE_START);
    // The pile's frames, then the one that says it has ended.
    ASSERT_TRUE(rig.owner.waitUntil([&] { return rig.owner.count(WM_MC_LIVE_DATA) >= kFrames + 1; }, 240s))
        << rig.owner.count(WM_MC_LIVE_DATA) << " frames";
    rig.owner.settle(200ms);
    std::vector<const Result*> live;
    for (const Result& r : rig.owner.results) {
        if (r.id == WM_MC_LIVE_DATA)
            live.push_back(&r);
    }
    ASSERT_EQ(live.size(), static_cast<std::size_t>(kFrames + 1));
    for (int i = 0; i < kFrames; ++i) {
        const Result& r = *live[static_cast<std::size_t>(i)];
        ASSERT_EQ(r.wParam, kLinkOk) << i;
        ASSERT_EQ(bytesOf(r.payload), MachineSim::liveFrame(pile[static_cast<std::size_t>(i)])) << i;
    }
    EXPECT_EQ(live.back()->payload.size(), kLiveReplyLength);
    EXPECT_EQ(static_cast<std::uint8_t>(live.back()->payload[9]) & 1, 0) << "the pile has ended";
    EXPECT_EQ(rig.sent(kLiveStart), 1);
}

// ---- The stored-data download ----

namespace {

struct DownloadCase {
    const char* name;
    Via via;
    bool compressed;
    int choice; // block-size choice: 0, 1, 2
};

std::string downloadCaseName(const ::testing::TestParamInfo<DownloadCase>& info)
{
    return info.param.name;
}

// A machine keeping small piles, plain or compressed, with large blocks.
SimOptions storingOptions(bool compressed)
{
    SimOptions o;
    o.startStatus = static_cast<std::uint8_t>(0x11 | 0x08 | (compressed ? 0x02 : 0x00));
    return o;
}

std::vector<Pile> storedPiles()
{
    return {generatedPile(1000, 500), generatedPile(1200, 300), generatedPile(600, 600)};
}

Bytes fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return bytesOf(f.readAll());
}

// The temporary download files in the user folder.
QStringList downloadFiles()
{
    return QDir(userFolder()).entryList({QStringLiteral("PInData*")}, QDir::Files);
}

// Every progress of one download up to its end (percent 100 or a failure).
struct Download {
    std::vector<int> percents;
    std::vector<QString> paths;
    int code = -1;
    QString path;
};

Download awaitDownload(Rig& rig, unsigned id)
{
    Download d;
    for (;;) {
        const std::optional<Result> r = rig.owner.take(id);
        if (!r)
            return d;
        d.code = static_cast<int>(r->wParam);
        if (r->wParam != kLinkOk) {
            EXPECT_TRUE(r->payload.isEmpty());
            return d;
        }
        const std::optional<mac_comm::TDownloadProgress> p = downloadProgressOf(r->payload);
        if (!p) {
            ADD_FAILURE() << "a progress without its block";
            return d;
        }
        d.percents.push_back(p->mPercent);
        d.paths.push_back(downloadProgressPath(*p));
        if (p->mPercent == 100) {
            d.path = d.paths.back();
            return d;
        }
    }
}

// Connects and starts communication, which tells the thread the download mode.
void startCommunication(Rig& rig)
{
    rig.connect();
    const std::optional<Result> r = rig.ask(WM_MC_START_COMM, WM_MC_START_COMM_REPLY);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->wParam, kLinkOk);
}

class StoredDownload : public ::testing::TestWithParam<DownloadCase> {};

// The block size field of the machine's last information request.
int askedBlockSize(const MachineSim& machine, std::uint8_t sub)
{
    int size = -1;
    for (const Bytes& f : machine.requests()) {
        if (f.size() == 16 && f[3] == 0x0A && f[4] == sub)
            size = sub == 0x31 ? (f[7] << 8 | f[8]) : (f[9] << 8 | f[10]);
    }
    return size;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Modes, StoredDownload,
                         ::testing::Values(DownloadCase{"UsbPlain", Via::Usb, false, 2},
                                           DownloadCase{"UsbCompressed", Via::Usb, true, 2},
                                           DownloadCase{"RelayPlainLow", Via::Relay, false, 0},
                                           DownloadCase{"RelayPlainMiddle", Via::Relay, false, 1},
                                           DownloadCase{"RelayPlainHigh", Via::Relay, false, 2},
                                           DownloadCase{"RelayCompressedLow", Via::Relay, true, 0},
                                           DownloadCase{"RelayCompressedMiddle", Via::Relay, true, 1},
                                           DownloadCase{"RelayCompressedHigh", Via::Relay, true, 2},
                                           DownloadCase{"ComPlainLow", Via::Com, false, 0},
                                           DownloadCase{"ComPlainHigh", Via::Com, false, 2},
                                           DownloadCase{"ComCompressedLow", Via::Com, true, 0},
                                           DownloadCase{"ComCompressedMiddle", Via::Com, true, 1},
                                           DownloadCase{"ComCompressedHigh", Via::Com, true, 2}),
                         downloadCaseName);

TEST_P(StoredDownload, TheIndexAndRecordsArriveWholeInTheirTemporaryFiles)
{
    const DownloadCase c = GetParam();
    ScopedUserFolder folder;
    Rig rig(c.via, storingOptions(c.compressed), storedPiles());
    startCommunication(rig);
    const int sizes[] = {1010, 3058, 10226};
    // USB leaves the block size to the machine.
    const int expectedSize = c.via == Via::Usb ? 0 : sizes[c.choice];

    rig.post(WM_MC_READ_INDEX, c.choice, 0);
    const Download index = awaitDownload(rig, WM_MC_INDEX_PROGRESS);
    ASSERT_EQ(index.code, kLinkOk);
    EXPECT_EQ(index.percents, std::vector<int>{100}) << "the index fits one block";
    EXPECT_EQ(QFileInfo(index.path).fileName().left(17), QStringLiteral("PInDataIndex.pdi."));
    EXPECT_EQ(QFileInfo(index.path).absolutePath(), QFileInfo(userFolder()).absoluteFilePath());
    EXPECT_EQ(fileBytes(index.path), rig.machine.storedIndex());
    EXPECT_EQ(askedBlockSize(rig.machine, 0x31), expectedSize);

    // Records one after another on one connection: compressed, each is
    // decoded against the window the ones before it left.
    for (int pile : {0, 2, 0}) {
        rig.post(WM_MC_READ_DATA, rig.machine.storedRecordNumber(pile), c.choice);
        const Download data = awaitDownload(rig, WM_MC_DATA_PROGRESS);
        ASSERT_EQ(data.code, kLinkOk) << "pile " << pile;
        EXPECT_EQ(fileBytes(data.path), rig.machine.storedFile(pile)) << "pile " << pile;
        EXPECT_EQ(QFileInfo(data.path).fileName().left(11), QStringLiteral("PInData.pd."));
        EXPECT_EQ(askedBlockSize(rig.machine, 0x51), expectedSize);
        // Percent 0 without a path first, then rising with the path, 100 last.
        ASSERT_GE(data.percents.size(), 2u);
        EXPECT_EQ(data.percents.front(), 0);
        EXPECT_TRUE(data.paths.front().isEmpty());
        EXPECT_TRUE(std::is_sorted(data.percents.begin(), data.percents.end()));
        for (std::size_t i = 1; i < data.paths.size(); ++i)
            EXPECT_EQ(data.paths[i], data.path);
        if (!c.compressed && expectedSize == 1010) {
            const int total = static_cast<int>((rig.machine.storedFile(pile).size() + 1009) / 1010);
            EXPECT_EQ(static_cast<int>(data.percents.size()), total + 1);
            EXPECT_EQ(data.percents[1], 100 / total);
        }
        ASSERT_TRUE(QFile::remove(data.path));
    }
    ASSERT_TRUE(QFile::remove(index.path));
    EXPECT_TRUE(downloadFiles().isEmpty());
}

TEST_P(OverEveryLink, DownloadRepliesTheMachineGetsWrong)
{
    ScopedUserFolder folder;
    Rig rig(GetParam(), storingOptions(false), storedPiles());
    startCommunication(rig);
    const int record = rig.machine.storedRecordNumber(0);
    const Bytes file = rig.machine.storedFile(0);

    // No blocks offered: ends at once instead of counting percent of nothing.
    rig.machine.inject(SimFault::ZeroTotal);
    rig.post(WM_MC_READ_INDEX, 0, 0);
    EXPECT_EQ(awaitDownload(rig, WM_MC_INDEX_PROGRESS).code, kLinkMachineRefused);
    rig.post(WM_MC_READ_DATA, 999, 0);
    EXPECT_EQ(awaitDownload(rig, WM_MC_DATA_PROGRESS).code, kLinkMachineRefused)
        << "a record the machine lacks";
    // A first block past the total would be asked for without end.
    rig.machine.inject(SimFault::FirstBlockTwo);
    rig.post(WM_MC_READ_INDEX, 0, 0);
    EXPECT_EQ(awaitDownload(rig, WM_MC_INDEX_PROGRESS).code, kLinkMachineRefused) << "block 2 of 1";
    EXPECT_TRUE(downloadFiles().isEmpty());

    // The temporary file cannot be made: a directory of its name stands in
    // the way for the next seconds.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 20; ++s)
        ASSERT_TRUE(QDir(userFolder()).mkpath(downloadFileName(kIndexFileBase, now.addSecs(s))));
    rig.post(WM_MC_READ_INDEX, 0, 0);
    EXPECT_EQ(awaitDownload(rig, WM_MC_INDEX_PROGRESS).code, kLinkDeviceError);
    for (int s = 0; s < 20; ++s)
        ASSERT_TRUE(QDir(userFolder()).rmdir(downloadFileName(kIndexFileBase, now.addSecs(s))));

    // The disk full half-way: a device error, and no partial file left.
    {
        FileSizeLimit limit(2000);
        rig.post(WM_MC_READ_DATA, record, 0);
        EXPECT_EQ(awaitDownload(rig, WM_MC_DATA_PROGRESS).code, kLinkDeviceError);
    }
    rig.owner.settle(100ms);
    EXPECT_TRUE(downloadFiles().isEmpty());

    // Blocks from 2 on: the first block received opens the file.
    rig.machine.inject(SimFault::FirstBlockTwo);
    rig.post(WM_MC_READ_DATA, record, 0);
    Download d = awaitDownload(rig, WM_MC_DATA_PROGRESS);
    ASSERT_EQ(d.code, kLinkOk);
    const int blockSize = rig.via() == Via::Usb ? SimOptions{}.defaultBlockSize : 1010;
    EXPECT_EQ(fileBytes(d.path), Bytes(file.begin() + blockSize, file.end()));
    ASSERT_TRUE(QFile::remove(d.path));

    // Another block than the one asked for: asked for again.
    const int blocksBefore = rig.machine.blocksSent();
    rig.machine.inject(SimFault::WrongBlockNumber);
    rig.post(WM_MC_READ_DATA, record, 0);
    d = awaitDownload(rig, WM_MC_DATA_PROGRESS);
    ASSERT_EQ(d.code, kLinkOk);
    EXPECT_EQ(fileBytes(d.path), file);
    const int blocks = static_cast<int>((file.size() + blockSize - 1) / blockSize);
    EXPECT_EQ(rig.machine.blocksSent() - blocksBefore, blocks + 1);
    ASSERT_TRUE(QFile::remove(d.path));

    // ... and after the last attempt the download ends with a time-out,
    // its partial file gone.
    rig.machine.inject(SimFault::WrongBlockNumber, 3);
    rig.post(WM_MC_READ_INDEX, 0, 0);
    EXPECT_EQ(awaitDownload(rig, WM_MC_INDEX_PROGRESS).code, kLinkTimeout);
    rig.owner.settle(100ms);
    EXPECT_TRUE(downloadFiles().isEmpty());
}

TEST_P(OverEveryLink, BusyBlocksAreAskedForAgainUnderTheirNumber)
{
    ScopedUserFolder folder;
    Rig rig(GetParam(), storingOptions(true), storedPiles());
    startCommunication(rig);
    rig.machine.inject(SimFault::BusyBlock, 2);
    rig.post(WM_MC_READ_DATA, rig.machine.storedRecordNumber(1), 0);
    const Download d = awaitDownload(rig, WM_MC_DATA_PROGRESS);
    ASSERT_EQ(d.code, kLinkOk);
    EXPECT_EQ(fileBytes(d.path), rig.machine.storedFile(1));
    ASSERT_GE(d.percents.size(), 4u);
    EXPECT_EQ(d.percents[1], 0) << "a busy block reports the machine's percent";
    EXPECT_EQ(d.percents[2], 0);
    // Both busy replies and the block after them went out under number 1.
    int firstBlockRequests = 0;
    for (const Bytes& f : rig.machine.requests())
        firstBlockRequests += f.size() == 16 && f[4] == 0x61 && f[9] == 0 && f[10] == 1;
    EXPECT_EQ(firstBlockRequests, 3);
}

TEST_P(OverEveryLink, AMachineBusyForEverEndsTheDownloadAfterTheAttemptsOfARequest)
{
    ScopedUserFolder folder;
    Rig rig(GetParam(), storingOptions(true), storedPiles());
    // Short time-outs: three attempts of 300 ms (USB, COM) or 1 s (relay).
    setField(rig.config.mUsbTimeOut, "300");
    setField(rig.config.mRelayTimeOut, "1");
    startCommunication(rig);
    rig.machine.inject(SimFault::BusyForever);
    rig.post(WM_MC_READ_DATA, rig.machine.storedRecordNumber(0), 0);
    // Without a limit the machine would keep the download going: no end would come.
    std::optional<Result> end;
    ASSERT_TRUE(rig.owner.waitUntil(
        [&] {
            for (const Result& r : rig.owner.results) {
                if (r.id == WM_MC_DATA_PROGRESS && r.wParam != kLinkOk)
                    end = r;
            }
            return end.has_value();
        },
        30s));
    EXPECT_EQ(end->wParam, kLinkTimeout);
    // The busy blocks were written to a file, which is gone.
    QString path;
    for (const Result& r : rig.owner.results) {
        if (const std::optional<mac_comm::TDownloadProgress> p = downloadProgressOf(r.payload))
            path = downloadProgressPath(*p);
    }
    EXPECT_FALSE(path.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(downloadFiles().isEmpty());
    // Every block asked for was block 1.
    for (const Bytes& f : rig.machine.requests()) {
        if (f.size() == 16 && f[4] == 0x61) {
            EXPECT_EQ(f[9] << 8 | f[10], 1);
        }
    }
}

TEST_P(OverEveryLink, ADownloadCutShortLeavesNoFileBehind)
{
    enum class Cut {
        Cancel,
        Disconnect,
        ThreadEnd,
        GiveUp
    };
    for (Cut cut : {Cut::Cancel, Cut::Disconnect, Cut::ThreadEnd, Cut::GiveUp}) {
        ScopedUserFolder folder;
        Rig rig(GetParam(), storingOptions(true), storedPiles());
        startCommunication(rig);
        // A machine that stays busy keeps the download going with its file open.
        rig.machine.inject(SimFault::BusyBlock, 100000);
        rig.post(WM_MC_READ_DATA, rig.machine.storedRecordNumber(0), 0);
        ASSERT_TRUE(rig.owner.waitUntil([&] { return !downloadFiles().isEmpty(); }, 10s));
        switch (cut) {
        case Cut::Cancel: {
            const std::optional<Result> r = rig.ask(WM_MC_CANCEL, WM_MC_CANCELLED);
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->wParam, kLinkOk);
            break;
        }
        case Cut::Disconnect: ASSERT_TRUE(rig.ask(WM_MC_DISCONNECT, WM_MC_DISCONNECTED).has_value()); break;
        case Cut::ThreadEnd: rig.thread.reset(); break;
        case Cut::GiveUp:
            // Three wrong blocks in a row: the last attempt ends it.
            rig.machine.inject(SimFault::WrongBlockNumber, 3);
            EXPECT_EQ(awaitDownload(rig, WM_MC_DATA_PROGRESS).code, kLinkTimeout);
            break;
        }
        EXPECT_TRUE(rig.owner.waitUntil([] { return downloadFiles().isEmpty(); }, 30s))
            << "cut " << static_cast<int>(cut);
    }
}

TEST_P(OverEveryLink, ACancelledDownloadsFileIsGoneWhenTheCancelIsReported)
{
    ScopedUserFolder folder;
    // The file is looked at the moment the report arrives: the receiver
    // waits in its event loop, so it takes the report as soon as it is
    // posted. A file removed only after the report is seen in some of the
    // rounds.
    std::optional<bool> goneAtReport;
    QEventLoop loop;
    QTimer limit;
    // The thread, which posts to the owner, ends before them.
    Rig rig(GetParam(), storingOptions(true), storedPiles());
    startCommunication(rig);
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    rig.owner.onArrival = [&](const Result& r) {
        if (r.id == WM_MC_CANCELLED) {
            goneAtReport = downloadFiles().isEmpty();
            loop.quit();
        }
    };
    // A machine that stays busy keeps each download going with its file open.
    rig.machine.inject(SimFault::BusyBlock, 100000);
    // Over TCP and COM the cancel's reply may be taken in the same pass of
    // the thread's loop that sends it, so a late removal shows only when the
    // receiver is quick: more rounds there. USB reads its reply a pass later.
    const int rounds = rig.via() == Via::Usb ? 5 : 30;
    for (int round = 0; round < rounds; ++round) {
        rig.post(WM_MC_READ_DATA, rig.machine.storedRecordNumber(0), 0);
        ASSERT_TRUE(rig.owner.waitUntil([&] { return !downloadFiles().isEmpty(); }, 10s));
        goneAtReport.reset();
        rig.post(WM_MC_CANCEL);
        limit.start(15s);
        loop.exec();
        limit.stop();
        ASSERT_TRUE(goneAtReport.has_value()) << "no cancel reported";
        EXPECT_TRUE(*goneAtReport) << "round " << round;
        rig.owner.clear();
    }
}

// ---- A COM line at its rate ----

namespace {

// The piler's serial line: 38400 baud, 3840 bytes a second each way.
constexpr int kComLineRate = 3840;

// The direct links' time-out and sends per request as they are built in:
// 150 ms, shorter than a large block takes on the line.
void useBuiltInDirectLink(TCommConfig& config)
{
    const TCommConfig builtIn = builtInCommConfig();
    std::memcpy(config.mUsbTimeOut, builtIn.mUsbTimeOut, sizeof config.mUsbTimeOut);
    std::memcpy(config.mUsbRetry, builtIn.mUsbRetry, sizeof config.mUsbRetry);
}

bool dataBlockRequested(const MachineSim& machine, int number)
{
    const auto all = machine.requests();
    return std::any_of(all.begin(), all.end(), [number](const Bytes& f) {
        return f.size() == 16 && f[3] == 0x0A && f[4] == 0x61 && (f[9] << 8 | f[10]) == number;
    });
}

} // namespace

TEST(CommThreadCom, AtTheLineRateLiveFramesAndLargeBlocksArriveWhole)
{
    ScopedUserFolder folder;
    // Stored piles of a few blocks of 1010 bytes: replies of 1024 bytes,
    // 267 ms each on the line.
    Rig rig(Via::Com, storingOptions(false), {generatedPile(500, 500), generatedPile(300, 300)},
            kComLineRate);
    useBuiltInDirectLink(rig.config);
    ASSERT_EQ(commFieldText(rig.config.mUsbTimeOut), QStringLiteral("150"));
    startCommunication(rig);

    // Live frames: 138 bytes, 36 ms each on the line.
    rig.post(WM_MC_LIVE_START);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<Result> r = rig.owner.take(WM_MC_LIVE_DATA);
        ASSERT_TRUE(r.has_value()) << i;
        ASSERT_EQ(r->wParam, kLinkOk) << i;
        EXPECT_EQ(bytesOf(r->payload), MachineSim::liveFrame(rig.machine.piles()[0][i])) << i;
    }
    std::optional<Result> r = rig.ask(WM_MC_LIVE_STOP, WM_MC_LIVE_STOPPED);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->wParam, kLinkOk);

    rig.post(WM_MC_READ_INDEX, 0, 0);
    const Download index = awaitDownload(rig, WM_MC_INDEX_PROGRESS);
    ASSERT_EQ(index.code, kLinkOk);
    EXPECT_EQ(fileBytes(index.path), rig.machine.storedIndex());
    for (int pile : {0, 1}) {
        const Bytes file = rig.machine.storedFile(pile);
        ASSERT_GT(file.size(), 1010u) << "more than one block";
        rig.post(WM_MC_READ_DATA, rig.machine.storedRecordNumber(pile), 0);
        const Download data = awaitDownload(rig, WM_MC_DATA_PROGRESS);
        ASSERT_EQ(data.code, kLinkOk) << "pile " << pile;
        EXPECT_EQ(fileBytes(data.path), file) << "pile " << pile;
        EXPECT_EQ(static_cast<std::size_t>(askedBlockSize(rig.machine, 0x51)), 1010u);
    }
}

TEST(CommThreadCom, ACancelWhileALargeBlockIsOnTheLineIsAnswered)
{
    ScopedUserFolder folder;
    // Blocks of 10226 bytes: 2.7 s each on the line.
    Rig rig(Via::Com, storingOptions(false), {generatedPile(2000, 500)}, kComLineRate);
    useBuiltInDirectLink(rig.config);
    startCommunication(rig);
    ASSERT_GT(rig.machine.storedFile(0).size(), 10226u);
    rig.post(WM_MC_READ_DATA, rig.machine.storedRecordNumber(0), 2);
    const std::optional<Result> begun = rig.owner.take(WM_MC_DATA_PROGRESS);
    ASSERT_TRUE(begun.has_value());
    ASSERT_EQ(begun->wParam, kLinkOk);
    // The first block is on its way, far from its end, when the cancel goes out.
    ASSERT_TRUE(rig.owner.waitUntil([&] { return dataBlockRequested(rig.machine, 1); }, 30s));
    rig.owner.settle(300ms);
    const std::optional<Result> cancelled = rig.ask(WM_MC_CANCEL, WM_MC_CANCELLED);
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(cancelled->wParam, kLinkOk);
    EXPECT_EQ(rig.owner.count(WM_MC_DATA_PROGRESS), 1) << "the block on the line was no progress";
    EXPECT_TRUE(downloadFiles().isEmpty());
    // The line serves the next request.
    const std::optional<Result> button = rig.ask(WM_MC_BUTTON_CHECK, WM_MC_BUTTON_REPLY);
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->wParam, kLinkOk);
}

TEST(CommThreadCom, AtTheLineRateSilenceStillEndsAnAttemptAfterTheTimeOut)
{
    struct Case {
        const char* name;
        SimFault fault;
        int count;
        int result;
        int sends;
    };
    const Case cases[] = {
        // The rest of the reply comes long after its first half: the first
        // attempt ends, the second takes the reply once it is whole.
        {"a reply that stops half-way", SimFault::SplitFrame, 1, kLinkOk, 2},
        {"no reply at all", SimFault::Silence, 3, kLinkTimeout, 3},
    };
    // The pause within the reply is longer than the time-out and shorter
    // than two of them.
    SimOptions options;
    options.splitPauseMs = 600;
    Rig rig(Via::Com, options, twoPiles(), kComLineRate);
    setField(rig.config.mUsbTimeOut, "400");
    rig.connect();
    for (const Case& c : cases) {
        const int before = rig.sent(kStartComm);
        rig.machine.inject(c.fault, c.count);
        const std::optional<Result> r = rig.ask(WM_MC_START_COMM, WM_MC_START_COMM_REPLY);
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_EQ(r->wParam, c.result) << c.name;
        EXPECT_EQ(rig.sent(kStartComm) - before, c.sends) << c.name;
        rig.owner.settle(700ms);
    }
}

// ---- A COM line that carries bytes which never form a reply ----

namespace {

// The longest an attempt on the line may take: the time-out, then the
// longest reply of its request at the line's rate.
std::chrono::milliseconds attemptBound(std::chrono::milliseconds timeout, int longestReply)
{
    return timeout + std::chrono::milliseconds((longestReply * 1000 + kComLineRate - 1) / kComLineRate);
}

// Room for a loaded machine running the sanitizers: the thread's passes,
// the pseudo-terminal and the posting of the result.
constexpr auto kSlack = 1500ms;
// Filler just below the line's rate, so that none of it queues up.
constexpr auto kFullRateGap = std::chrono::microseconds(1'000'000 / kComLineRate + 1);

int blockRequests(const MachineSim& machine, int number)
{
    const auto all = machine.requests();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [number](const Bytes& f) {
        return f.size() == 16 && f[3] == 0x0A && f[4] == 0x61 && (f[9] << 8 | f[10]) == number;
    }));
}

} // namespace

TEST(CommThreadCom, ATrickleFailsTheRequestWithinItsAttemptsTimesTheBound)
{
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* name;
        std::chrono::microseconds gap;
        bool dataBlock; // else the start of communication
    };
    const Case cases[] = {
        {"start of communication, filler at the line's rate", kFullRateGap, false},
        {"start of communication, a byte every 100 ms", 100ms, false},
        // A block may be a whole frame long: its attempts take the longest.
        {"data block, a byte every 100 ms", 100ms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedUserFolder folder;
        SimOptions options = storingOptions(false);
        options.trickleGap = c.gap;
        Rig rig(Via::Com, options, {generatedPile(2000, 500)}, kComLineRate);
        useBuiltInDirectLink(rig.config);
        setField(rig.config.mUsbRetry, "3");
        const std::chrono::milliseconds limit =
            3 * attemptBound(150ms, c.dataBlock ? kFrameBufferSize : kShortReplyLength) + kSlack;
        Clock::time_point asked;
        std::optional<Result> r;
        int sends = 0;
        if (c.dataBlock) {
            startCommunication(rig);
            ASSERT_GT(rig.machine.storedFile(0).size(), 2 * 1010u);
            rig.post(WM_MC_READ_DATA, rig.machine.storedRecordNumber(0), 0);
            // Block 1 is answered; every reply to block 2 is a trickle.
            ASSERT_TRUE(rig.owner.waitUntil([&] { return blockRequests(rig.machine, 1) > 0; }, 10s));
            rig.machine.inject(SimFault::Trickle, 3);
            ASSERT_TRUE(rig.owner.waitUntil([&] { return blockRequests(rig.machine, 2) > 0; }, 10s));
            asked = Clock::now();
            ASSERT_TRUE(rig.owner.waitUntil(
                [&] {
                    for (const Result& x : rig.owner.results) {
                        if (x.id == WM_MC_DATA_PROGRESS && x.wParam != kLinkOk)
                            r = x;
                    }
                    return r.has_value();
                },
                limit + 5s));
            sends = blockRequests(rig.machine, 2);
        } else {
            rig.connect();
            rig.machine.inject(SimFault::Trickle, 3);
            asked = Clock::now();
            rig.post(WM_MC_START_COMM);
            r = rig.owner.take(WM_MC_START_COMM_REPLY, limit + 5s);
            ASSERT_TRUE(r.has_value());
            sends = rig.sent(kStartComm);
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
        EXPECT_EQ(r->wParam, kLinkTimeout);
        EXPECT_EQ(sends, 3);
        EXPECT_GT(rig.machine.stats().fillerBytes, 0);
        EXPECT_LE(elapsed, limit);
    }
}

TEST(CommThreadCom, ACancelDuringATrickleIsAnsweredWithinOneBound)
{
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* name;
        int trickles;
        int result;
    };
    const Case cases[] = {
        {"the machine answers the stop", 1, kLinkOk},
        // Its stops trickled too, the cancel fails once its attempts are
        // over; the first waits behind what the machine may still owe of
        // the block, the others for a short reply each.
        {"the machine trickles on", 1000, kLinkTimeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedUserFolder folder;
        Rig rig(Via::Com, storingOptions(false), {generatedPile(2000, 500)}, kComLineRate);
        useBuiltInDirectLink(rig.config);
        startCommunication(rig);
        rig.post(WM_MC_READ_DATA, rig.machine.storedRecordNumber(0), 0);
        ASSERT_TRUE(rig.owner.waitUntil([&] { return blockRequests(rig.machine, 1) > 0; }, 10s));
        rig.machine.inject(SimFault::Trickle, c.trickles);
        // The trickle in place of block 2 has gone on for a second.
        ASSERT_TRUE(rig.owner.waitUntil([&] { return rig.machine.stats().fillerBytes >= 10; }, 10s));
        const Clock::time_point asked = Clock::now();
        const std::chrono::milliseconds limit = attemptBound(150ms, kFrameBufferSize) + kSlack;
        const std::optional<Result> r = rig.ask(WM_MC_CANCEL, WM_MC_CANCELLED);
        ASSERT_TRUE(r.has_value());
        EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked), limit);
        EXPECT_EQ(r->wParam, c.result);
        EXPECT_TRUE(downloadFiles().isEmpty());
        for (const Result& x : rig.owner.results) {
            EXPECT_FALSE(x.id == WM_MC_DATA_PROGRESS && x.wParam != kLinkOk)
                << "the cancel ended the download";
        }
    }
}
