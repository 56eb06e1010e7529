#include "core/comm/ComPortProbe.h"

#include <QSerialPort>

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

} // namespace talvero
