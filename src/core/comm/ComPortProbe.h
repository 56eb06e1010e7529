// Whether a serial port can be opened now: the check that lets the program
// take the stored port without showing the chooser.
#pragma once

#include <QString>

namespace talvero {

// Opens the named device for reading and writing, exclusively, and closes it
// at once; true when it opened. The name is a device as the chooser stores it
// ("ttyUSB0", "/dev/ttyS1" or a pseudo-terminal path); an empty name or one
// that names no device (such as a port name of another system) fails.
[[nodiscard]] bool probeComPort(const QString& portName);

} // namespace talvero
