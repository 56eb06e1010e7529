// The search for the machine's USB device through libusb, with USB devices
// that umockdev presents in a testbed of their own: each answers the control
// requests of the search from its Microsoft OS descriptors, and bulk transfers
// from a queue of replies. Runs under umockdev-wrapper.
//
// The GLib headers come before any Qt header, whose "signals" keyword they use
// as a name.
#include <umockdev.h>

#include "core/comm/LibusbDevice.h"
#include "core/comm/UsbDescriptors.h"
#include "support/MsOsDescriptors.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <deque>
#include <gtest/gtest.h>
#include <linux/usbdevice_fs.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/ioctl.h>

using namespace talvero;
using namespace msos;
using namespace std::chrono_literals;

namespace {

// kMachine is the interface GUID the search must accept. kOther is a well-formed GUID of some
// other kind, so a device that declares only kOther must stay unfound.
const QString kMachine = QString::fromLatin1(kMachineInterfaceGuid);
const QString kOther = QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}");

// One interface of the fake configuration. interfaceClass follows the USB class codes: 0xFF is
// vendor-specific and 0x03 is HID.
struct Interface {
    int number;
    std::uint8_t interfaceClass;
    bool bulk; // bulk IN 0x81 and OUT 0x02, else one interrupt IN endpoint
};

// One USB device of the testbed and what it answers.
struct FakeDevice {
    // The device address on bus 1. It also sets the sysfs path, the device node and the idProduct
    // (0x1000 + devnum), so every fake device differs in all three.
    int devnum = 0;
    // control() answers a BOS request only when bcdUsb is at least 0x0201, so setting 0x0200 gives
    // a device that has no BOS at all.
    std::uint16_t bcdUsb = 0x0210;
    std::vector<Interface> interfaces = {{0, 0xFF, true}};
    // The bRequest that the vendor requests for MS OS descriptors must carry. It is also what the
    // BOS capability or the OS string descriptor hands to the search.
    std::uint8_t vendorCode = 0x21;
    Bytes msOs20Set;                       // empty: no MS OS 2.0 capability
    std::map<int, Bytes> msOs10Properties; // per interface; none: no OS string descriptor
    // Consumed front first, one reply per bulk IN URB. When the queue is empty, an IN URB stays
    // pending.
    std::deque<Bytes> bulkReplies;         // IN transfers, one reply each

    // Seen by the handler.
    std::mutex lock;
    // Counts every ioctl on the node, so a test can tell whether a device was ever opened.
    int ioctls = 0;
    // Interface numbers in the order they were claimed, whether by a plain claim or by a
    // disconnect-claim.
    std::vector<int> claimed;
    // The whole buffer of each bulk OUT URB, in submission order.
    std::vector<Bytes> bulkOut;

    // A submitted URB until it is reaped. urb keeps the resolved URB data reference alive, and
    // status and actual are written into the URB only at reap time.
    struct Flying {
        UMockdevIoctlData* urb = nullptr;
        int status = 0;
        int actual = 0;
        bool done = false;
    };
    // Kept in submission order. A reap returns the first entry marked done, so a pending IN URB
    // does not hold back URBs submitted after it.
    std::vector<Flying> flying;

    // Used with the "/sys" prefix stripped (mid(4)) as the P: line of the record, and whole when a
    // test removes the device.
    QString sysfsPath() const { return QStringLiteral("/sys/devices/pci0000:00/usb1/1-%1").arg(devnum); }
    QString devnode() const
    {
        // The device number is zero-padded to three digits: devnum 7 gives /dev/bus/usb/001/007.
        // The ioctl handler is attached to exactly this node.
        return QStringLiteral("/dev/bus/usb/001/%1").arg(devnum, 3, 10, QLatin1Char('0'));
    }

    // Builds the bytes of the sysfs descriptors attribute: the 18-byte device descriptor followed
    // by one configuration descriptor with every interface and its endpoints.
    Bytes descriptors() const
    {
        // Device descriptor with bMaxPacketSize0 64, idVendor 0x1234 stored little-endian at
        // offsets 8–9, and one configuration in the last byte.
        Bytes d = {18, 1, 0, 0, 0, 0, 0, 64, 0x34, 0x12, 0, 0, 0, 1, 1, 2, 3, 1};
        put16(d, 2, bcdUsb);
        // Offset 10 is idProduct in the standard device descriptor layout.
        put16(d, 10, static_cast<unsigned>(0x1000 + devnum));
        // Configuration value 1, attributes 0x80 and bMaxPower 50. wTotalLength is left at 0 here
        // and patched once every interface has been appended.
        Bytes config = {9, 2, 0, 0, static_cast<std::uint8_t>(interfaces.size()), 1, 0, 0x80, 50};
        for (const Interface& i : interfaces) {
            const std::uint8_t endpoints = i.bulk ? 2 : 1;
            const Bytes itf = {9, 4, static_cast<std::uint8_t>(i.number), 0, endpoints, i.interfaceClass, 0,
                               0, 0};
            config.insert(config.end(), itf.begin(), itf.end());
            // Bulk endpoints have attribute 2 and wMaxPacketSize bytes 0,2, which is 512. The
            // interrupt endpoint 0x83 has attribute 3, an 8-byte packet and interval 10.
            const Bytes ep = i.bulk ? Bytes{7, 5, 0x81, 2, 0, 2, 0, 7, 5, 0x02, 2, 0, 2, 0}
                                    : Bytes{7, 5, 0x83, 3, 8, 0, 10};
            config.insert(config.end(), ep.begin(), ep.end());
        }
        // For one bulk interface the total is 9 + 9 + 14 = 32 bytes.
        put16(config, 2, static_cast<unsigned>(config.size()));
        d.insert(d.end(), config.begin(), config.end());
        return d;
    }

    // The answer to a control request, or none for a stall.
    std::optional<Bytes> control(const std::uint8_t* setup)
    {
        // The 8-byte setup packet: bmRequestType, bRequest, then little-endian wValue and wIndex.
        // wLength is read by the caller.
        const int type = setup[0];
        const int request = setup[1];
        const int value = setup[2] | (setup[3] << 8);
        const int index = setup[4] | (setup[5] << 8);
        // Standard GET_DESCRIPTOR to the device. The high byte of wValue is the descriptor type.
        if (type == 0x80 && request == 6) {
            if (value >> 8 == kBosDescriptorType && bcdUsb >= 0x0201) {
                // A BOS header of total length 5 with no capabilities, so the search sees BOS but
                // no MS OS 2.0 platform capability.
                if (msOs20Set.empty())
                    return Bytes{5, 0x0F, 5, 0, 0};
                return bos(vendorCode, static_cast<std::uint16_t>(msOs20Set.size()));
            }
            // The OS string descriptor (type 3 at kMsOsStringIndex) exists only when some
            // interface has MS OS 1.0 properties. Otherwise the request stalls.
            if (value == ((3 << 8) | kMsOsStringIndex) && !msOs10Properties.empty())
                return osString(vendorCode);
            return std::nullopt;
        }
        // A vendor request to the device returns the whole descriptor set. The handler cuts it
        // down to wLength.
        if (type == 0xC0 && request == vendorCode && index == kMsOs20DescriptorIndex && !msOs20Set.empty())
            return msOs20Set;
        // A vendor request to an interface takes the interface number from the high byte of
        // wValue: wValue 0x0100 looks up interface 1.
        if (type == 0xC1 && request == vendorCode && index == kMsOs10ExtendedPropertiesIndex) {
            const auto found = msOs10Properties.find(value >> 8);
            if (found != msOs10Properties.end())
                return found->second;
        }
        // nullopt means a stall, which the handler reports as -EPIPE at reap time.
        return std::nullopt;
    }
};

// The per-device "handle-ioctl" handler. It models usbdevfs just far enough for libusb. Every
// handled request ends with umockdev_ioctl_client_complete and returns TRUE. The mutex guards the
// lists and counters that tests read under the same lock.
gboolean handleIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, FakeDevice* device)
{
    std::lock_guard<std::mutex> lock(device->lock);
    ++device->ioctls;
    const gulong request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        // Reports no optional usbdevfs capabilities at all.
        UMockdevIoctlData* d = umockdev_ioctl_data_resolve(arg, 0, sizeof(guint32), nullptr);
        *reinterpret_cast<guint32*>(d->data) = 0;
        umockdev_ioctl_data_unref(d);
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_DISCONNECT_CLAIM: {
        // Both start with the interface number.
        UMockdevIoctlData* d = umockdev_ioctl_data_resolve(arg, 0, sizeof(unsigned int), nullptr);
        device->claimed.push_back(static_cast<int>(*reinterpret_cast<unsigned int*>(d->data)));
        umockdev_ioctl_data_unref(d);
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    case USBDEVFS_RELEASEINTERFACE:
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESETEP: umockdev_ioctl_client_complete(client, 0, 0); return TRUE;
    case USBDEVFS_GETDRIVER:
    case USBDEVFS_IOCTL: umockdev_ioctl_client_complete(client, -1, ENODATA); return TRUE; // no kernel driver
    case USBDEVFS_SUBMITURB: {
        // Resolves the URB struct from client memory, then its data buffer through the buffer
        // pointer field, buffer_length bytes long.
        UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
        auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
        UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(
            urbData, G_STRUCT_OFFSET(usbdevfs_urb, buffer), urb->buffer_length, nullptr);
        auto* bytes = reinterpret_cast<std::uint8_t*>(buffer->data);
        // A URB starts as done with status 0. Only the pending IN case below clears done.
        FakeDevice::Flying f{urbData, 0, 0, true};
        if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
            // A control buffer starts with the 8-byte setup packet, and the answer goes right
            // after it, cut to wLength. If wLength is 5 and the BOS is longer, actual is 5.
            const int wanted = bytes[6] | (bytes[7] << 8);
            if (const std::optional<Bytes> answer = device->control(bytes)) {
                const int n = std::min<int>(wanted, static_cast<int>(answer->size()));
                std::copy_n(answer->begin(), n, bytes + 8);
                f.actual = n;
            } else {
                f.status = -EPIPE;
            }
        } else if (urb->type == USBDEVFS_URB_TYPE_BULK && !(urb->endpoint & 0x80)) {
            device->bulkOut.emplace_back(bytes, bytes + urb->buffer_length);
            f.actual = urb->buffer_length;
        } else if (urb->type == USBDEVFS_URB_TYPE_BULK && !device->bulkReplies.empty()) {
            const Bytes reply = device->bulkReplies.front();
            device->bulkReplies.pop_front();
            const int n = std::min<int>(urb->buffer_length, static_cast<int>(reply.size()));
            std::copy_n(reply.begin(), n, bytes);
            f.actual = n;
        } else {
            f.done = false; // an IN transfer without a reply: it waits until discarded
        }
        // Only the buffer reference is dropped here. urbData stays referenced in flying until the
        // reap releases it.
        umockdev_ioctl_data_unref(buffer);
        device->flying.push_back(f);
        // Submission itself always succeeds. Any stall or discard reaches the client only through
        // the reap.
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    case USBDEVFS_DISCARDURB: {
        // The argument holds the client's URB pointer, matched against the client address of each
        // flying URB. A match becomes done with -ENOENT, so the next reap returns it.
        for (FakeDevice::Flying& f : device->flying) {
            if (f.urb->client_addr == reinterpret_cast<gulong>(*reinterpret_cast<void**>(arg->data))) {
                f.done = true;
                f.status = -ENOENT;
            }
        }
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    // Blocking and non-blocking reaps behave alike: both return the first done URB, or fail with
    // EAGAIN when none is done.
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY: {
        for (auto it = device->flying.begin(); it != device->flying.end(); ++it) {
            if (!it->done)
                continue;
            auto* urb = reinterpret_cast<usbdevfs_urb*>(it->urb->data);
            urb->status = it->status;
            urb->actual_length = it->actual;
            // Writes the client-side address of the URB into the reap argument, as the kernel
            // does.
            UMockdevIoctlData* ptr = umockdev_ioctl_data_resolve(arg, 0, sizeof(gpointer), nullptr);
            umockdev_ioctl_data_set_ptr(ptr, 0, it->urb);
            umockdev_ioctl_data_unref(ptr);
            umockdev_ioctl_data_unref(it->urb);
            // Erasing invalidates it, but the handler returns at once.
            device->flying.erase(it);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        umockdev_ioctl_client_complete(client, -1, EAGAIN);
        return TRUE;
    }
    // Any other ioctl counts as a test failure and is left unhandled.
    default: ADD_FAILURE() << "unexpected ioctl " << std::hex << request; return FALSE;
    }
}

// A fresh umockdev testbed for each test. Devices are declared with add(), configured, and then
// made visible with plugIn().
class UsbTestbed : public ::testing::Test {
protected:
    void SetUp() override
    {
        mTestbed = umockdev_testbed_new();
        ASSERT_NE(mTestbed, nullptr);
    }
    void TearDown() override
    {
        // The handlers are released before the testbed they were attached to.
        for (UMockdevIoctlBase* h : mHandlers)
            g_object_unref(h);
        g_object_unref(mTestbed);
    }

    // Each device sits behind a unique_ptr, so its address stays fixed as mDevices grows. The
    // handler holds that raw pointer, and the returned reference stays valid for the whole test.
    FakeDevice& add(int devnum)
    {
        auto device = std::make_unique<FakeDevice>();
        device->devnum = devnum;
        mDevices.push_back(std::move(device));
        return *mDevices.back();
    }

    // Puts the devices made so far into the testbed.
    void plugIn()
    {
        // One ioctl handler per device, with the device as its signal user data, is attached to
        // the device node before the sysfs record is added.
        for (const std::unique_ptr<FakeDevice>& d : mDevices) {
            UMockdevIoctlBase* handler = umockdev_ioctl_base_new();
            g_signal_connect(handler, "handle-ioctl", G_CALLBACK(handleIoctl), d.get());
            mHandlers.push_back(handler);
            ASSERT_TRUE(
                umockdev_testbed_attach_ioctl(mTestbed, d->devnode().toUtf8().constData(), handler, nullptr));
            // Two lowercase hex digits per byte: 18 becomes "12", and 0x0F becomes "0f".
            QByteArray hex;
            for (std::uint8_t b : d->descriptors())
                hex += QByteArray::number(b, 16).rightJustified(2, '0');
            // A umockdev text record: P is the sysfs path without "/sys", N the node, E the udev
            // properties, A the attributes, H a binary attribute in hex. For devnum 7 this gives
            // "N: bus/usb/001/007" but "devnum=7".
            const QByteArray record =
                QStringLiteral(
                    "P: %1\nN: bus/usb/001/%2\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n"
                    "E: DEVNAME=%3\nE: BUSNUM=001\nE: DEVNUM=%2\n"
                    "A: busnum=1\\n\nA: devnum=%4\\n\nA: bConfigurationValue=1\\n\nA: speed=480\\n\n")
                    .arg(d->sysfsPath().mid(4), QStringLiteral("%1").arg(d->devnum, 3, 10, QLatin1Char('0')),
                         d->devnode())
                    .arg(d->devnum)
                    .toUtf8()
                + "H: descriptors=" + hex + "\n";
            ASSERT_TRUE(umockdev_testbed_add_from_string(mTestbed, record.constData(), nullptr))
                << record.constData();
        }
    }

    UMockdevTestbed* mTestbed = nullptr;
    std::vector<UMockdevIoctlBase*> mHandlers;
    std::vector<std::unique_ptr<FakeDevice>> mDevices;
};

} // namespace

// With an empty testbed the search still succeeds and finds nothing. Opening then fails with a
// non-empty error text.
TEST_F(UsbTestbed, NoMachineConnected)
{
    std::vector<MachineUsbDevice> found;
    QString error;
    ASSERT_TRUE(findMachineUsbDevices(&found, &error)) << qPrintable(error);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(openMachineUsbDevice(&error), nullptr);
    EXPECT_FALSE(error.isEmpty());

    // Devices of other kinds change nothing.
    FakeDevice& other = add(2);
    other.msOs20Set = descriptorSet({kOther});
    FakeDevice& hid = add(3);
    hid.interfaces = {{0, 0x03, false}};
    plugIn();
    ASSERT_TRUE(findMachineUsbDevices(&found, &error)) << qPrintable(error);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(openMachineUsbDevice(&error), nullptr);
    // A device without a vendor interface and bulk pipes is never even opened.
    EXPECT_EQ(hid.ioctls, 0);
    // The vendor device with bulk pipes was opened and asked for its descriptors, yet it was not
    // matched.
    EXPECT_GT(other.ioctls, 0);
}

// Of the five devices, only v20, v10 and function declare kMachine, each at a different place, so
// exactly these three are expected.
TEST_F(UsbTestbed, FindsTheDevicesThatDeclareTheGuidAndOpensTheLast)
{
    FakeDevice& v20 = add(2); // MS OS 2.0, for the whole device
    v20.msOs20Set = descriptorSet({kOther, kMachine});
    FakeDevice& other = add(3);
    other.msOs20Set = descriptorSet({kOther});
    FakeDevice& v10 = add(4); // MS OS 1.0 on its second vendor interface
    v10.bcdUsb = 0x0200;
    v10.interfaces = {{0, 0xFF, true}, {1, 0xFF, true}};
    v10.msOs10Properties = {{0, extendedProperties({kOther})}, {1, extendedProperties({kMachine})}};
    FakeDevice& function = add(5); // MS OS 2.0 in a function subset of interface 1
    function.interfaces = {{0, 0x03, false}, {1, 0xFF, true}};
    function.msOs20Set = descriptorSet({kMachine}, 1);
    FakeDevice& silent = add(6); // stalls every descriptor request
    silent.bcdUsb = 0x0200;
    plugIn();

    std::vector<MachineUsbDevice> found;
    QString error;
    ASSERT_TRUE(findMachineUsbDevices(&found, &error)) << qPrintable(error);
    ASSERT_EQ(found.size(), 3u);
    std::map<int, int> interfaceOf;
    for (const MachineUsbDevice& d : found) {
        EXPECT_EQ(d.bus, 1);
        interfaceOf[d.address] = d.interfaceNumber;
    }
    // The key is the device address, that is devnum: device 2 matches on interface 0, devices 4
    // and 5 on interface 1.
    EXPECT_EQ(interfaceOf, (std::map<int, int>{{2, 0}, {4, 1}, {5, 1}}));

    // Only the device listed last is opened, and only its matching interface is claimed. The loop
    // below checks that no other device saw a claim.
    std::unique_ptr<UsbPipes> pipes = openMachineUsbDevice(&error);
    ASSERT_NE(pipes, nullptr) << qPrintable(error);
    EXPECT_TRUE(pipes->present());
    for (const std::unique_ptr<FakeDevice>& d : mDevices) {
        std::lock_guard<std::mutex> lock(d->lock);
        if (d->devnum == found.back().address)
            EXPECT_EQ(d->claimed, std::vector<int>{found.back().interfaceNumber});
        else
            EXPECT_TRUE(d->claimed.empty()) << d->devnum;
    }
}

TEST_F(UsbTestbed, BulkTransfersAndTheDeviceGoingAway)
{
    // Device 7 has a whole-device MS OS 2.0 set and one queued four-byte IN reply.
    FakeDevice& machine = add(7);
    machine.msOs20Set = descriptorSet({kMachine});
    machine.bulkReplies = {Bytes{0xFD, 0x00, 0x10, 0x01}};
    plugIn();

    QString error;
    std::unique_ptr<UsbPipes> pipes = openMachineUsbDevice(&error);
    ASSERT_NE(pipes, nullptr) << qPrintable(error);

    const Bytes frame = {0x02, 0x00, 0x0A, 0x02, 0x01, 0x40, 0x01, 0x4A, 0x0D, 0x0A};
    int transferred = 0;
    EXPECT_EQ(pipes->writeOut(frame, transferred, 150ms), UsbTransfer::Done);
    EXPECT_EQ(transferred, 10);
    {
        std::lock_guard<std::mutex> lock(machine.lock);
        EXPECT_EQ(machine.bulkOut, std::vector<Bytes>{frame});
    }
    // The buffer is much larger than the reply, so actual is the reply length, 4.
    std::array<std::uint8_t, 10240> buffer{};
    EXPECT_EQ(pipes->readIn(buffer, transferred, 150ms), UsbTransfer::Done);
    EXPECT_EQ(transferred, 4);
    EXPECT_EQ(buffer[0], 0xFD);

    // No reply waiting: the transfer times out.
    EXPECT_EQ(pipes->readIn(buffer, transferred, 50ms), UsbTransfer::TimedOut);
    pipes->resetPipe(UsbPipe::In);

    // Removing the sysfs device turns present() false on the pipes already open.
    umockdev_testbed_remove_device(mTestbed, machine.sysfsPath().toUtf8().constData());
    EXPECT_FALSE(pipes->present());
}
