// Where the estimated-ground-condition window's controls go for a client size
// and language: the title bar with its three header buttons, the drop menu,
// the legend along the bottom, the graph image and its scroll bar; and the
// font fits of the title, the value button and the column titles.
#pragma once

#include "core/graph/GraphWindowLayout.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <array>

namespace talvero {

inline constexpr int kPptDropButtons = 4;   // Menu, Save, Save as, Print, top to bottom
inline constexpr int kPptLegendEntries = 6; // the colour classes 1010 to 1015

// Text size factor of the window: 0.7 Chinese, 0.85 Portuguese, 1.0 otherwise.
double pptFontFactor(int languageBase);
// How far the legend names move up, in font heights: -0.1 English and
// Portuguese, -0.05 Chinese, 0 Japanese.
double pptLabelOffsetFactor(int languageBase);

struct PptLegendPlaces {
    std::array<QRect, kPptLegendEntries> colours{}; // in the legend panel
    std::array<QRect, kPptLegendEntries> labels{};  // names and their edits
    int labelFontHeight = 0;
    int editFontHeight = 0;

    bool operator==(const PptLegendPlaces&) const = default;
};

struct PptWindowPlaces {
    QRect titleBar;
    int titleFontHeight = 0; // before the title is fitted
    ButtonPlace menu;        // on the title bar, right to left: Menu, Switch Display, value button
    ButtonPlace switchDisplay;
    ButtonPlace valueGraph;
    QRect dropBar;
    std::array<ButtonPlace, kPptDropButtons> dropButtons{};
    QRect legend;
    PptLegendPlaces legendCells;
    QRect image;

    bool operator==(const PptWindowPlaces&) const = default;
};

// scrollBarWidth: the width the image leaves for the scroll bar.
PptWindowPlaces layoutPptWindow(int clientWidth, int clientHeight, int languageBase, int scrollBarWidth);

// The legend's cells for its client size.
PptLegendPlaces layoutPptLegend(int legendWidth, int legendHeight, int languageBase);

// The text heights the graph image is divided by, measured in the canvas
// font: t1 the title row ("0" at 1.5 times the caption height), t2 the unit
// and number rows ("0" at the caption height), depthStrip the width of a
// depth strip ("999" and half a "9").
struct PptTextMetrics {
    int t1 = 0;
    int t2 = 0;
    int depthStrip = 0;

    bool operator==(const PptTextMetrics&) const = default;
};

PptTextMetrics measurePptText(const QFont& canvasFont, int captionFontHeight);

// The scroll bar beside the image: from the top of the first depth number
// down to the bottom row.
QRect pptScrollBarRect(const PptWindowPlaces& places, const PptTextMetrics& text, int clientHeight,
                       int scrollBarWidth);

// The largest font height from height down to 1 at which the text is no
// wider than width.
int fitFontHeight(QFont font, int height, const QString& text, int width);

} // namespace talvero
