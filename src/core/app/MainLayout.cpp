/*
 * Window positions from the client and desktop rectangles: the screen window beside the menu bar,
 * an error window held inside the client, a window centred on the desktop.
 */
#include "core/app/MainLayout.h"

#include <algorithm>

namespace talvero {

QRect screenWindowGeometry(const QSize& client, int menuBarWidth)
{
    return QRect(menuBarWidth, 0, client.width() - menuBarWidth, client.height());
}

QPoint errorWindowPosition(const QRect& designed, const QSize& client)
{
    int left = designed.left() < 0 ? 0 : designed.left();
    int top = designed.top() < 0 ? 0 : designed.top();
    // Negative corners go to 0 first, then an overhanging window is pushed back, so one wider than
    // the client ends at a negative left.
    if (left + designed.width() > client.width())
        left = client.width() - designed.width();
    if (top + designed.height() > client.height())
        top = client.height() - designed.height();
    return QPoint(left, top);
}

QPoint centredWindowPosition(const QSize& window, const QRect& desktop)
{
    const int left = desktop.left() + (desktop.width() - window.width()) / 2;
    const int top = desktop.top() + (desktop.height() - window.height()) / 2;
    return QPoint(std::max(left, desktop.left()), std::max(top, desktop.top()));
}

} // namespace talvero
