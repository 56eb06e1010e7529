// Reading the Microsoft OS descriptors that name a device's interface GUID,
// and choosing an interface's bulk pipes.
#include "core/comm/UsbDescriptors.h"
#include "support/MsOsDescriptors.h"

#include <gtest/gtest.h>

using namespace talvero;
using namespace msos;

namespace {
const QString kMachine = QString::fromLatin1(kMachineInterfaceGuid);
const QString kOther = QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
} // namespace

TEST(MsOs20, PlatformCapabilityGivesTheVendorRequest)
{
    const std::optional<MsOs20Platform> p = findMsOs20Platform(bos(0x21, 0x00B2));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->vendorCode, 0x21);
    EXPECT_EQ(p->setLength, 0x00B2);

    // Another platform's UUID, a capability cut short, or no BOS at all.
    Bytes other = bos(0x21, 10);
    other[12 + 4] ^= 0xFF;
    EXPECT_FALSE(findMsOs20Platform(other).has_value());
    const Bytes whole = bos(0x21, 10);
    const Bytes cut(whole.begin(), whole.end() - 3);
    EXPECT_FALSE(findMsOs20Platform(cut).has_value());
    EXPECT_FALSE(findMsOs20Platform(Bytes{9, 2, 0, 0, 0}).has_value());
}

TEST(MsOs20, DescriptorSetNamesGuidsForTheDeviceOrAFunction)
{
    const std::vector<DeclaredGuids> device = parseMsOs20DescriptorSet(descriptorSet({kOther, kMachine}));
    ASSERT_EQ(device.size(), 1u);
    EXPECT_EQ(device[0].interfaceNumber, -1);
    EXPECT_EQ(device[0].guids, (QStringList{kOther, kMachine}));
    EXPECT_TRUE(declaresGuid(device[0].guids, kMachine));

    const std::vector<DeclaredGuids> function = parseMsOs20DescriptorSet(descriptorSet({kMachine}, 2));
    ASSERT_EQ(function.size(), 1u);
    EXPECT_EQ(function[0].interfaceNumber, 2);
}

TEST(MsOs10, StringDescriptorAndExtendedProperties)
{
    EXPECT_EQ(parseMsOsStringDescriptor(osString(0x42)), std::optional<std::uint8_t>(0x42));
    Bytes notOs = osString(0x42);
    notOs[2] = 'X';
    EXPECT_FALSE(parseMsOsStringDescriptor(notOs).has_value());

    const Bytes props = extendedProperties({kMachine});
    EXPECT_EQ(msOs10PropertiesLength(props),
              std::optional<std::uint32_t>(static_cast<std::uint32_t>(props.size())));
    EXPECT_EQ(parseMsOs10ExtendedProperties(props), QStringList{kMachine});
    // A single GUID under the singular property name counts as well.
    EXPECT_EQ(
        parseMsOs10ExtendedProperties(extendedProperties({kMachine}, QStringLiteral("DeviceInterfaceGUID"))),
        QStringList{kMachine});
    EXPECT_TRUE(
        parseMsOs10ExtendedProperties(extendedProperties({kMachine}, QStringLiteral("Label"))).isEmpty());
}

// Every prefix and every single damaged length byte of the descriptors is
// read without going past the bytes, and never yields a GUID that is not there.
TEST(MsOsDescriptors, DamagedOrCutDescriptorsAreReadSafely)
{
    const Bytes inputs[] = {descriptorSet({kMachine}, 1), extendedProperties({kMachine}), bos(1, 100),
                            osString(1)};
    for (const Bytes& whole : inputs) {
        for (std::size_t n = 0; n <= whole.size(); ++n) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            // A cut can shorten the GUID, never add to it.
            for (const DeclaredGuids& d : parseMsOs20DescriptorSet(cut)) {
                for (const QString& g : d.guids)
                    EXPECT_TRUE(kMachine.startsWith(g)) << qPrintable(g);
            }
            for (const QString& g : parseMsOs10ExtendedProperties(cut))
                EXPECT_TRUE(kMachine.startsWith(g)) << qPrintable(g);
            (void)findMsOs20Platform(cut);
            (void)parseMsOsStringDescriptor(cut);
        }
        for (std::size_t at = 0; at < whole.size(); ++at) {
            for (std::uint8_t v : {0x00, 0x01, 0x7F, 0xFF}) {
                Bytes damaged = whole;
                damaged[at] = v;
                (void)parseMsOs20DescriptorSet(damaged);
                (void)parseMsOs10ExtendedProperties(damaged);
                (void)findMsOs20Platform(damaged);
            }
        }
    }
}

TEST(MsOsDescriptors, GuidsCompareWithoutCaseBracesOrBlanks)
{
    EXPECT_TRUE(declaresGuid({QStringLiteral(" d0072e9e-2930-466a-9584-60c4eeb26031 ")}, kMachine));
    EXPECT_TRUE(declaresGuid({kOther, QStringLiteral("{D0072E9E-2930-466A-9584-60C4EEB26031}")}, kMachine));
    EXPECT_FALSE(declaresGuid({kOther}, kMachine));
    EXPECT_FALSE(declaresGuid({}, kMachine));
}

TEST(BulkPipes, TheLastBulkPipeOfEachDirectionWins)
{
    const UsbEndpoint endpoints[] = {
        {0x81, 0x02}, {0x02, 0x02}, {0x83, 0x03}, // interrupt IN: not a pipe here
        {0x84, 0x02}, {0x05, 0x01},               // isochronous OUT: not a pipe here
    };
    const BulkPipes pipes = pickBulkPipes(endpoints);
    EXPECT_EQ(pipes.in, std::optional<std::uint8_t>(0x84));
    EXPECT_EQ(pipes.out, std::optional<std::uint8_t>(0x02));

    const UsbEndpoint inOnly[] = {{0x81, 0x02}};
    EXPECT_FALSE(pickBulkPipes(inOnly).out.has_value());
}
