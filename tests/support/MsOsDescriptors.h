// Microsoft OS descriptors as a device sends them, built for the tests of the
// USB device search: the BOS descriptor with the MS OS 2.0 platform
// capability, an MS OS 2.0 descriptor set, the MS OS 1.0 string descriptor
// and MS OS 1.0 extended properties.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace msos {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

inline void append16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void append32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// UTF-16LE with a terminating zero.
inline Bytes utf16z(const QString& text)
{
    Bytes b;
    for (QChar c : text)
        append16(b, c.unicode());
    append16(b, 0);
    return b;
}

// REG_MULTI_SZ: each string with its zero, and one more zero at the end.
inline Bytes multiSz(const QStringList& strings)
{
    Bytes b;
    for (const QString& s : strings) {
        const Bytes one = utf16z(s);
        b.insert(b.end(), one.begin(), one.end());
    }
    append16(b, 0);
    return b;
}

inline Bytes bos(std::uint8_t vendorCode, std::uint16_t setLength)
{
    Bytes b = {5, 0x0F, 0, 0, 2};
    // A USB 2.0 extension capability first, as devices usually have.
    const Bytes usb2 = {7, 0x10, 0x02, 0x02, 0, 0, 0};
    b.insert(b.end(), usb2.begin(), usb2.end());
    const Bytes platform = {28,   0x10, 0x05, 0x00, 0xDF, 0x60, 0xDD, 0xD8, 0x89, 0x45,
                            0xC7, 0x4C, 0x9C, 0xD2, 0x65, 0x9D, 0x9E, 0x64, 0x8A, 0x9F,
                            0x00, 0x00, 0x03, 0x06, 0,    0,    0,    0};
    const std::size_t at = b.size();
    b.insert(b.end(), platform.begin(), platform.end());
    put16(b, at + 24, setLength);
    b[at + 26] = vendorCode;
    put16(b, 2, static_cast<unsigned>(b.size()));
    return b;
}

// A registry property descriptor of the interface GUIDs.
inline Bytes guidProperty(const QStringList& guids,
                          const QString& name = QStringLiteral("DeviceInterfaceGUIDs"))
{
    const Bytes n = utf16z(name);
    const Bytes data = multiSz(guids);
    Bytes b;
    append16(b, static_cast<unsigned>(10 + n.size() + data.size()));
    append16(b, 0x04);
    append16(b, 7); // REG_MULTI_SZ
    append16(b, static_cast<unsigned>(n.size()));
    b.insert(b.end(), n.begin(), n.end());
    append16(b, static_cast<unsigned>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A descriptor set: for the whole device (firstInterface < 0), or inside a
// configuration subset and a function subset of that interface.
inline Bytes descriptorSet(const QStringList& guids, int firstInterface = -1)
{
    Bytes body;
    // The compatible ID "WINUSB", as such devices carry it.
    Bytes compatible = {20, 0, 0x03, 0, 'W', 'I', 'N', 'U', 'S', 'B', 0, 0};
    compatible.resize(20, 0);
    const Bytes property = guidProperty(guids);
    if (firstInterface >= 0) {
        Bytes function = {8, 0, 0x02, 0, static_cast<std::uint8_t>(firstInterface), 0, 0, 0};
        put16(function, 6, static_cast<unsigned>(8 + compatible.size() + property.size()));
        Bytes configuration = {8, 0, 0x01, 0, 0, 0, 0, 0};
        put16(configuration, 6,
              static_cast<unsigned>(8 + function.size() + compatible.size() + property.size()));
        body.insert(body.end(), configuration.begin(), configuration.end());
        body.insert(body.end(), function.begin(), function.end());
    }
    body.insert(body.end(), compatible.begin(), compatible.end());
    body.insert(body.end(), property.begin(), property.end());
    Bytes set = {10, 0, 0, 0, 0, 0, 0x03, 0x06, 0, 0};
    put16(set, 8, static_cast<unsigned>(10 + body.size()));
    // Room first, as GCC 12 at -O3 takes the growth for a copy out of bounds.
    set.reserve(set.size() + body.size());
    set.insert(set.end(), body.begin(), body.end());
    return set;
}

inline Bytes osString(std::uint8_t vendorCode)
{
    Bytes b = {18, 0x03};
    for (char c : {'M', 'S', 'F', 'T', '1', '0', '0'})
        append16(b, static_cast<unsigned>(c));
    b.push_back(vendorCode);
    b.push_back(0);
    return b;
}

inline Bytes extendedProperties(const QStringList& guids,
                                const QString& name = QStringLiteral("DeviceInterfaceGUIDs"))
{
    const Bytes n = utf16z(name);
    const Bytes data = multiSz(guids);
    Bytes section;
    append32(section, static_cast<std::uint32_t>(14 + n.size() + data.size()));
    append32(section, 7);
    append16(section, static_cast<unsigned>(n.size()));
    section.insert(section.end(), n.begin(), n.end());
    append32(section, static_cast<std::uint32_t>(data.size()));
    section.insert(section.end(), data.begin(), data.end());
    Bytes b;
    append32(b, static_cast<std::uint32_t>(10 + section.size()));
    append16(b, 0x0100);
    append16(b, 5);
    append16(b, 1);
    b.insert(b.end(), section.begin(), section.end());
    return b;
}

} // namespace msos
