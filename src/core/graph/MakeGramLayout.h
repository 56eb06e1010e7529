// Where the borehole-log editor's controls go for a client size and language:
// the header with its Menu button and drop menu, the three input groups and
// the two lists at the left, the figure with its scroll bar at the right and
// the zoom controls in the header over the figure. Labels size themselves to
// their texts, so the layout runs in two steps: the fonts first, then the
// places from the label sizes measured in those fonts.
#pragma once

#include "core/graph/GraphWindowLayout.h"

#include <QRect>
#include <QSize>
#include <array>

namespace talvero {

inline constexpr int kGramDropItems = 7;    // Menu, Open, Save and the four clear commands
inline constexpr int kGramGroupButtons = 4; // Add, Back, special, Delete, top to bottom
inline constexpr int kGramFigureMinWidth = 600;

// The text size factor of the editor: 1.0 Japanese, 0.95 English and
// Portuguese, 0.7 Chinese.
double makeGramFontFactor(int languageBase);

// The client height the input groups' base length of 150 is made for; a
// taller editor grows the groups, their texts and the lists in proportion.
inline constexpr int kGramDesignHeight = 705;

// Font heights in pixels (cell heights).
struct MakeGramFonts {
    int headerHeight = 0;
    int header = 0;      // the header's caption
    int dropMeasure = 0; // the drop menu's captions are measured at this height
    int group = 0;       // F at the design height: the figure's texts
    int panel = 0;       // F grown with the groups: input groups, list headings, grids
    int panelFloor = 0;  // the panel's letters are never smaller than this (pixels, em)
    int zoom = 0;        // zoom label and edit
};

// How much taller than the design height the editor is; never below 1.
long double makeGramPanelScale(int height);

MakeGramFonts makeGramFonts(int height, int languageBase);

// Label sizes and control sizes the window measures in the fonts above.
struct MakeGramMeasures {
    QSize soilStart, tilde, soilEnd; // mlbSoilST_Edit, mlbSoilTo, mlbSoilED_Edit
    QSize nValDepth, nVal;           // mlbNValDep_Edit, mlbNVal_Edit
    QSize waterLevel;                // mlbWatL
    int editHeight = 0;              // the input edits
    QSize soilStartList, soilEndList, soilList, nValDepthList, nValList; // list headings
    int widestDropCaption = 0;                                           // at MakeGramFonts::dropMeasure
    int zoomLabelWidth = 0;                                              // mlbMag at MakeGramFonts::zoom
    int scrollBarWidth = 0;      // msbFigure and the grids' vertical bars
    int horizontalBarHeight = 0; // the figure box's horizontal bar
};

// One input group in mpnGramEdit; its controls in the group's coordinates.
struct GramGroupPlaces {
    QRect panel;
    std::array<QRect, 2> headings{}; // the labels over the edits, left to right
    std::array<QRect, 2> edits{};    // the water group has one edit
    QRect between;                   // "～" of the soil group, mlbWatLNow of the water group
    std::array<ButtonPlace, kGramGroupButtons> buttons{};
};

struct MakeGramPlaces {
    MakeGramFonts fonts;
    QRect header;
    QRect headerCaption; // the part of the header its title may take: up to the zoom controls
    ButtonPlace menu;
    QRect dropBar;
    std::array<ButtonPlace, kGramDropItems> dropItems{};

    QRect gramEdit; // in the window
    GramGroupPlaces soil, nValue, water;
    QRect listHeadings;                    // in mpnGramEdit
    std::array<QRect, 3> soilHeadings{};   // in mpnListItem
    std::array<QRect, 2> nValueHeadings{}; // in mpnListItem
    QRect soilList, nValueList;            // in mpnGramEdit, outer sizes
    std::array<int, 4> soilColumns{};      // column widths
    std::array<int, 3> nValueColumns{};

    QRect figureBox; // mScrlBoxFigure in the window
    QSize figure;    // mpnFigure, also the drawing surface
    bool horizontalBar = false;
    QRect figureScroll; // msbFigure in the window

    QRect zoomLabel, zoomEdit, zoomUpDown; // in the header
};

MakeGramPlaces layoutMakeGram(int width, int height, int languageBase, const MakeGramMeasures& measures);

} // namespace talvero
