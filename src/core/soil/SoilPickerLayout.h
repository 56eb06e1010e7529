// Where the two soil pickers put their controls for a client size: a console
// strip at the top with the sample, the chosen name, the buttons (and the
// soil-type picker's sort choice), the lists below it. Lengths that follow
// the console height h are truncated to whole pixels.
#pragma once

#include <QRect>
#include <array>

namespace talvero {

inline constexpr int kPickerConsoleHeight = 77;
inline constexpr int kPickerMixColumn = 170; // the soil-type picker's left column
inline constexpr int kColourSwatchWidth = 40;
// The font height of the chosen name in the console: 0.3 of its height.
inline constexpr int kPickerInfoTextHeight = static_cast<int>(0.3 * kPickerConsoleHeight);

// The console's controls, shared by both pickers.
struct PickerConsolePlaces {
    QRect console;
    QRect sample; // the sample image, or the colour panel
    QRect info;   // mlbInfo
    QRect decision;
    QRect cancel;
};

struct SoilPickerMeasures {
    int firstSortText = 0;  // width of "Sort by alphabetical order" in the combo's font
    int secondSortText = 0; // width of "Sort by soil classification"
    int baseFrame = 0;      // mpnBase's frame, both sides together
    int titleHeight = 0;    // each title panel
};

struct SoilPickerPlaces {
    PickerConsolePlaces console;
    QRect sort;
    QRect base;      // mpnBase, in the window
    QRect baseTitle; // in mpnBase
    std::array<QRect, 5> baseLists{};
    QRect mix;          // mpnMix, in the window
    QRect mixTitle;     // in mpnMix
    QRect mixList;      // mlvMix
    QRect qualityTitle; // mpnQualityTitle
    QRect qualityList;  // mlvQuality
};

SoilPickerPlaces layoutSoilPicker(int width, int height, const SoilPickerMeasures& measures);

struct ColourPickerPlaces {
    PickerConsolePlaces console;
    QRect base;         // mpnBase, in the window
    QRect swatches;     // mlvClList, in mpnBase
    QRect legend;       // mlvLegend, in mpnBase
    int rowHeight = 0;  // of each class, swatch and name alike
    int textHeight = 0; // the names' font height (cell)
};

// rows: the classes listed; listFrame: what a list's frame takes of its
// height, top and bottom together. The classes share the lists' height, so
// that a few of them fill the page in a size that reads across it: from the
// size of the chosen name over them up to twice that.
ColourPickerPlaces layoutColourPicker(int width, int height, int rows, int listFrame);

} // namespace talvero
