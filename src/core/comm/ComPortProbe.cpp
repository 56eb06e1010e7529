#include "core/comm/ComPortProbe.h"

#include <QCollator>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>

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

QStringList comPortCandidates()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    QCollator natural;
    natural.setNumericMode(true);
    std::sort(names.begin(), names.end(), natural);
    for (const QString& path :
         qEnvironmentVariable(kExtraComPortsVariable).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!names.contains(path))
            names << path;
    }
    return names;
}

} // namespace talvero
