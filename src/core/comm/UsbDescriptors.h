// Reading the Microsoft OS descriptors by which a USB device names its device
// interface GUID (version 2.0: a BOS platform capability and a descriptor set;
// version 1.0: the OS string descriptor and the extended properties), and
// choosing the bulk pipes of an interface. Plain functions over the bytes the
// device sent, which are checked before every use.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace talvero {

// The interface GUID of the machine's USB device.
inline constexpr const char* kMachineInterfaceGuid = "{D0072E9E-2930-466A-9584-60C4EEB26031}";

// Standard and Microsoft request values the search sends.
inline constexpr std::uint8_t kBosDescriptorType = 0x0F;
inline constexpr std::uint8_t kMsOsStringIndex = 0xEE;
inline constexpr std::uint16_t kMsOs20DescriptorIndex = 7;
inline constexpr std::uint16_t kMsOs10ExtendedPropertiesIndex = 5;

// The MS OS 2.0 capability of a BOS descriptor: the vendor request that
// returns the descriptor set, and the set's length.
struct MsOs20Platform {
    std::uint8_t vendorCode = 0;
    std::uint16_t setLength = 0;
};
std::optional<MsOs20Platform> findMsOs20Platform(std::span<const std::uint8_t> bos);

// GUIDs declared for one interface (the first interface of a function subset),
// or for the whole device (interface -1).
struct DeclaredGuids {
    int interfaceNumber = -1;
    QStringList guids;
};
// The DeviceInterfaceGUID(s) properties of an MS OS 2.0 descriptor set.
std::vector<DeclaredGuids> parseMsOs20DescriptorSet(std::span<const std::uint8_t> set);

// The vendor code of an MS OS 1.0 string descriptor ("MSFT100"), if it is one.
std::optional<std::uint8_t> parseMsOsStringDescriptor(std::span<const std::uint8_t> descriptor);
// The length an MS OS 1.0 extended properties descriptor announces in its header.
std::optional<std::uint32_t> msOs10PropertiesLength(std::span<const std::uint8_t> header);
// The DeviceInterfaceGUID(s) values of an MS OS 1.0 extended properties descriptor.
QStringList parseMsOs10ExtendedProperties(std::span<const std::uint8_t> descriptor);

// Whether the list names the GUID; letter case, blanks and braces aside.
bool declaresGuid(const QStringList& guids, const QString& guid);

struct UsbEndpoint {
    std::uint8_t address = 0;
    std::uint8_t attributes = 0;
};
struct BulkPipes {
    std::optional<std::uint8_t> in;
    std::optional<std::uint8_t> out;
};
// The bulk pipes among an interface's endpoints: one whose address has bit 7
// set is the IN pipe, another the OUT pipe; the last of each kind wins.
BulkPipes pickBulkPipes(std::span<const UsbEndpoint> endpoints);

} // namespace talvero
