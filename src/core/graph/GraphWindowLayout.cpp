/*
 * Derives every rectangle and font height of the graph window from its client width and height.
 * layoutToolBar sizes the top bar from the width less half the height, and layoutLinePanel sizes
 * the bottom panel from the width less 0.12 of the height. layoutGraphWindow runs both of them
 * before it reads their heights to fill the space between. Each step truncates on its own, so
 * merging or reordering the truncations shifts pixels.
 */
#include "core/graph/GraphWindowLayout.h"

#include "core/graph/GraphTexts.h"

namespace talvero {

namespace {

constexpr int kLangPortuguese = 30000;
constexpr int kLineButtonColumns = 4;

// Every position and size is the real value truncated toward zero.
int trunc(double value)
{
    return static_cast<int>(value);
}

// The tool bar's buttons from the tool bar's height T; e is the margin.
void layoutToolBar(const GraphWindowSize& size, GraphWindowPlaces& p)
{
    const double W = size.width;
    const double H = size.height;
    const double u = (W - 0.5 * H) / 8;
    // Example with W 1200 and H 800: u = 100 and T = trunc(31.32 + 16) = 47.
    const int T = trunc(u * 57 / 182 + 0.02 * H);
    p.toolBar = QRect(0, 0, size.width, T);

    const double e = 0.05 * T;
    // With T 47, e = 2.35 and b = 130.72: nine button widths and ten margins fill the width.
    const double b = (W - 10 * e) / 9;
    for (int i = 0; i < kToolBarButtons; ++i) {
        double left = 0;
        // Buttons 2 to 6 are shifted half a button right of the first two, which leaves a gap
        // after the second; Menu sits about a further half button right.
        if (i <= 1)
            left = i * (b + e) + 1.3 * e;
        else if (i <= 6)
            left = i * (b + e) + e + 0.5 * b;
        else
            left = 7 * (b + e) + e + 3.05 * b / 3;
        ButtonPlace& place = p.toolButtons[static_cast<std::size_t>(i)];
        place.button = QRect(trunc(left), trunc(1.3 * e), trunc(b), trunc(T - 2 * e));
        const int width = place.button.width();
        const int height = place.button.height();
        place.caption = QRect(trunc(0.2 * width), 0, trunc(0.8 * width), trunc(1.1 * height));
        place.fontHeight = trunc(size.fontScale * 0.5 * height);
    }
    // "Elapsed Time" is a long caption in Portuguese.
    if (size.languageBase == kLangPortuguese) {
        int& h = p.toolButtons[kElapsedTimeToolButton].fontHeight;
        for (int k = 0; k < 3; ++k)
            h = trunc(h * 0.95);
    }

    // The drop menu hangs at the right edge, its buttons as large as Menu.
    const QRect& menu = p.toolButtons[kToolBarButtons - 1].button;
    const int t = menu.top();
    const int w = menu.width();
    const int h = menu.height();
    // The left edge is truncated twice. The panel is w + 6e wide, which leaves 3e on each side of
    // its buttons, and it is tall enough for eight rows of h + e.
    p.dropPanel = QRect(trunc(trunc(W - w - 2 * e) - e), trunc(t - 0.5 * e), trunc(w + 6 * e),
                        trunc(8 * (h + e) + 6 * e));
    for (int i = 0; i < kDropMenuButtons; ++i) {
        ButtonPlace& place = p.dropButtons[static_cast<std::size_t>(i)];
        place.button = QRect(trunc(3 * e), trunc(i * (h + e) + e), w, h);
        const int labelHeight = trunc(1.1 * h);
        // The label is 1.1 times the button's height, so its top is negative: h 42 gives a label
        // 46 high at -2.
        const int labelTop = (h - labelHeight) / 2;
        place.caption = i == 0 ? QRect(trunc(0.2 * w), labelTop, trunc(0.8 * w), labelHeight)
                               : QRect(0, labelTop, w, labelHeight);
        place.fontHeight = trunc(size.fontScale * 0.5 * h);
    }
}

// The line panel: a grid of three rows and five columns of cells c high and
// d wide with margins m; the legend stands over it.
void layoutLinePanel(const GraphWindowSize& size, GraphWindowPlaces& p)
{
    const double W = size.width;
    const double H = size.height;
    const double u2 = (W - 0.12 * H) / 5;
    // Example with W 1200 and H 800: u2 = 220.8 and G = trunc(114.21 + 9.6) = 123.
    const int G = trunc(u2 * 45 / 261 * 3 + 0.012 * H);
    p.linePanel = QRect(0, size.height - G, size.width, G);

    const double m = 0.02 * G;
    const double c = (G - 4 * m) / 3;
    // With G 123: m = 2.46, c ≈ 37.7 and d ≈ 237.0.
    const double d = (W - 6 * m) / 5;
    auto cell = [&](int row, int column) {
        return QRect(trunc(m + column * (d + m)), trunc(m + row * (c + m)), trunc(d), trunc(c));
    };
    const bool comparison = size.graphMode == kComparisonGraphMode;

    for (int i = 0; i < kLineButtons; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ButtonPlace& place = p.lineButtons[k];
        // Line buttons fill the first four columns row by row; in the comparison layout they start
        // one row lower, under the curve toggles.
        const int row = i / kLineButtonColumns + (comparison ? 1 : 0);
        place.button = cell(row, i % kLineButtonColumns);
        const int width = place.button.width();
        const int height = place.button.height();
        place.caption = QRect(trunc(0.05 * width), trunc(0.05 * height), trunc(0.75 * width), height);
        place.fontHeight = trunc(size.fontScale * 0.8 * height);

        // The sample is a square whose side is the smaller of a tenth of the width and half the
        // height: 237 x 37 gives 18.
        const int side = 0.1 * width > 0.5 * height ? trunc(0.5 * height) : trunc(0.1 * width);
        p.colourSamples[k] = QRect(trunc(place.button.left() + 0.85 * width),
                                   place.button.top() + height / 2 - side / 2, side, side);
    }

    p.timeLabel = QRect(0, 0, size.width - size.scrollBarWidth, G);
    // trunc(c) is the line buttons' own height, so this equals their font height.
    p.timeFontHeight = trunc(size.fontScale * 0.8 * trunc(c));

    p.notes.button = cell(1, 4);
    const int notesWidth = p.notes.button.width();
    const int notesHeight = p.notes.button.height();
    const int notesLabelHeight = trunc(1.1 * notesHeight);
    p.notes.caption = QRect(0, (notesHeight - notesLabelHeight) / 2, notesWidth, notesLabelHeight);
    p.notes.fontHeight = trunc(size.fontScale * 0.8 * notesHeight);

    // Two square layer buttons, c on a side, stand side by side in the fifth column's third row,
    // under the notes button.
    for (int j = 0; j < 2; ++j)
        p.layerButtons[static_cast<std::size_t>(j)] =
            QRect(trunc(4 * (d + m) + m + j * (c + m)), trunc(m + 2 * (c + m)), trunc(c), trunc(c));

    for (int j = 0; j < kCurveToggles; ++j) {
        ButtonPlace& place = p.curveToggles[static_cast<std::size_t>(j)];
        place.button = QRect(trunc(m + j * (d + m)), trunc(m / 2), trunc(d), trunc(c));
        // The caption and the font use the notes button's size, not the toggle's own.
        place.caption = QRect(0, trunc(-0.05 * notesHeight), notesWidth, trunc(1.1 * notesHeight));
        place.fontHeight = trunc(size.fontScale * 0.8 * notesHeight);
    }

    // The legend reaches one row higher than the line panel, up to the
    // notes button's left edge.
    LegendPlaces& legend = p.legend;
    // With c 37.7 and m 2.46 the legend is 163.2 high, so with H 800 its top is at 636.
    const double legendHeight = 4 * (c + m) + m;
    const int notesLeft = p.notes.button.left();
    legend.panel = QRect(0, trunc(H - legendHeight), notesLeft, trunc(legendHeight));
    const int L = legend.panel.height();
    const int n = comparison ? 2 : 3;
    for (int k = 0; k < kLineButtons; ++k) {
        // Entries run row by row across n columns: twelve entries give four rows of three, or six
        // rows of two.
        const int row = k / n;
        const int column = k % n;
        const auto i = static_cast<std::size_t>(k);
        const int side = trunc(c / 2);
        // Each column is (notesLeft - 2m) / n wide, and the colour square, c/2 on a side, is inset
        // c/4 in its cell.
        legend.colours[i] = QRect(trunc((notesLeft - 2 * m) * column / n + m + c / 4),
                                  trunc(row * (c + m) + m + c / 4), side, side);
        const QRect& colour = legend.colours[i];
        legend.labels[i] =
            QRect(trunc(colour.left() + colour.width() + m + c / 4 + 2), ((L - 2) / 4) * row + 2,
                  trunc(((legend.panel.width() - 4) - n * m - n * (c + m)) / n), (L - 4) / 4);
    }
    legend.fontHeight = trunc(size.fontScale * (comparison ? 0.8 : 0.75) * notesHeight);
}

} // namespace

GraphWindowPlaces layoutGraphWindow(const GraphWindowSize& size)
{
    GraphWindowPlaces p;
    layoutToolBar(size, p);
    layoutLinePanel(size, p);
    const int T = p.toolBar.height();
    const int G = p.linePanel.height();
    // The graph panel takes what the two bars leave, 800 - 47 - 123 = 630 high in the example, and
    // is narrowed by the scroll bar's width.
    p.graphPanel = QRect(0, T, size.width - size.scrollBarWidth, size.height - T - G);
    return p;
}

QRect statusLineRect(const GraphWindowSize& size, const GraphWindowPlaces& places, int depthAxisRight)
{
    const int height = places.lineButtons[0].fontHeight;
    return QRect(depthAxisRight, places.linePanel.top() - height,
                 size.width - depthAxisRight - size.scrollBarWidth, height);
}

} // namespace talvero
