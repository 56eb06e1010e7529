// The COM link, against the simulated piler on a pseudo-terminal.
#include "core/comm/ComLink.h"
#include "LinkTestSupport.h"
#include "PtyMachine.h"
#include "core/comm/ComPortProbe.h"

#include <QString>
#include <termios.h>

using namespace talvero;
using namespace linktest;
using namespace machineframes;

namespace {

// A simulated machine behind a pseudo-terminal, a ComLink on the terminal's device path and a
// FrameReader over that link; each test opens the link itself.
class PilerLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(mTerminal.start(&error)) << qPrintable(error);
        mLink = std::make_unique<ComLink>(mTerminal.portPath());
        mReader = std::make_unique<FrameReader>(*mLink);
    }

    // mTerminal is built from mMachine, so mMachine must be declared first: members are built in
    // declaration order.
    MachineSim mMachine{piles(), options()};
    PtyMachine mTerminal{mMachine};
    // Default parameters; the checks below read the line settings they produce.
    LinkParameters mParameters;
    std::unique_ptr<ComLink> mLink;
    std::unique_ptr<FrameReader> mReader;
};

} // namespace

TEST_F(PilerLink, OpensTheTerminalLikeASerialPortAndTalks)
{
    QString error;
    ASSERT_TRUE(mLink->open(mParameters, &error)) << qPrintable(error);
    EXPECT_EQ(mLink->kind(), LinkKind::Com);
    EXPECT_TRUE(mLink->present());

    // 38400 baud, 8 data bits, no parity, one stop bit, no flow control.
    const std::optional<termios> line = mTerminal.lineSettings();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(cfgetospeed(&*line), static_cast<speed_t>(B38400));
    EXPECT_EQ(cfgetispeed(&*line), static_cast<speed_t>(B38400));
    EXPECT_EQ(line->c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // Parity, two stop bits and hardware flow control are all off.
    EXPECT_EQ(line->c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // Software flow control is off in the input flags too.
    EXPECT_EQ(line->c_iflag & (IXON | IXOFF), 0u);

    ASSERT_EQ(mLink->write(startComm()), kLinkOk);
    const auto reply = mReader->next();
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(validReply(*reply));
    // For this request, the reply's byte at index 3 must be 0x01.
    EXPECT_EQ((*reply)[3], 0x01);
    // The simulator recorded exactly the bytes written.
    EXPECT_EQ(mMachine.requests().back(), startComm());

    // Live data stream in until the stop, whose reply is the last frame.
    ASSERT_EQ(mLink->write(liveStart()), kLinkOk);
    // The first three frames match the first three entries of pile 0, in order.
    for (int i = 0; i < 3; ++i) {
        const auto live = mReader->next();
        ASSERT_TRUE(live.has_value());
        EXPECT_EQ(*live, MachineSim::liveFrame(mMachine.piles()[0][static_cast<std::size_t>(i)]));
    }
    // Frames already on their way may come before it.
    ASSERT_EQ(mLink->write(stop()), kLinkOk);
    // Frames are read until one with 0x0C at index 3; each frame before it must be valid and carry
    // 0x0A there.
    for (;;) {
        const std::optional<std::vector<std::uint8_t>> f = mReader->next();
        ASSERT_TRUE(f.has_value());
        ASSERT_TRUE(validReply(*f));
        if ((*f)[3] == 0x0C)
            break;
        ASSERT_EQ((*f)[3], 0x0A);
    }
}

TEST_F(PilerLink, TheOpenPortIsHeldExclusively)
{
    QString error;
    ASSERT_TRUE(mLink->open(mParameters, &error)) << qPrintable(error);
    // A second link on the same path is refused while the first holds the port.
    ComLink second(mTerminal.portPath());
    EXPECT_FALSE(second.open(mParameters, &error));
    // probeComPort reports the port busy while it is held and free again once it is closed.
    EXPECT_FALSE(probeComPort(mTerminal.portPath()));
    mLink->close();
    EXPECT_TRUE(probeComPort(mTerminal.portPath()));

    // A device that does not exist and an empty name both fail to open.
    ComLink missing(QStringLiteral("/dev/ttyTalveroMissing"));
    EXPECT_FALSE(missing.open(mParameters, &error));
    EXPECT_FALSE(missing.isOpen());
    ComLink unnamed{QString()};
    EXPECT_FALSE(unnamed.open(mParameters, &error));
}

TEST_F(PilerLink, AHangUpIsALoss)
{
    QString error;
    ASSERT_TRUE(mLink->open(mParameters, &error)) << qPrintable(error);
    ASSERT_EQ(mLink->write(startComm()), kLinkOk);
    ASSERT_TRUE(mReader->next().has_value());
    mMachine.inject(SimFault::DropConnection);
    // The read ends as soon as the hang-up is seen; the deadline only bounds
    // a loaded machine.
    EXPECT_FALSE(mReader->next(60s).has_value());
    // A hang-up gives kLinkNotOpen, not kLinkTimeout, and the link stops reporting itself present.
    EXPECT_EQ(mReader->lastResult, kLinkNotOpen);
    EXPECT_FALSE(mLink->present());
    EXPECT_TRUE(mTerminal.hungUp());
}

TEST_F(PilerLink, FaultsArriveAsThePilerSentThem)
{
    QString error;
    ASSERT_TRUE(mLink->open(mParameters, &error)) << qPrintable(error);
    // The reply expected when no fault alters it; the first two faults must still yield these
    // exact bytes.
    const std::vector<std::uint8_t> normal =
        MachineSim::shortReply(0x01, std::array<std::uint8_t, 3>{1, 0x40, 2}, 0x11);

    // Both faults affect one reply: extra bytes come before it and the frame arrives in pieces.
    mMachine.inject(SimFault::GarbageBefore);
    mMachine.inject(SimFault::SplitFrame);
    ASSERT_EQ(mLink->write(startComm()), kLinkOk);
    const int readsBefore = mReader->reads;
    auto reply = mReader->next();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, normal);
    // The reader's stream dropped 3 bytes in front of the frame.
    EXPECT_EQ(mReader->stream.skipped, 3);
    // At least two reads: the split frame could not arrive in a single read.
    EXPECT_GE(mReader->reads - readsBefore, 2);

    mMachine.inject(SimFault::BadXor);
    ASSERT_EQ(mLink->write(startComm()), kLinkOk);
    reply = mReader->next();
    ASSERT_TRUE(reply.has_value());
    // A frame with a bad check is still handed over; only validReply catches it, so callers must
    // check it.
    EXPECT_FALSE(validReply(*reply));

    mMachine.inject(SimFault::WrongEcho);
    ASSERT_EQ(mLink->write(startComm()), kLinkOk);
    reply = mReader->next();
    ASSERT_TRUE(reply.has_value());
    // A wrong echo also arrives as a frame; only byte 3 shows the difference.
    EXPECT_NE((*reply)[3], 0x01);

    mMachine.inject(SimFault::Silence);
    ASSERT_EQ(mLink->write(startComm()), kLinkOk);
    // With silence, the 300 ms limit ends the read with no frame and kLinkTimeout.
    EXPECT_FALSE(mReader->next(300ms).has_value());
    EXPECT_EQ(mReader->lastResult, kLinkTimeout);
}

TEST(PacedPilerLink, TheLineCarriesNoMoreBytesASecondThanItsRate)
{
    // Live frames asked for far faster than the line can carry them.
    constexpr int kRate = 3840;
    SimOptions options = linktest::options();
    // The machine is told to produce frames at 1000 per second, far above what 3840 bytes a second
    // can carry.
    options.rateHz = 1000;
    MachineSim machine({generatedPile(20000, 500)}, options);
    PtyMachine terminal(machine, kRate);
    QString error;
    ASSERT_TRUE(terminal.start(&error)) << qPrintable(error);
    ComLink link(terminal.portPath());
    ASSERT_TRUE(link.open(LinkParameters{}, &error)) << qPrintable(error);
    FrameReader reader(link);

    // Timing starts just before the request, so the bound holds from the request on.
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(link.write(liveStart()), kLinkOk);
    // The frames come whole and in order, no faster than the rate from the request on.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::optional<std::vector<std::uint8_t>> frame = reader.next();
        ASSERT_TRUE(frame.has_value()) << i;
        EXPECT_EQ(*frame, MachineSim::liveFrame(machine.piles()[0][i])) << i;
        bytes += frame->size();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        // The bytes received so far never exceed elapsed time times the rate; e.g. 384 bytes need
        // at least 0.1 s.
        EXPECT_LE(static_cast<double>(bytes), seconds * kRate) << i;
    }
    // Each frame came in several pieces, as a serial line hands them on.
    EXPECT_GT(reader.reads, 8);
}
