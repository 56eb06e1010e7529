// Geometry of the menu bar: the eleven slots along the left edge, the
// connect drop-down, and captions fitted into their buttons.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>

namespace talvero {

constexpr int kMenuSlotCount = 11;
constexpr int kMenuDropCount = 3;

// Positions of the slots for a client height; all pixel values truncated.
struct MenuBarGeometry {
    double margin = 0;       // m = H x 0.005
    double buttonHeight = 0; // h = (H - 12 m) / 11
    double buttonWidth = 0;  // w = h x 167 / 102
    std::array<QRect, kMenuSlotCount> slotRects;
    int clientWidth = 0; // 2 m + w
    int dropHeight = 0;  // t0 + (t0 + h0) k, k = 3 with the relay shown, else 2
};
MenuBarGeometry menuBarLayout(int clientHeight, bool relayShown);

// Fits a caption into a button: from 24 points down to 5 while the text is
// wider than 0.9 of the button; then, when the text is taller than
// scale x 0.35 x button height, that height in pixels.
void fitMenuCaptionFont(QFont& font, const QString& text, double buttonWidth, int buttonHeight, double scale);

// The drop-down stays open only while the point lies strictly inside it.
bool menuDropKeepsOpen(const QRect& panel, QPoint point);

} // namespace talvero
