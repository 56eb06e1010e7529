// Microsoft OS descriptors as any USB device may send them during the search
// for the machine's device.
#include "core/comm/UsbDescriptors.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace talvero;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    (void)findMsOs20Platform(bytes);
    for (const DeclaredGuids& d : parseMsOs20DescriptorSet(bytes))
        (void)declaresGuid(d.guids, QString::fromLatin1(kMachineInterfaceGuid));
    (void)parseMsOsStringDescriptor(bytes);
    (void)msOs10PropertiesLength(bytes);
    (void)parseMsOs10ExtendedProperties(bytes);
    return 0;
}
