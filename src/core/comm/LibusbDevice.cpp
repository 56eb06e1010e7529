/*
 * Finds and opens the machine's USB device through libusb. A device qualifies when one of its
 * vendor-class interfaces with bulk IN and OUT endpoints is declared to carry the wanted interface
 * GUID. That declaration comes from an MS OS 2.0 descriptor set, or failing that, from MS OS 1.0
 * extended properties. findMachineUsbDevices reports each such device by bus, address and
 * interface. openMachineUsbDevice takes the last one found, claims its interface and returns a
 * LibusbPipes that owns the context and handle for bulk transfers.
 */
#include "core/comm/LibusbDevice.h"

#include <libusb.h>

#include <algorithm>
#include <array>

namespace talvero {

namespace {

// One second for each control transfer of the descriptor reads.
constexpr unsigned kControlTimeoutMs = 1000;
constexpr std::uint8_t kVendorClass = 0xFF;
// Device to host, vendor request.
constexpr std::uint8_t kVendorRequestIn = 0xC0;

QString libusbError(int code)
{
    return QString::fromLatin1(libusb_strerror(code));
}

// These deleters let unique_ptr release each libusb object when its owner leaves scope. The device
// list is freed with its devices unreferenced.
struct ContextDeleter {
    void operator()(libusb_context* c) const { libusb_exit(c); }
};
using Context = std::unique_ptr<libusb_context, ContextDeleter>;

struct HandleDeleter {
    void operator()(libusb_device_handle* h) const { libusb_close(h); }
};
using Handle = std::unique_ptr<libusb_device_handle, HandleDeleter>;

struct ConfigDeleter {
    void operator()(libusb_config_descriptor* c) const { libusb_free_config_descriptor(c); }
};
using Config = std::unique_ptr<libusb_config_descriptor, ConfigDeleter>;

struct ListDeleter {
    void operator()(libusb_device** l) const { libusb_free_device_list(l, 1); }
};

// Each search and each open uses its own context. On failure, error gets libusb's message and the
// result is null.
Context makeContext(QString* error)
{
    libusb_context* raw = nullptr;
    const int r = libusb_init(&raw);
    if (r != 0) {
        if (error)
            *error = QStringLiteral("USB: %1").arg(libusbError(r));
        return nullptr;
    }
    return Context(raw);
}

std::vector<UsbEndpoint> endpointsOf(const libusb_interface_descriptor& alt)
{
    std::vector<UsbEndpoint> endpoints;
    // Copies each endpoint's address and attributes, so pickBulkPipes can choose without libusb
    // types.
    for (int e = 0; e < alt.bNumEndpoints; ++e)
        endpoints.push_back({alt.endpoint[e].bEndpointAddress, alt.endpoint[e].bmAttributes});
    return endpoints;
}

// Vendor-specific interfaces (alternate setting 0) with a bulk IN and a bulk
// OUT endpoint: the only ones a machine link can use.
std::vector<int> candidateInterfaces(libusb_device* device)
{
    std::vector<int> candidates;
    libusb_config_descriptor* raw = nullptr;
    // Tries the active configuration first, then configuration 0, for instance while the device is
    // unconfigured. With neither, there are no candidates.
    if (libusb_get_active_config_descriptor(device, &raw) != 0
        && libusb_get_config_descriptor(device, 0, &raw) != 0)
        return candidates;
    const Config config(raw);
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        const libusb_interface& itf = config->interface[i];
        // Only alternate setting 0 is looked at; an interface without any setting is skipped.
        if (itf.num_altsetting < 1)
            continue;
        const libusb_interface_descriptor& alt = itf.altsetting[0];
        const BulkPipes pipes = pickBulkPipes(endpointsOf(alt));
        if (alt.bInterfaceClass == kVendorClass && pipes.in && pipes.out)
            candidates.push_back(alt.bInterfaceNumber);
    }
    return candidates;
}

std::vector<std::uint8_t> controlIn(libusb_device_handle* h, std::uint8_t requestType, std::uint8_t request,
                                    std::uint16_t value, std::uint16_t index, std::uint16_t length)
{
    std::vector<std::uint8_t> data(length);
    const int n = libusb_control_transfer(h, requestType, request, value, index, data.data(), length,
                                          kControlTimeoutMs);
    // A failed or empty transfer (n ≤ 0) yields an empty vector, so callers test the size rather
    // than an error code.
    data.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return data;
}

// The interface among the candidates whose MS OS 2.0 descriptor set declares
// the GUID (a declaration for the whole device names the first candidate).
std::optional<int> declaredByMsOs20(libusb_device_handle* h, const libusb_device_descriptor& device,
                                    const std::vector<int>& candidates, const QString& guid)
{
    if (device.bcdUSB < 0x0201)
        return std::nullopt; // no BOS descriptor before USB 2.01
    // Two reads: first the 5-byte BOS header, whose bytes 2 and 3 hold the total length
    // little-endian (21 00 is 33), then the whole descriptor.
    const std::vector<std::uint8_t> head =
        controlIn(h, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_DESCRIPTOR, kBosDescriptorType << 8, 0, 5);
    if (head.size() < 5)
        return std::nullopt;
    const std::uint16_t total = static_cast<std::uint16_t>(head[2] | (head[3] << 8));
    const std::vector<std::uint8_t> bos =
        controlIn(h, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_DESCRIPTOR, kBosDescriptorType << 8, 0, total);
    const std::optional<MsOs20Platform> platform = findMsOs20Platform(bos);
    if (!platform)
        return std::nullopt;
    // The descriptor set is fetched as a device-recipient vendor request, using the vendor code
    // and length that the platform capability names.
    const std::vector<std::uint8_t> set =
        controlIn(h, kVendorRequestIn | LIBUSB_RECIPIENT_DEVICE, platform->vendorCode, 0,
                  kMsOs20DescriptorIndex, platform->setLength);
    for (const DeclaredGuids& d : parseMsOs20DescriptorSet(set)) {
        if (!declaresGuid(d.guids, guid))
            continue;
        // A negative interface number marks a declaration for the whole device, which takes the
        // first candidate. A declaration for an interface outside the candidates is passed over.
        if (d.interfaceNumber < 0)
            return candidates.front();
        if (std::find(candidates.begin(), candidates.end(), d.interfaceNumber) != candidates.end())
            return d.interfaceNumber;
    }
    return std::nullopt;
}

// The first candidate whose MS OS 1.0 extended properties declare the GUID.
std::optional<int> declaredByMsOs10(libusb_device_handle* h, const std::vector<int>& candidates,
                                    const QString& guid)
{
    // The 18-byte OS string descriptor names the vendor code for the later requests; without it,
    // the device has no MS OS 1.0 data.
    const std::vector<std::uint8_t> os = controlIn(h, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_DESCRIPTOR,
                                                   (LIBUSB_DT_STRING << 8) | kMsOsStringIndex, 0, 18);
    const std::optional<std::uint8_t> vendorCode = parseMsOsStringDescriptor(os);
    if (!vendorCode)
        return std::nullopt;
    constexpr std::uint8_t kInterfaceRequest = kVendorRequestIn | LIBUSB_RECIPIENT_INTERFACE;
    for (const int itf : candidates) {
        // The header first, for the whole length.
        const auto value = static_cast<std::uint16_t>(itf << 8);
        const std::vector<std::uint8_t> header =
            controlIn(h, kInterfaceRequest, *vendorCode, value, kMsOs10ExtendedPropertiesIndex, 10);
        const std::optional<std::uint32_t> length = msOs10PropertiesLength(header);
        if (!length)
            continue;
        const std::vector<std::uint8_t> properties =
            controlIn(h, kInterfaceRequest, *vendorCode, value, kMsOs10ExtendedPropertiesIndex,
                      static_cast<std::uint16_t>(std::min<std::uint32_t>(*length, 0xFFFF)));
        if (declaresGuid(parseMsOs10ExtendedProperties(properties), guid))
            return itf;
    }
    return std::nullopt;
}

std::optional<int> declaredInterface(libusb_device* device, const QString& guid)
{
    const std::vector<int> candidates = candidateInterfaces(device);
    if (candidates.empty())
        return std::nullopt;
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != 0)
        return std::nullopt;
    libusb_device_handle* raw = nullptr;
    if (libusb_open(device, &raw) != 0)
        return std::nullopt; // not ours to open: not the machine either
    // The handle closes on every return. Only descriptors and control reads are used here, and no
    // interface is claimed.
    const Handle handle(raw);
    // MS OS 2.0 is asked first; 1.0 is asked only when 2.0 names no candidate.
    if (const std::optional<int> itf = declaredByMsOs20(raw, descriptor, candidates, guid))
        return itf;
    return declaredByMsOs10(raw, candidates, guid);
}

// A listed device and its location. The pointer is good only while the device list lives, while
// the location is a copy that outlives it.
struct Found {
    libusb_device* device = nullptr;
    MachineUsbDevice where;
};

// Lists the declaring devices of an open context; the devices stay valid while
// the list does.
bool findIn(libusb_context* context, libusb_device*** list, std::vector<Found>* found, const QString& guid,
            QString* error)
{
    // n is the number of devices, or a negative libusb error.
    const ssize_t n = libusb_get_device_list(context, list);
    if (n < 0) {
        if (error)
            *error = QStringLiteral("USB: %1").arg(libusbError(static_cast<int>(n)));
        return false;
    }
    for (ssize_t i = 0; i < n; ++i) {
        libusb_device* device = (*list)[i];
        if (const std::optional<int> itf = declaredInterface(device, guid))
            found->push_back(
                {device, {libusb_get_bus_number(device), libusb_get_device_address(device), *itf}});
    }
    return true;
}

class LibusbPipes : public UsbPipes {
public:
    LibusbPipes(Context context, Handle handle, int interfaceNumber, std::uint8_t in, std::uint8_t out)
        : mContext(std::move(context)), mHandle(std::move(handle)), mInterface(interfaceNumber), mIn(in),
          mOut(out)
    {}
    // The interface is released before the handle closes. mContext is declared first, so it is
    // destroyed last and libusb_exit follows the close.
    ~LibusbPipes() override
    {
        libusb_release_interface(mHandle.get(), mInterface);
        mHandle.reset();
    }

    UsbTransfer writeOut(std::span<const std::uint8_t> data, int& transferred,
                         std::chrono::milliseconds timeout) override
    {
        // libusb sends nothing from a const buffer, but its signature is not const.
        auto* bytes = const_cast<std::uint8_t*>(data.data());
        return bulk(mOut, bytes, static_cast<int>(data.size()), transferred, timeout);
    }
    UsbTransfer readIn(std::span<std::uint8_t> buffer, int& transferred,
                       std::chrono::milliseconds timeout) override
    {
        return bulk(mIn, buffer.data(), static_cast<int>(buffer.size()), transferred, timeout);
    }
    void resetPipe(UsbPipe pipe) override
    {
        // A reset after a failed transfer; a pipe that cannot be reset fails
        // the next transfer, which reports it.
        (void)libusb_clear_halt(mHandle.get(), pipe == UsbPipe::In ? mIn : mOut);
    }
    // This query needs the device itself, so it fails once the device is unplugged.
    bool present() override
    {
        int configuration = 0;
        return libusb_get_configuration(mHandle.get(), &configuration) == 0;
    }

private:
    UsbTransfer bulk(std::uint8_t endpoint, std::uint8_t* data, int length, int& transferred,
                     std::chrono::milliseconds timeout)
    {
        // Zeroed first, so a call that fails at once reports no bytes; after a timeout, libusb may
        // still report a partial count.
        transferred = 0;
        // libusb waits for ever on 0: the shortest real wait instead.
        const auto ms = static_cast<unsigned>(std::max<long long>(timeout.count(), 1));
        // For example, a timeout of 0 ms or less becomes 1 ms.
        const int r = libusb_bulk_transfer(mHandle.get(), endpoint, data, length, &transferred, ms);
        // Only a timeout and a vanished device are told apart; any other error is Failed.
        switch (r) {
        case 0: return UsbTransfer::Done;
        case LIBUSB_ERROR_TIMEOUT: return UsbTransfer::TimedOut;
        case LIBUSB_ERROR_NO_DEVICE: return UsbTransfer::Gone;
        default: return UsbTransfer::Failed;
        }
    }

    Context mContext;
    Handle mHandle;
    int mInterface;
    std::uint8_t mIn;
    std::uint8_t mOut;
};

} // namespace

// found is cleared first. An empty result with true means no device declares the GUID; false means
// the bus could not be listed.
bool findMachineUsbDevices(std::vector<MachineUsbDevice>* found, QString* error, const QString& guid)
{
    found->clear();
    const Context context = makeContext(error);
    if (!context)
        return false;
    libusb_device** raw = nullptr;
    std::vector<Found> devices;
    const bool listed = findIn(context.get(), &raw, &devices, guid, error);
    // The list is freed on return, after the loop copied only the locations, so nothing refers to
    // the listed devices afterwards.
    const std::unique_ptr<libusb_device*, ListDeleter> list(raw);
    for (const Found& f : devices)
        found->push_back(f.where);
    return listed;
}

std::unique_ptr<UsbPipes> openMachineUsbDevice(QString* error)
{
    Context context = makeContext(error);
    if (!context)
        return nullptr;
    libusb_device** raw = nullptr;
    std::vector<Found> devices;
    const QString guid = QString::fromLatin1(kMachineInterfaceGuid);
    const bool listed = findIn(context.get(), &raw, &devices, guid, error);
    const std::unique_ptr<libusb_device*, ListDeleter> list(raw);
    if (!listed)
        return nullptr;
    if (devices.empty()) {
        if (error)
            *error = QStringLiteral("No USB device of the machine is connected.");
        return nullptr;
    }
    // With several machines connected, the one listed last is taken.
    const Found& chosen = devices.back();

    libusb_device_handle* rawHandle = nullptr;
    // Opened again, because the handles used for the descriptor reads were closed during the
    // search.
    int r = libusb_open(chosen.device, &rawHandle);
    if (r != 0) {
        if (error)
            *error = QStringLiteral("USB: %1").arg(libusbError(r));
        return nullptr;
    }
    Handle handle(rawHandle);
    // A kernel driver bound to the interface is set aside while the link runs;
    // where that is not supported there is none to set aside.
    (void)libusb_set_auto_detach_kernel_driver(handle.get(), 1);
    const int itf = chosen.where.interfaceNumber;
    r = libusb_claim_interface(handle.get(), itf);
    // The claim fails, for instance, when another process holds the interface; the handle still
    // closes on return.
    if (r != 0) {
        if (error)
            *error = QStringLiteral("USB: %1").arg(libusbError(r));
        return nullptr;
    }

    BulkPipes pipes;
    libusb_config_descriptor* rawConfig = nullptr;
    // The endpoints are looked up again on the chosen interface of the active configuration. If
    // that configuration cannot be read, pipes stay empty and the open fails below.
    if (libusb_get_active_config_descriptor(chosen.device, &rawConfig) == 0) {
        const Config config(rawConfig);
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface& interface = config->interface[i];
            if (interface.num_altsetting > 0 && interface.altsetting[0].bInterfaceNumber == itf)
                pipes = pickBulkPipes(endpointsOf(interface.altsetting[0]));
        }
    }
    if (!pipes.in || !pipes.out) {
        // Released by hand, because no LibusbPipes exists yet to release it in its destructor.
        libusb_release_interface(handle.get(), itf);
        if (error)
            *error = QStringLiteral("The machine's USB interface has no bulk pipes.");
        return nullptr;
    }
    // Ownership of the context and handle moves into the pipes. The open handle holds its own
    // reference to the device, which the device list no longer provides once it is freed on
    // return.
    return std::make_unique<LibusbPipes>(std::move(context), std::move(handle), itf, *pipes.in, *pipes.out);
}

} // namespace talvero
