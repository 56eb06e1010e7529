/*
 * Reads the Microsoft OS descriptors a USB device returns, bounding every read by both the
 * announced and the received length. For MS OS 2.0, findMsOs20Platform gives the vendor code and
 * set length, and parseMsOs20DescriptorSet then walks the fetched set. For MS OS 1.0, the string
 * descriptor gives the vendor code, msOs10PropertiesLength checks a header, and
 * parseMsOs10ExtendedProperties reads the full descriptor. declaresGuid compares the GUIDs found.
 */
#include "core/comm/UsbDescriptors.h"

#include <algorithm>
#include <array>

namespace talvero {

namespace {

// {D8DD60DF-4589-4CC7-9CD2-659D9E648A9F} as it stands in the descriptor.
constexpr std::array<std::uint8_t, 16> kMsOs20PlatformUuid = {0xDF, 0x60, 0xDD, 0xD8, 0x89, 0x45, 0xC7, 0x4C,
                                                              0x9C, 0xD2, 0x65, 0x9D, 0x9E, 0x64, 0x8A, 0x9F};
constexpr std::uint8_t kDeviceCapabilityType = 0x10;
constexpr std::uint8_t kPlatformCapability = 0x05;

constexpr std::uint16_t kSetHeader = 0x00;
constexpr std::uint16_t kConfigurationSubset = 0x01;
constexpr std::uint16_t kFunctionSubset = 0x02;
constexpr std::uint16_t kRegistryProperty = 0x04;

constexpr std::uint8_t kBulkTransfer = 0x02;

// Little-endian, as USB descriptor fields are; the caller keeps at + 1 within the span.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8)
           | (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// UTF-16LE text, cut at its first zero.
QString utf16Text(std::span<const std::uint8_t> b)
{
    QString text;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
        const char16_t c = u16(b, i);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

// The strings of a REG_SZ or REG_MULTI_SZ value, empty ones left out.
QStringList utf16Strings(std::span<const std::uint8_t> b)
{
    QStringList strings;
    QString current;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
        const char16_t c = u16(b, i);
        // Each zero unit ends a string, so the double zero ending a REG_MULTI_SZ adds no empty
        // entry. Text with no final zero still counts.
        if (c == 0) {
            if (!current.isEmpty())
                strings << current;
            current.clear();
        } else {
            current.append(QChar(c));
        }
    }
    if (!current.isEmpty())
        strings << current;
    return strings;
}

bool isGuidProperty(const QString& name)
{
    return name.compare(QLatin1String("DeviceInterfaceGUIDs"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("DeviceInterfaceGUID"), Qt::CaseInsensitive) == 0;
}

// Strips surrounding blanks and one pair of braces, then upper-cases: " {ab-cd} " gives "AB-CD".
QString normalGuid(QString guid)
{
    guid = guid.trimmed();
    if (guid.startsWith(QLatin1Char('{')))
        guid.remove(0, 1);
    if (guid.endsWith(QLatin1Char('}')))
        guid.chop(1);
    return guid.trimmed().toUpper();
}

} // namespace

std::optional<MsOs20Platform> findMsOs20Platform(std::span<const std::uint8_t> bos)
{
    // Byte 1 must be the BOS type. Bytes 2-3 give the total length, capped at what arrived, and
    // the capabilities begin after the header, whose own length is byte 0.
    if (bos.size() < 5 || bos[1] != kBosDescriptorType)
        return std::nullopt;
    const std::size_t total = std::min<std::size_t>(u16(bos, 2), bos.size());
    std::size_t at = bos[0];
    while (at + 2 <= total) {
        const std::size_t length = bos[at];
        // A capability shorter than 3 bytes, or one running past the total, ends the walk; this
        // also keeps a zero length from looping forever.
        if (length < 3 || at + length > total)
            break;
        const std::span<const std::uint8_t> cap = bos.subspan(at, length);
        // Type, capability, reserved, UUID, then one descriptor set
        // information: Windows version, set length, vendor code, alternate
        // enumeration code.
        if (cap[1] == kDeviceCapabilityType && cap[2] == kPlatformCapability && length >= 28
            && std::equal(kMsOs20PlatformUuid.begin(), kMsOs20PlatformUuid.end(), cap.begin() + 4)) {
            MsOs20Platform platform;
            // Bytes 20-23 hold the Windows version, 24-25 the set length and 26 the vendor code.
            // The alternate enumeration code at 27 is not kept.
            platform.setLength = u16(cap, 24);
            platform.vendorCode = cap[26];
            return platform;
        }
        at += length;
    }
    return std::nullopt;
}

std::vector<DeclaredGuids> parseMsOs20DescriptorSet(std::span<const std::uint8_t> set)
{
    std::vector<DeclaredGuids> declared;
    // Bytes 2-3 must be the set header type, and bytes 8-9 give the set's total length, capped at
    // the received size.
    if (set.size() < 10 || u16(set, 2) != kSetHeader)
        return declared;
    const std::size_t total = std::min<std::size_t>(u16(set, 8), set.size());
    // Properties before any function subset, or after a configuration subset, belong to the whole
    // device (-1).
    int interfaceNumber = -1;
    std::size_t at = 0;
    while (at + 4 <= total) {
        const std::size_t length = u16(set, at);
        if (length < 4 || at + length > total)
            break;
        const std::span<const std::uint8_t> d = set.subspan(at, length);
        const std::uint16_t type = u16(d, 2);
        if (type == kConfigurationSubset) {
            interfaceNumber = -1;
        } else if (type == kFunctionSubset && length >= 8) {
            interfaceNumber = d[4];
        } else if (type == kRegistryProperty && length >= 10) {
            // Data type, name length, name, data length, data.
            const std::size_t nameLength = u16(d, 6);
            // The name and the 2-byte data length must fit before either is read. A 10-byte
            // property with name length 0 just passes: 8 + 0 + 2 = 10.
            if (8 + nameLength + 2 <= length) {
                const QString name = utf16Text(d.subspan(8, nameLength));
                const std::size_t dataLength = u16(d, 8 + nameLength);
                const std::size_t dataAt = 10 + nameLength;
                // Data running past the descriptor's end drop this property but not the walk.
                if (isGuidProperty(name) && dataAt + dataLength <= length) {
                    const QStringList guids = utf16Strings(d.subspan(dataAt, dataLength));
                    if (!guids.isEmpty())
                        declared.push_back({interfaceNumber, guids});
                }
            }
        }
        at += length;
    }
    return declared;
}

std::optional<std::uint8_t> parseMsOsStringDescriptor(std::span<const std::uint8_t> descriptor)
{
    static constexpr std::array<std::uint8_t, 14> kSignature = {'M', 0,   'S', 0,   'F', 0,   'T',
                                                                0,   '1', 0,   '0', 0,   '0', 0};
    // Needs 18 bytes, both received and announced in byte 0, string type 3, and the UTF-16LE
    // signature at bytes 2-15. Byte 16 is the vendor code.
    if (descriptor.size() < 18 || descriptor[0] < 18 || descriptor[1] != 0x03
        || !std::equal(kSignature.begin(), kSignature.end(), descriptor.begin() + 2))
        return std::nullopt;
    return descriptor[16];
}

std::optional<std::uint32_t> msOs10PropertiesLength(std::span<const std::uint8_t> header)
{
    // Bytes 0-3 give the length, 6-7 the index and 8-9 the section count. A length below the
    // 10-byte header is refused.
    if (header.size() < 10 || u16(header, 6) != kMsOs10ExtendedPropertiesIndex)
        return std::nullopt;
    const std::uint32_t length = u32(header, 0);
    if (length < 10)
        return std::nullopt;
    return length;
}

QStringList parseMsOs10ExtendedProperties(std::span<const std::uint8_t> descriptor)
{
    QStringList guids;
    if (!msOs10PropertiesLength(descriptor))
        return guids;
    const std::size_t total = std::min<std::size_t>(u32(descriptor, 0), descriptor.size());
    const int count = u16(descriptor, 8);
    std::size_t at = 10;
    // Each section needs its 14-byte fixed part within the total. A size under 14 or past the end
    // stops the loop, so a wrong count cannot run off the data.
    for (int i = 0; i < count && at + 14 <= total; ++i) {
        const std::size_t size = u32(descriptor, at);
        if (size < 14 || size > total - at)
            break;
        const std::span<const std::uint8_t> s = descriptor.subspan(at, size);
        // Size, data type, name length, name, data length, data.
        const std::size_t nameLength = u16(s, 8);
        // The name sits at offset 10, the 4-byte data length follows it, and the data start at 14
        // plus the name length.
        if (10 + nameLength + 4 <= size) {
            const QString name = utf16Text(s.subspan(10, nameLength));
            const std::size_t dataLength = u32(s, 10 + nameLength);
            const std::size_t dataAt = 14 + nameLength;
            if (isGuidProperty(name) && dataLength <= size - dataAt)
                guids << utf16Strings(s.subspan(dataAt, dataLength));
        }
        at += size;
    }
    return guids;
}

bool declaresGuid(const QStringList& guids, const QString& guid)
{
    const QString wanted = normalGuid(guid);
    for (const QString& g : guids) {
        if (normalGuid(g) == wanted)
            return true;
    }
    return false;
}

BulkPipes pickBulkPipes(std::span<const UsbEndpoint> endpoints)
{
    BulkPipes pipes;
    for (const UsbEndpoint& e : endpoints) {
        // Bits 0-1 of the attributes give the transfer type; 2 is bulk.
        if ((e.attributes & 0x03) != kBulkTransfer)
            continue;
        if (e.address & 0x80)
            pipes.in = e.address;
        else
            pipes.out = e.address;
    }
    return pipes;
}

} // namespace talvero
