// Which serial ports can be opened now: the check that lets the program take
// the stored port without showing the chooser, and the ports the chooser tries.
#pragma once

#include <QString>
#include <QStringList>

namespace talvero {

// Device paths the system does not list as serial ports but the chooser
// offers as well (pseudo-terminals, such as the machine simulator's), separated
// by ":" in this environment variable.
inline constexpr const char* kExtraComPortsVariable = "TALVERO_EXTRA_COM_PORTS";

// Opens the named device for reading and writing, exclusively, and closes it
// at once; true when it opened. The name is a device as the chooser stores it
// ("ttyUSB0", "/dev/ttyS1" or a pseudo-terminal path); an empty name or one
// that names no device (such as a port name of another system) fails.
[[nodiscard]] bool probeComPort(const QString& portName);

// Whether the port's device is still there, whoever holds it open: the
// check that notices an adapter pulled out while a link runs over it. It
// never opens the device, so the link that holds it is left undisturbed.
[[nodiscard]] bool comPortPresent(const QString& portName);

// The device path of a port: a bare name ("ttyS0", as older settings keep it)
// is a device under /dev; a path stays as it is.
QString comPortPath(const QString& portName);

// The ports worth trying, each by its device path: the serial ports the
// system lists in natural order ("/dev/ttyS2" before "/dev/ttyS10"), then
// the extra device paths.
QStringList comPortCandidates();

} // namespace talvero
