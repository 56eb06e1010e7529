// The machine's USB device found through libusb: the present device whose
// Microsoft OS descriptors declare the machine's interface GUID, with the bulk
// IN and OUT endpoints of that interface as its pipes.
#pragma once

#include "core/comm/UsbDescriptors.h"
#include "core/comm/UsbPipes.h"

#include <QString>
#include <memory>
#include <vector>

namespace talvero {

struct MachineUsbDevice {
    int bus = 0;
    int address = 0;
    int interfaceNumber = 0;
};

// The present devices that declare the GUID, in the order libusb lists them.
// Only devices with a vendor-specific interface that has bulk IN and OUT
// endpoints are asked for their descriptors. False, with the reason, when
// libusb cannot list the devices.
[[nodiscard]] bool findMachineUsbDevices(std::vector<MachineUsbDevice>* found, QString* error = nullptr,
                                         const QString& guid = QString::fromLatin1(kMachineInterfaceGuid));

// Opens the last device found, claims its interface and takes its bulk pipes.
// Null, with the reason, when there is none or it does not open.
std::unique_ptr<UsbPipes> openMachineUsbDevice(QString* error);

} // namespace talvero
