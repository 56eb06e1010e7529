// The USB link's transfer cycle, against the fake device that carries the
// simulated power unit.
#include "core/comm/UsbLink.h"
#include "FakeUsbDevice.h"
#include "LinkTestSupport.h"

#include <QString>

using namespace talvero;
using namespace linktest;
using namespace machineframes;

namespace {

// The fake device carries the simulated machine, and the link opens through the device's opener in
// SetUp with a 150 ms transfer timeout.
class PowerUnitLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        mParameters.directTimeoutMs = 150;
        QString error;
        ASSERT_TRUE(mLink.open(mParameters, &error)) << qPrintable(error);
    }

    // This makes one read into a 10240-byte buffer and returns only the received bytes. The result
    // code goes to result when a pointer is given.
    std::vector<std::uint8_t> readOne(int* result = nullptr, std::chrono::milliseconds timeout = 150ms)
    {
        std::array<std::uint8_t, 10240> buffer{};
        std::size_t received = 0;
        const int r = mLink.read(buffer, received, timeout);
        if (result)
            *result = r;
        return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(received)};
    }

    // Members are initialized in declaration order, and each of these three is built from the one
    // above it, so their order must stay as it is.
    MachineSim mMachine{piles()};
    std::shared_ptr<FakeUsbDevice> mDevice = FakeUsbDevice::create(mMachine);
    UsbLink mLink{mDevice->opener()};
    LinkParameters mParameters;
};

} // namespace

TEST_F(PowerUnitLink, AFrameOutAndItsReplyInOneTransferEach)
{
    EXPECT_EQ(mLink.kind(), LinkKind::Usb);
    EXPECT_TRUE(mLink.present());
    EXPECT_EQ(mLink.timeout(), 150ms);
    EXPECT_EQ(mLink.write(startComm()), kLinkOk);
    int result = -1;
    const std::vector<std::uint8_t> reply = readOne(&result);
    EXPECT_EQ(result, kLinkOk);
    EXPECT_TRUE(validReply(reply));
    EXPECT_EQ(reply[3], 0x01);

    // Live data are polled: one frame per request.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(mLink.write(liveStart()), kLinkOk);
        // Each liveStart request returns the next frame of the first pile.
        EXPECT_EQ(readOne(&result), MachineSim::liveFrame(mMachine.piles()[0][i]));
    }
    EXPECT_EQ(mDevice->resets(UsbPipe::In), 0);
    EXPECT_EQ(mDevice->resets(UsbPipe::Out), 0);

    // Closing resets each pipe exactly once. Writes after that fail with kLinkDeviceError.
    mLink.close();
    EXPECT_EQ(mDevice->resets(UsbPipe::In), 1);
    EXPECT_EQ(mDevice->resets(UsbPipe::Out), 1);
    EXPECT_EQ(mLink.write(startComm()), kLinkDeviceError);
}

TEST_F(PowerUnitLink, FailedTransfersResetTheirPipeAndMoveNothing)
{
    struct Case {
        UsbPipe pipe;
        UsbTransfer how;
        int transferred;
        int result;
    };
    // For each pipe, a timeout maps to kLinkTimeout. A short transfer, an empty completion or a
    // failure all map to kLinkIncomplete.
    const Case cases[] = {
        {UsbPipe::Out, UsbTransfer::TimedOut, 0, kLinkTimeout},
        {UsbPipe::Out, UsbTransfer::Done, 5, kLinkIncomplete}, // fewer bytes than the frame
        {UsbPipe::Out, UsbTransfer::Failed, 0, kLinkIncomplete},
        {UsbPipe::In, UsbTransfer::TimedOut, 0, kLinkTimeout},
        {UsbPipe::In, UsbTransfer::Done, 0, kLinkIncomplete}, // completed without a byte
        {UsbPipe::In, UsbTransfer::Failed, 0, kLinkIncomplete},
    };
    for (const Case& c : cases) {
        const int resetsBefore = mDevice->resets(c.pipe);
        mDevice->failNext(c.pipe, c.how, c.transferred);
        int result = -1;
        if (c.pipe == UsbPipe::Out) {
            result = mLink.write(startComm());
        } else {
            // For the IN cases, endComm is sent first so a reply is waiting. The failed read
            // returns nothing, and the reply with byte 3 set to 0x02 arrives on the next read.
            ASSERT_EQ(mLink.write(endComm()), kLinkOk);
            EXPECT_TRUE(readOne(&result).empty());
            // The reply stays with the device and comes with the next transfer.
            EXPECT_EQ(readOne()[3], 0x02);
        }
        EXPECT_EQ(result, c.result) << static_cast<int>(c.how);
        // Every failure resets its own pipe exactly once.
        EXPECT_EQ(mDevice->resets(c.pipe), resetsBefore + 1) << static_cast<int>(c.how);
    }
    // After an incomplete write the machine still understands the next frame whole.
    ASSERT_EQ(mLink.write(location(18, 16)), kLinkOk);
    const std::vector<std::uint8_t> reply = readOne();
    ASSERT_EQ(reply.size(), 40u);
    EXPECT_EQ(reply[3], 0x03);
}

TEST_F(PowerUnitLink, SilenceTimesOutAndSplitFramesTakeTwoTransfers)
{
    int result = -1;
    mMachine.inject(SimFault::Silence);
    ASSERT_EQ(mLink.write(startComm()), kLinkOk);
    EXPECT_TRUE(readOne(&result).empty());
    EXPECT_EQ(result, kLinkTimeout);
    // The timed-out read resets the IN pipe.
    EXPECT_EQ(mDevice->resets(UsbPipe::In), 1);

    mMachine.inject(SimFault::SplitFrame);
    mMachine.inject(SimFault::GarbageBefore);
    ASSERT_EQ(mLink.write(startComm()), kLinkOk);
    // The three garbage bytes come alone in the first transfer. The 16-byte frame then arrives
    // split across the next two transfers.
    EXPECT_EQ(readOne(&result), std::vector<std::uint8_t>({0x47, 0x41, 0xFD}));
    const std::vector<std::uint8_t> first = readOne(&result);
    const std::vector<std::uint8_t> second = readOne(&result);
    EXPECT_EQ(first.size() + second.size(), 16u);

    mMachine.inject(SimFault::BadXor);
    ASSERT_EQ(mLink.write(startComm()), kLinkOk);
    EXPECT_FALSE(validReply(readOne(&result)));
    // The bad checksum is still reported as kLinkOk, because the link does not check frames.
    EXPECT_EQ(result, kLinkOk);
}

TEST_F(PowerUnitLink, AnUnpluggedDeviceIsGone)
{
    mDevice->unplug();
    EXPECT_FALSE(mLink.present());
    EXPECT_EQ(mLink.write(startComm()), kLinkDeviceError);
    int result = -1;
    EXPECT_TRUE(readOne(&result).empty());
    EXPECT_EQ(result, kLinkDeviceError);

    // Unplugged, it cannot be opened again.
    QString error;
    // An unplugged device cannot be reopened, and open fills in an error message.
    EXPECT_FALSE(mLink.open(mParameters, &error));
    EXPECT_FALSE(error.isEmpty());

    // The machine dropping its side unplugs the device as well.
    MachineSim machine{piles()};
    std::shared_ptr<FakeUsbDevice> device = FakeUsbDevice::create(machine);
    UsbLink link(device->opener());
    ASSERT_TRUE(link.open(mParameters, &error));
    // The machine dropping its side unplugs the fake device. The next read then reports
    // kLinkDeviceError and the link is no longer present.
    machine.inject(SimFault::DropConnection);
    std::array<std::uint8_t, 64> buffer{};
    std::size_t received = 0;
    EXPECT_EQ(link.read(buffer, received, 100ms), kLinkDeviceError);
    EXPECT_FALSE(link.present());
}
