// The relay link over TCP, against the simulated relay server on loopback.
#include "core/comm/TcpLink.h"
#include "LinkTestSupport.h"
#include "RelayServer.h"

#include <QString>
#include <chrono>
#include <thread>

using namespace talvero;
using namespace linktest;
using namespace machineframes;

namespace {

// Each test gets its own simulated machine and relay server on a loopback port, and mLink and
// mReader are built once per fixture. mReader reads whole frames from mLink and counts reads,
// skipped bytes and the last result.
class RelayLink : public ::testing::Test {
protected:
    void SetUp() override { startServer(options()); }

    void startServer(SimOptions options, std::vector<Pile> script = piles())
    {
        // The server is built on *mMachine, so it is destroyed before make_unique replaces that
        // machine. Calling this again in a test swaps both pieces, and mLink then opens against
        // the new port.
        mServer.reset();
        mMachine = std::make_unique<MachineSim>(std::move(script), options);
        mServer = std::make_unique<RelayServer>(*mMachine);
        QString error;
        // The server starts on port 0, and the port the server reports afterwards is what
        // mParameters points at.
        ASSERT_TRUE(mServer->start(0, &error)) << qPrintable(error);
        mParameters.relayAddress = QStringLiteral("127.0.0.1");
        mParameters.relayPort = mServer->port();
    }

    // Opens the link and logs in, as the program does first on this link.
    void openAndLogIn()
    {
        QString error;
        ASSERT_TRUE(mLink.open(mParameters, &error)) << qPrintable(error);
        ASSERT_EQ(mLink.write(relayLogin()), kLinkOk);
        const auto reply = mReader.next();
        ASSERT_TRUE(reply.has_value());
        // Byte 3 of the reply is 0xFF when the server accepts the login. Every later request here
        // depends on that.
        ASSERT_EQ((*reply)[3], 0xFF);
    }

    std::unique_ptr<MachineSim> mMachine;
    std::unique_ptr<RelayServer> mServer;
    LinkParameters mParameters;
    TcpLink mLink;
    FrameReader mReader{mLink};
};

} // namespace

TEST_F(RelayLink, AFrameOutAndItsReplyIn)
{
    openAndLogIn();
    EXPECT_TRUE(mLink.isOpen());
    EXPECT_TRUE(mLink.present());
    EXPECT_EQ(mLink.kind(), LinkKind::Relay);
    ASSERT_EQ(mLink.write(startComm()), kLinkOk);
    const auto reply = mReader.next();
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(validReply(*reply));
    EXPECT_EQ((*reply)[3], 0x01);
    EXPECT_EQ(mMachine->requests().back(), startComm());
    EXPECT_EQ(mMachine->logins().size(), 1u);

    // Nothing more is sent: a read waits its time and reports it.
    std::array<std::uint8_t, 64> buffer{};
    // This starts at 99, not 0, so the check below proves that a timed-out read sets received to
    // zero itself.
    std::size_t received = 99;
    EXPECT_EQ(mLink.read(buffer, received, 50ms), kLinkTimeout);
    EXPECT_EQ(received, 0u);

    mLink.close();
    EXPECT_FALSE(mLink.isOpen());
    // After close the two directions report different codes: kLinkNoPump for a write, kLinkNotOpen
    // for a read.
    EXPECT_EQ(mLink.write(startComm()), kLinkNoPump);
    EXPECT_EQ(mLink.read(buffer, received, 10ms), kLinkNotOpen);
}

TEST_F(RelayLink, OpeningFailsOnABadPortAddressOrServer)
{
    QString error;
    LinkParameters p = mParameters;
    // The error text must name the upper bound 65535, so the message tells the user the valid
    // range.
    p.relayPort = 0; // a stored port outside 1..65535
    EXPECT_FALSE(mLink.open(p, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("65535"))) << qPrintable(error);

    p = mParameters;
    // 300 is outside an address octet's 0..255, and "..." has no numbers at all. Both must be
    // refused before any connection is tried.
    p.relayAddress = QStringLiteral("300.1.1.1");
    EXPECT_FALSE(mLink.open(p, &error));
    p.relayAddress = QStringLiteral("...");
    EXPECT_FALSE(mLink.open(p, &error));

    // Nobody listens any more: the connection is refused.
    const int port = mServer->port();
    // Destroying the server stops it listening, so opening its old port is refused and leaves the
    // link neither open nor present.
    mServer.reset();
    p = mParameters;
    p.relayPort = port;
    EXPECT_FALSE(mLink.open(p, &error));
    EXPECT_FALSE(mLink.isOpen());
    EXPECT_FALSE(mLink.present());
}

TEST_F(RelayLink, TheServerClosingTheConnectionIsALoss)
{
    openAndLogIn();
    mMachine->inject(SimFault::DropConnection);
    std::array<std::uint8_t, 64> buffer{};
    std::size_t received = 0;
    int result = kLinkTimeout;
    // Reads repeat until the result is something other than a timeout. The 60 s deadline keeps a
    // link that never notices the loss from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (result == kLinkTimeout && std::chrono::steady_clock::now() < deadline)
        result = mLink.read(buffer, received, 100ms);
    EXPECT_EQ(result, kLinkNotOpen);
    EXPECT_FALSE(mLink.present());
    // A loss clears present() but leaves isOpen() true, so closing is left to whoever owns the
    // link.
    EXPECT_TRUE(mLink.isOpen()); // until the thread closes it

    // A refused login is the server closing the connection at once.
    SimOptions refusing = options();
    refusing.refuseRelayLogin = true;
    startServer(refusing);
    QString error;
    ASSERT_TRUE(mLink.open(mParameters, &error)) << qPrintable(error);
    EXPECT_TRUE(mLink.present());
    ASSERT_EQ(mLink.write(relayLogin()), kLinkOk);
    EXPECT_FALSE(mReader.next(2000ms).has_value());
    EXPECT_EQ(mReader.lastResult, kLinkNotOpen);
    EXPECT_FALSE(mLink.present());
}

TEST_F(RelayLink, FaultsArriveAsTheServerSentThem)
{
    openAndLogIn();
    // This is the plain reply to startComm. GarbageBefore and SplitFrame must still deliver
    // exactly these bytes.
    const std::vector<std::uint8_t> normal =
        MachineSim::shortReply(0x01, std::array<std::uint8_t, 3>{1, 0x40, 2}, 0x11);

    mMachine->inject(SimFault::GarbageBefore);
    ASSERT_EQ(mLink.write(startComm()), kLinkOk);
    auto reply = mReader.next();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, normal);
    // The three garbage bytes were dropped by the frame reader, not by the link.
    EXPECT_EQ(mReader.stream.skipped, 3);

    mMachine->inject(SimFault::BadXor);
    ASSERT_EQ(mLink.write(startComm()), kLinkOk);
    reply = mReader.next();
    ASSERT_TRUE(reply.has_value());
    // The bad checksum arrives as sent: the link passes bytes through, and checking them is up to
    // the caller.
    EXPECT_FALSE(validReply(*reply));

    mMachine->inject(SimFault::WrongEcho);
    ASSERT_EQ(mLink.write(startComm()), kLinkOk);
    reply = mReader.next();
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(validReply(*reply));
    // The checksum is valid, but byte 3 does not echo the request's 0x01.
    EXPECT_NE((*reply)[3], 0x01);

    // A frame split across two writes comes in two reads.
    mMachine->inject(SimFault::SplitFrame);
    ASSERT_EQ(mLink.write(startComm()), kLinkOk);
    const int readsBefore = mReader.reads;
    reply = mReader.next();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, normal);
    // The split frame takes exactly two reads, proving the link hands over each part as it
    // arrives.
    EXPECT_EQ(mReader.reads - readsBefore, 2);

    mMachine->inject(SimFault::Silence);
    ASSERT_EQ(mLink.write(startComm()), kLinkOk);
    EXPECT_FALSE(mReader.next(300ms).has_value());
    EXPECT_EQ(mReader.lastResult, kLinkTimeout);
    // Silence times the read out, but unlike a dropped connection the link stays present.
    EXPECT_TRUE(mLink.present());
}

TEST_F(RelayLink, ReceivedBytesWaitWhileTheRingIsFullAndNoneIsLost)
{
    // Three times the smallest ring of live frames, sent as fast as the
    // server can while nobody reads.
    SimOptions fast = options();
    fast.rateHz = 5000;
    const std::vector<Pile> script = {generatedPile(25 * 230, 25)};
    startServer(fast, script);
    // With the smallest ring and no reads until the server finishes, the link must hold back the
    // bytes it receives rather than drop them.
    mParameters.ringSize = kMinRingSize;
    openAndLogIn();
    ASSERT_EQ(mLink.write(liveStart()), kLinkOk);
    // Nothing is read while the machine streams, so every frame has to wait inside the link.
    while (mMachine->streaming())
        std::this_thread::sleep_for(10ms);

    // The pile's frames, then the one that ends it.
    std::size_t frames = 0;
    while (frames < script[0].size() + 1) {
        const std::optional<std::vector<std::uint8_t>> f = mReader.next();
        ASSERT_TRUE(f.has_value()) << frames;
        ASSERT_TRUE(validReply(*f));
        if (frames < script[0].size()) {
            ASSERT_EQ(*f, MachineSim::liveFrame(script[0][frames])) << frames;
        } else {
            // The closing frame has bit 0 of byte 9 clear.
            EXPECT_EQ((*f)[9] & 0x01, 0);
        }
        ++frames;
    }
    // Counting each frame as 138 bytes, more than three rings' worth passed through.
    EXPECT_GT(frames * 138, 3u * kMinRingSize);
    EXPECT_EQ(mReader.stream.skipped, 0);
}

TEST_F(RelayLink, AFrameGoesIntoTheSendRingWholeOrNotAtAll)
{
    openAndLogIn();
    // Larger than the ring can ever hold.
    const std::vector<std::uint8_t> huge(static_cast<std::size_t>(mParameters.ringSize), 0x55);
    // A frame as large as the whole ring is refused with kLinkDeviceError.
    EXPECT_EQ(mLink.write(huge), kLinkDeviceError);
    // Nothing of it was queued: the next request is understood at once.
    ASSERT_EQ(mLink.write(startComm()), kLinkOk);
    const auto reply = mReader.next();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)[3], 0x01);
    // No part of the refused frame reached the machine as a bad request.
    EXPECT_EQ(mMachine->stats().badRequests, 0);
}
