// Geometry, fonts and colours of the machine status panel's cells for a
// client size, a language and a screen: rows of name, value and unit cells
// sized in proportion to the window, captions fitted into their cells by
// shrinking the font or breaking the line, and the per-language factors.
#pragma once

#include "core/app/StatusCells.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

namespace talvero {

// Size factor of the fitted and value fonts: 0.95 English and Portuguese,
// 0.7 Chinese, 1.0 otherwise.
double statusFontFactor(int languageBase);
// Share of a font height that labels move by: -0.1 English and Portuguese,
// -0.05 Chinese, 0 otherwise.
double statusTopShift(int languageBase);

struct StatusLabelPlace {
    bool placed = false; // false: the pass leaves the label where it was
    QRect rect;          // in its panel; unit labels in the panel window
    int fontHeight = 0;  // cell height (ascent + descent) in pixels
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;    // shown on two lines
    bool endEllipsis = false; // a text too long ends in "..."
    QString text;             // fitted captions have lost the set mark
    QColor colour;
};

struct StatusRowPlace {
    bool visible = false;
    bool unitVisible = false;
    bool panelsPlaced = false;
    QRect namePanel;
    QRect valuePanel;
    QColor nameColour;
    QColor valueColour;
    StatusLabelPlace name;
    StatusLabelPlace value;
    StatusLabelPlace unit;
};

struct StatusBoxPlace {
    bool visible = false;
    bool placed = false;
    QRect panel;
    QColor colour;
    StatusLabelPlace label;
};

// What a pass derives from the client size.
struct StatusMetrics {
    int titleHeight = 0;       // T = client height x 0.08
    int titleFontHeight = 0;   // client height x 0.07, x 0.7 in Chinese
    long double rowHeight = 0; // R = (client height - T) / 11.1
    long double gap = 0;       // g = R x 0.1
    long double fontBase = 0;  // F = R x 0.64
    long double column = 0;    // C = (client width - 3 g) / 2
    int rightLimit = 0;        // X = g + C
};

struct StatusPanelPlaces {
    StatusMetrics metrics;
    QColor formColour;
    // The posture area of screen 0, the header band of screen 1.
    QRect border;
    QColor borderColour;
    // Screen 0: the front/back and left/right pictures inside the border.
    bool picturesPlaced = false;
    QRect frontBackPictures;
    QRect leftRightPictures;
    std::array<StatusRowPlace, kStatusRows> rows;
    std::array<StatusBoxPlace, kStatusBoxes> boxes;
};

struct StatusLayoutInput {
    QSize client;
    int languageBase = 0;
    int mode = kStatusCurrentValues; // screen 0 current values, any other the set values
    std::array<QString, kStatusRows> names;
    std::array<QString, kStatusRows> values;
    std::array<QString, kStatusRows> units;
    QString setMark; // removed once from fitted captions (the catalogue's "Set-")
    QString topUnit; // a unit equal to this sits at the top of its value cell
};

// Lays the panel out; keeps the fonts it has measured with, so that the
// pass after every live frame does not search font sizes again.
class StatusLayout {
public:
    StatusPanelPlaces layOut(const StatusLayoutInput& input);

    // The language's face at a cell height.
    QFont font(int languageBase, int cellHeight);
    // Width of the widest line (lines break at CR LF); 0 for an empty text.
    int textWidth(int languageBase, int cellHeight, const QString& text);
    static int lineCount(const QString& text);

private:
    QHash<QPair<QString, int>, QFont> mFonts;
};

} // namespace talvero
