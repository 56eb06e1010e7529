/*
 * Checks serial ports in two ways. probeComPort actually opens and closes a device through
 * QSerialPort. comPortPresent only stats the path that comPortPath derives, so a port held by a
 * running link still counts. comPortCandidates lists the system's ports in natural order, then
 * adds the extra paths from the environment.
 */
#include "core/comm/ComPortProbe.h"

#include <QCollator>
#include <QFile>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <sys/stat.h>

namespace talvero {

bool probeComPort(const QString& portName)
{
    if (portName.trimmed().isEmpty())
        return false;
    QSerialPort port(portName);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    port.close();
    return true;
}

QString comPortPath(const QString& portName)
{
    // A bare name is a device under /dev, as the serial port opens it.
    const bool isPath = portName.startsWith(QLatin1Char('/')) || portName.startsWith(QLatin1String("./"))
                        || portName.startsWith(QLatin1String("../"));
    // Example: "ttyUSB0" becomes "/dev/ttyUSB0", while "./pty0" and "/dev/pts/3" stay as they are;
    // an empty name stays empty.
    return isPath || portName.isEmpty() ? portName : QStringLiteral("/dev/") + portName;
}

bool comPortPresent(const QString& portName)
{
    if (portName.trimmed().isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(comPortPath(portName));
    struct stat status {};
    // Only a character device counts; a regular file or directory at the path does not.
    return ::stat(path.constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

QStringList comPortCandidates()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.systemLocation();
    QCollator natural;
    natural.setNumericMode(true);
    std::sort(names.begin(), names.end(), natural);
    for (const QString& path :
         qEnvironmentVariable(kExtraComPortsVariable).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // A path already listed is not added twice, and empty items between colons were skipped by
        // the split.
        if (!names.contains(path))
            names << path;
    }
    return names;
}

} // namespace talvero
