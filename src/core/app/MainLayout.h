// Where the main window puts its children: the menu bar along the left edge at
// full height, the screen windows beside it, and the error-text window kept
// inside the client area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace talvero {

// The main window's place before it is maximized: centred on the desktop,
// but never above or left of it, so that its title bar stays reachable on a
// desktop smaller than the window.
QPoint centredWindowPosition(const QSize& window, const QRect& desktop);

// The area every screen window takes: right of the menu bar, full height.
QRect screenWindowGeometry(const QSize& client, int menuBarWidth);

// The error-text window's top-left corner: its designed place, moved back
// inside the client area when it lies partly outside.
QPoint errorWindowPosition(const QRect& designed, const QSize& client);

} // namespace talvero
