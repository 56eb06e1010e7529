/*
 * Opens the COM link: any earlier link is closed first, a blank port name is refused, and a read
 * pump on the port is adopted once it reports the port open.
 */
#include "core/comm/ComLink.h"

#include "core/comm/LinkParameters.h"

namespace talvero {

bool ComLink::open(const LinkParameters&, QString* error)
{
    // If the pump fails to start, it is destroyed on return and nothing is adopted.
    close();
    if (mPortName.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("No COM port was chosen.");
        return false;
    }
    auto pump = std::make_unique<TRead>(mPortName, kDefaultRingSize);
    if (!pump->StartAndWaitOpened(error))
        return false;
    adoptPump(std::move(pump));
    return true;
}

} // namespace talvero
