// Fitting a caption into the box of its label: the largest font, from the
// label's own down to a legible floor, at which it shows whole on one line or,
// broken once, on two; cut with an ellipsis only where even that fails.
#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

namespace talvero {

// The smallest caption text, in pixels, that is still read at a glance.
inline constexpr int kCaptionFloorPixels = 12;

struct CaptionFit {
    QFont font;
    QStringList lines; // one or two
    bool cut = false;  // the last line ends with an ellipsis
    QString shownText() const { return lines.join(QLatin1Char('\n')); }
};

// font: the caption's font at its full size; box: the room inside the label.
// At each pixel size from the font's down to floorPixels (never above the
// font's) the caption is tried on one line, then broken after a space, a
// hyphen or a slash, or between two ideographs or kana, on two; the first
// that fits wins. Nothing fitting, the floor size is used and the last line
// is cut.
CaptionFit fitCaption(const QFont& font, const QString& text, QSize box,
                      int floorPixels = kCaptionFloorPixels);

// The font at the largest pixel size, from the font's own down to floorPixels
// (never above the font's), at which every one of the texts fits the width on
// one line; at floorPixels when even there one does not. Controls that draw
// their text themselves on one line (tool buttons, tabs) take it, and a row
// of them shares one size.
QFont fitOneLine(const QFont& font, const QStringList& texts, int width,
                 int floorPixels = kCaptionFloorPixels);

} // namespace talvero
