// Where the report preview's controls go for its client size: the top bar's
// row of buttons, zoom, pile and page boxes, the margin row (beside them, or
// on a second row when the bar is too narrow), the bottom bar and the page
// area between the bars.
#pragma once

#include <QRect>
#include <QSize>
#include <array>

namespace talvero {

// The nine controls of the margin row, in order.
enum MarginRowControl : int {
    kMarginTitle,
    kMarginTopLabel,
    kMarginTopEdit,
    kMarginBottomLabel,
    kMarginBottomEdit,
    kMarginLeftLabel,
    kMarginLeftEdit,
    kMarginRightLabel,
    kMarginRightEdit,
    kMarginRowCount
};

// A number box with its two speed buttons at its right edge.
struct SpinPlaces {
    QRect label;
    QRect edit;
    QRect up;
    QRect down;
};

struct PreviewLayoutInput {
    QSize client;
    QSize print;
    QSize close;
    QSize speedButton;
    QSize magLabel, magEdit;
    QSize pileLabel, pileEdit;
    QSize pageLabel, pageEdit;
    std::array<QSize, kMarginRowCount> marginRow{};
    QSize scaling, centreLabel, horizontal, vertical, latLon, reposition;
    // Without the pile group the page group follows the zoom group.
    bool pileGroup = true;
};

struct PreviewPlaces {
    QRect topBar;
    QRect print;
    QRect close;
    SpinPlaces mag, pile, page;
    std::array<QRect, kMarginRowCount> marginRow{};
    QRect bottomBar;
    // In the bottom bar.
    QRect scaling, centreLabel, horizontal, vertical, latLon, reposition;
    QRect pageArea;
};

PreviewPlaces layoutPreview(const PreviewLayoutInput& in);

// Font height of the number boxes: 20 in Chinese, else 25.
int previewEditFontHeight(int languageBase);

} // namespace talvero
