/*
 * Computes the rectangles of the soil-type and colour-class pickers from a client size and a few
 * measured text and frame sizes, without touching any widget. Both layouts start from
 * consolePlaces, which places the top strip from fractions of its height. layoutSoilPicker splits
 * the area below into five base-soil lists on the right and a mix and quality column on the left.
 * layoutColourPicker splits it into swatches and legend with one shared row height.
 */
#include "core/soil/SoilPickerLayout.h"

#include <algorithm>

namespace talvero {

namespace {

int part(double factor, int h)
{
    // Truncates. With h = 77: 0.1 gives 7, 0.8 gives 61, 0.35 gives 26, 2.4 gives 184 and 2.5
    // gives 192.
    return static_cast<int>(factor * h);
}

// Sample, buttons and the name between them. The name's width leaves room
// for what stands right of it (the sort choice and the buttons).
PickerConsolePlaces consolePlaces(int width, int rightOfInfo)
{
    const int h = kPickerConsoleHeight;
    PickerConsolePlaces p;
    p.console = QRect(0, 0, width, h);
    const int side = part(0.8, h);
    p.sample = QRect(part(0.1, h), part(0.1, h), side, side);
    const int buttonWidth = part(2.4, h);
    const int buttonHeight = part(0.35, h);
    // The 184-px buttons start 192 px from the right edge, which leaves an 8-px margin.
    const int buttonLeft = width - part(2.5, h);
    p.decision = QRect(buttonLeft, part(0.1, h), buttonWidth, buttonHeight);
    p.cancel = QRect(buttonLeft, part(0.55, h), buttonWidth, buttonHeight);
    // 7 + 61 + 15 = 83.
    const int infoLeft = p.sample.x() + p.sample.width() + part(0.2, h);
    // For width 800 in the colour picker (rightOfInfo 184): 800 - 83 - 184 - 30 = 503. A narrow
    // window clamps the width at 0.
    const int infoWidth = std::max(0, width - infoLeft - rightOfInfo - part(0.4, h));
    p.info = QRect(infoLeft, 2, infoWidth, h - 4);
    return p;
}

} // namespace

SoilPickerPlaces layoutSoilPicker(int width, int height, const SoilPickerMeasures& m)
{
    const int h = kPickerConsoleHeight;
    SoilPickerPlaces p;
    int sortWidth = m.firstSortText + 30;
    // The second text widens the box only when it is at least 30 px longer. Widths 150 and 170
    // give 180; 150 and 190 give 220.
    if (m.secondSortText - m.firstSortText >= 30)
        sortWidth = m.secondSortText + 30;
    const int buttonWidth = part(2.4, h);
    const int buttonLeft = width - part(2.5, h);
    p.sort = QRect(buttonLeft - part(0.1, h) - sortWidth, part(0.1, h), sortWidth, part(0.35, h));
    p.console = consolePlaces(width, sortWidth + buttonWidth);

    const int below = std::max(0, height - h);
    // e.g. width 800 and frame 4: (800 - 170 - 4) / 5 = 125, so baseWidth is 629. Pixels lost to
    // truncation widen the mix column, which is 171 here.
    const int listWidth = std::max(0, (width - kPickerMixColumn - m.baseFrame) / 5);
    const int baseWidth = listWidth * 5 + m.baseFrame;
    p.base = QRect(width - baseWidth, h, baseWidth, below);
    p.baseTitle = QRect(0, 0, baseWidth - m.baseFrame, m.titleHeight);
    const int listHeight = std::max(0, below - m.baseFrame - m.titleHeight);
    for (int i = 0; i < 5; ++i)
        p.baseLists[static_cast<std::size_t>(i)] = QRect(i * listWidth, m.titleHeight, listWidth, listHeight);

    const int mixWidth = width - baseWidth;
    p.mix = QRect(0, h, mixWidth, below);
    const int lists = std::max(0, below - 2 * m.titleHeight);
    // The odd pixel goes to the quality list: 301 gives 150 for mix and 151 for quality.
    const int mixHeight = lists / 2;
    p.mixTitle = QRect(0, 0, mixWidth, m.titleHeight);
    p.mixList = QRect(0, m.titleHeight, mixWidth, mixHeight);
    p.qualityTitle = QRect(0, m.titleHeight + mixHeight, mixWidth, m.titleHeight);
    p.qualityList = QRect(0, 2 * m.titleHeight + mixHeight, mixWidth, lists - mixHeight);
    return p;
}

ColourPickerPlaces layoutColourPicker(int width, int height, int rows, int listFrame)
{
    const int h = kPickerConsoleHeight;
    ColourPickerPlaces p;
    p.console = consolePlaces(width, part(2.4, h));
    const int below = std::max(0, height - h);
    p.base = QRect(0, h, width, below);
    p.swatches = QRect(0, 0, kColourSwatchWidth, below);
    p.legend = QRect(kColourSwatchWidth, 0, std::max(0, width - kColourSwatchWidth), below);
    // With no rows, shared is 0 and the clamps below decide.
    const int shared = rows > 0 ? std::max(0, below - listFrame) / rows : 0;
    // The bounds are 23 and 46. Shared 100 gives 30; shared 40 gives 12, raised to 23.
    p.textHeight = std::clamp(part(0.3, shared), kPickerInfoTextHeight, 2 * kPickerInfoTextHeight);
    // A page too low for its classes scrolls rather than cut their names.
    p.rowHeight = std::max(shared, p.textHeight + p.textHeight / 4);
    return p;
}

} // namespace talvero
