/*
 * Opens a URL with the desktop's associated application through QDesktopServices.
 */
#include "core/platform/Launcher.h"

#include <QDesktopServices>

namespace talvero {

bool Launcher::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace talvero
