#include "core/app/MenuBarLayout.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Numbers.h"

#include <QFontMetrics>
#include <cmath>

namespace talvero {

namespace {

constexpr int kStartPoints = 24;
constexpr int kMinPoints = 5;

} // namespace

MenuBarGeometry menuBarLayout(int clientHeight, bool relayShown)
{
    MenuBarGeometry g;
    const double H = clientHeight;
    g.margin = H * 0.005;
    g.buttonHeight = (H - 12 * g.margin) / 11;
    g.buttonWidth = g.buttonHeight * 167 / 102;
    for (int i = 0; i < kMenuSlotCount; ++i) {
        g.slotRects[i] = QRect(truncToInt(g.margin), truncToInt(g.margin + (g.buttonHeight + g.margin) * i),
                               truncToInt(g.buttonWidth), truncToInt(g.buttonHeight));
    }
    g.clientWidth = truncToInt(2 * g.margin + g.buttonWidth);
    const int t0 = g.slotRects[0].top();
    const int h0 = g.slotRects[0].height();
    g.dropHeight = t0 + (t0 + h0) * (relayShown ? 3 : 2);
    return g;
}

void fitMenuCaptionFont(QFont& font, const QString& text, double buttonWidth, int buttonHeight, double scale)
{
    int points = kStartPoints;
    font.setPointSize(points);
    while (QFontMetrics(font).horizontalAdvance(text) > 0.9 * buttonWidth && points > kMinPoints) {
        --points;
        font.setPointSize(points);
    }
    const int limit = scaledPixels(scale, buttonHeight * static_cast<long double>(0.35));
    if (QFontMetrics(font).height() > limit)
        setFontHeight(font, limit);
}

bool menuDropKeepsOpen(const QRect& panel, QPoint point)
{
    return panel.left() < point.x() && point.x() < panel.left() + panel.width() && panel.top() < point.y()
           && point.y() < panel.top() + panel.height();
}

} // namespace talvero
