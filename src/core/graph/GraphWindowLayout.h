// Where the graph window's controls go for a client size: the tool bar and
// its drop menu across the top, the line panel along the bottom with its line
// buttons, colour samples, notes, layer and curve buttons, the legend over
// it, the graph panel between them and the status line above the line panel.
#pragma once

#include <QRect>
#include <array>

namespace talvero {

inline constexpr int kToolBarButtons = 8;
inline constexpr int kDropMenuButtons = 8;
inline constexpr int kLineButtons = 12;
inline constexpr int kCurveToggles = 3;
// The tool bar's "Elapsed Time" button, whose caption is smaller in Portuguese.
inline constexpr int kElapsedTimeToolButton = 5;

// An image button: its rectangle in its panel, its caption label's rectangle
// in the button and the caption font's height in pixels.
struct ButtonPlace {
    QRect button;
    QRect caption;
    int fontHeight = 0;

    bool operator==(const ButtonPlace&) const = default;
};

// What the layout depends on.
struct GraphWindowSize {
    int width = 0;  // W: the window's client width
    int height = 0; // H
    double fontScale = 1.0;
    int languageBase = 0;
    int graphMode = 0; // 0 item graph, 1 comparison
    int scrollBarWidth = 0;
};

// The legend panel over the line panel: its entries stand in three columns in
// the item graph and in two in the comparison layout.
struct LegendPlaces {
    QRect panel; // in the window
    std::array<QRect, kLineButtons> colours;
    std::array<QRect, kLineButtons> labels;
    int fontHeight = 0;

    bool operator==(const LegendPlaces&) const = default;
};

// Panels in the window's client coordinates; buttons and labels in their
// panel's.
struct GraphWindowPlaces {
    QRect toolBar;
    std::array<ButtonPlace, kToolBarButtons> toolButtons;
    QRect dropPanel;
    std::array<ButtonPlace, kDropMenuButtons> dropButtons;

    QRect linePanel;
    std::array<ButtonPlace, kLineButtons> lineButtons;
    std::array<QRect, kLineButtons> colourSamples;
    QRect timeLabel;
    int timeFontHeight = 0;
    ButtonPlace notes;
    std::array<QRect, 2> layerButtons;
    std::array<ButtonPlace, kCurveToggles> curveToggles; // comparison layout only
    LegendPlaces legend;

    QRect graphPanel;
};

GraphWindowPlaces layoutGraphWindow(const GraphWindowSize& size);

// The status line: as high as the line buttons' caption font, from the right
// edge of the first depth-axis column to the scroll bar, just above the line
// panel.
QRect statusLineRect(const GraphWindowSize& size, const GraphWindowPlaces& places, int depthAxisRight);

} // namespace talvero
