/*
 * Places every part of the PPT window from its client size, mostly as fractions of the client
 * height: the title bar on top, three header buttons laid out from the right edge, a drop-down bar
 * of stacked buttons, the legend at the bottom and the image between them. Font heights are scaled
 * by per-language factors. The text metrics measured from the canvas font then place the scroll
 * bar beside the image, so the window layout must be computed before that.
 */
#include "core/ppt/PptWindowLayout.h"

#include "core/platform/Catalogue.h"

#include <QFontMetrics>
#include <cmath>

namespace talvero {

namespace {

int px(long double v)
{
    // Converts a fractional length to whole pixels at factor 1.
    return scaledPixels(1.0, v);
}

ButtonPlace headerButton(int left, int top, int w, int h, bool menu, int fontHeight)
{
    ButtonPlace p;
    p.button = QRect(left, top, w, h);
    // The caption rectangle is relative to the button and 1.1 times its height; a menu button's
    // caption starts at a fifth of the width, leaving its left part free.
    const int labelHeight = px(1.1L * h);
    p.caption = menu ? QRect(px(0.2L * w), 0, px(0.8L * w), labelHeight) : QRect(0, 0, w, labelHeight);
    p.fontHeight = fontHeight;
    return p;
}

} // namespace

double pptFontFactor(int languageBase)
{
    return LanguageFactors{1.0, 1.0, 0.7, 0.85}.forBase(languageBase);
}

double pptLabelOffsetFactor(int languageBase)
{
    return LanguageFactors{0.0, -0.1, -0.05, -0.1}.forBase(languageBase);
}

PptWindowPlaces layoutPptWindow(int clientWidth, int clientHeight, int languageBase, int scrollBarWidth)
{
    const long double CH = clientHeight;
    const int CW = clientWidth;
    const double f = pptFontFactor(languageBase);
    PptWindowPlaces p;

    // With a client height of 1000 the title bar is 80 pixels high and each header button 182
    // wide.
    const int titleHeight = px(0.08L * CH);
    p.titleBar = QRect(0, 0, CW, titleHeight);
    // Chinese titles use 0.7 of the normal title font height.
    const double k = languageBase == kLangChinese ? 0.7 : 1.0;
    p.titleFontHeight = scaledPixels(k, 0.07L * CH);
    // A twentieth of the title bar's height, used as the spacing unit of the drop-down bar.
    const long double g = 0.05L * titleHeight;

    const int h = px(0.057L * CH);
    const int w = px(0.182L * CH);
    const int top = px(0.0115L * CH);
    const int gap = px(0.0115L * CH);
    const int captionFont = scaledPixels(f, h / 2.0L);
    // Buttons run right to left, each one gap further left: menu at the edge, then the display
    // switch, then the value graph.
    const int menuLeft = CW - gap - w;
    const int switchLeft = menuLeft - gap - w;
    const int valueLeft = switchLeft - gap - w;
    p.menu = headerButton(menuLeft, top, w, h, true, captionFont);
    p.switchDisplay = headerButton(switchLeft, top, w, h, false, captionFont);
    p.valueGraph = headerButton(valueLeft, top, w, h, false, captionFont);

    // The bar starts three spacing units left of the menu button and is tall enough for four
    // buttons with their gaps plus margins.
    p.dropBar = QRect(px((menuLeft - 2 * g) - g), px(top - g / 2), px(w + 6 * g), px(4 * (h + g) + 6 * g));
    for (int i = 0; i < kPptDropButtons; ++i) {
        ButtonPlace& b = p.dropButtons[static_cast<std::size_t>(i)];
        // Drop buttons are placed relative to the bar, stacked one button height plus a unit
        // apart; only the first gets the menu caption layout.
        b = headerButton(px(3 * g), px(g + i * (h + g)), w, h, i == 0, captionFont);
    }

    const int legendHeight = px(0.08L * CH);
    p.legend = QRect(0, clientHeight - legendHeight, CW, legendHeight);
    p.legendCells = layoutPptLegend(CW, legendHeight, languageBase);
    // One pixel beyond the scroll bar's width is left free on the right.
    p.image = QRect(0, titleHeight, CW - scrollBarWidth - 1, clientHeight - titleHeight - legendHeight);
    return p;
}

PptLegendPlaces layoutPptLegend(int legendWidth, int legendHeight, int languageBase)
{
    PptLegendPlaces p;
    const long double s = legendHeight / 2.0L;
    const int third = legendWidth / 3;
    const int half = legendHeight / 2;
    // Entries fill three columns, three per row; the colour square is inset 3 pixels and the label
    // starts half the legend height into its column.
    const int square = px(s - 5);
    const int labelHeight = px(legendHeight - s);
    p.labelFontHeight = scaledPixels(pptFontFactor(languageBase), labelHeight);
    p.editFontHeight = scaledPixels(0.8, p.labelFontHeight);
    // Negative language factors lift the labels above the row's top.
    const int shift = scaledPixels(pptLabelOffsetFactor(languageBase), p.labelFontHeight);
    for (int i = 0; i < kPptLegendEntries; ++i) {
        const int column = i % 3;
        const int row = i / 3;
        p.colours[static_cast<std::size_t>(i)] = QRect(third * column + 3, half * row + 3, square, square);
        p.labels[static_cast<std::size_t>(i)] =
            QRect(px(third * column + s), half * row + shift, px(third - s), labelHeight);
    }
    return p;
}

PptTextMetrics measurePptText(const QFont& canvasFont, int captionFontHeight)
{
    PptTextMetrics m;
    QFont large = canvasFont;
    // The large font, 1.5 times the caption height, sets the title row; the normal one sets the
    // number and unit rows.
    setFontHeight(large, scaledPixels(1.5, captionFontHeight));
    m.t1 = QFontMetrics(large).height();
    QFont normal = canvasFont;
    setFontHeight(normal, captionFontHeight);
    const QFontMetrics fm(normal);
    m.t2 = fm.height();
    // Wide enough for three digits plus half a digit of margin.
    m.depthStrip =
        fm.horizontalAdvance(QStringLiteral("999")) + fm.horizontalAdvance(QStringLiteral("9")) / 2;
    return m;
}

QRect pptScrollBarRect(const PptWindowPlaces& places, const PptTextMetrics& text, int clientHeight,
                       int scrollBarWidth)
{
    // The bar starts below the title row and two text rows and stops one text row above the
    // legend; a window too short gives height 0.
    const int top = places.image.top() + text.t1 + 2 * text.t2 + 1;
    const int height = clientHeight - top - text.t2 - places.legend.height() + 1;
    return QRect(places.image.width() + 1, top, scrollBarWidth, std::max(height, 0));
}

int fitFontHeight(QFont font, int height, const QString& text, int width)
{
    // Shrinks one pixel at a time, so the cost grows with the starting height; the result is never
    // below 1.
    while (height > 1) {
        setFontHeight(font, height);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
        --height;
    }
    return std::max(height, 1);
}

} // namespace talvero
