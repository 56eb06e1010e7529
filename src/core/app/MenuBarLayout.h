// Geometry of the menu bar: the eleven slots along the left edge, the
// connect drop-down, and captions fitted into their buttons.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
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

// The band a one-line caption is drawn in, in button coordinates: from
// topFactor of the button height, 0.4 of the height tall, but ending a margin
// above the button's lower edge so that no caption runs into the picture's
// border.
QRect menuCaptionBand(int buttonWidth, int buttonHeight, double topFactor);

// The menu pictures keep their glyph above this share of their height; a
// caption broken into lines may use the space from there down.
constexpr double kMenuGlyphBottom = 0.58;

// A caption fitted into its button: the font, the lines it is shown in and
// the band (button coordinates) its label covers.
struct MenuCaptionFit {
    QFont font;
    QStringList lines;
    QRect band;
    QString shownText() const { return lines.join(QLatin1Char('\n')); }
};

// Fits a caption whole into its button. The one-line fit is the one above,
// in the band above and with the text no taller than that band. A caption
// that this leaves wider than 0.9 of the button, or smaller than it would be
// on two or three lines, is broken at spaces (or after a "/") into the lines
// that give the largest font, fitted the same way, the lines together no
// taller than the band stretched up to the glyph's lower edge. Only where no
// break helps does the font go below 5 points.
MenuCaptionFit fitMenuCaption(const QFont& font, const QString& text, double buttonWidth, int buttonHeight,
                              double topFactor, double scale);

// The rectangle the lines of a fitted caption take when its label draws them
// centred in its band, in button coordinates.
QRect menuCaptionTextRect(const MenuCaptionFit& fit);

// The drop-down stays open only while the point lies strictly inside it.
bool menuDropKeepsOpen(const QRect& panel, QPoint point);

} // namespace talvero
