#include "core/graph/MakeGramLayout.h"

#include "core/platform/CaptionFit.h"
#include "core/platform/Catalogue.h"

#include <algorithm>

namespace talvero {

namespace {

// Every position and size is the real value truncated toward zero, formed in
// extended precision as the window sizes are.
int trunc(long double value)
{
    return static_cast<int>(value);
}

// The input groups are laid out from a base length of 150 at the design
// height.
constexpr long double kGroupBase = 150;
constexpr int kListPad = 5;

// The lengths of the groups for a base length: at 150 a margin of 7, buttons
// 127 x 39 and a water-level box 52 wide.
struct GroupUnits {
    int margin = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    int waterEditWidth = 0;
};

GroupUnits groupUnits(long double base)
{
    return {trunc(0.05L * base), trunc(0.85L * base), trunc(0.85L * base * 57 / 182), trunc(0.35L * base)};
}

int right(const QRect& r)
{
    return r.left() + r.width();
}

int bottom(const QRect& r)
{
    return r.top() + r.height();
}

// The four buttons of a group one below the other from `top`, each a margin
// below the one above; a hidden button keeps its row.
void placeGroupButtons(GramGroupPlaces& g, int top, int fontHeight, const GroupUnits& u)
{
    for (ButtonPlace& b : g.buttons) {
        b.button = QRect(u.margin, top, u.buttonWidth, u.buttonHeight);
        b.caption =
            QRect(trunc(0.2L * u.buttonWidth), 0, trunc(0.8L * u.buttonWidth), trunc(1.1L * u.buttonHeight));
        b.fontHeight = fontHeight;
        top = bottom(b.button) + u.margin;
    }
}

// The group's client size: the last button's bottom plus the margin high, the
// margin right of its widest control.
QSize groupSize(const GramGroupPlaces& g, int margin)
{
    int widest = 0;
    for (const QRect& r : g.headings)
        widest = std::max(widest, right(r));
    for (const QRect& r : g.edits)
        widest = std::max(widest, right(r));
    widest = std::max(widest, right(g.between));
    for (const ButtonPlace& b : g.buttons)
        widest = std::max(widest, right(b.button));
    return {margin + widest, bottom(g.buttons.back().button) + margin};
}

} // namespace

double makeGramFontFactor(int languageBase)
{
    return LanguageFactors{1.0, 0.95, 0.7, 0.95}.forBase(languageBase);
}

long double makeGramPanelScale(int height)
{
    return std::max(1.0L, static_cast<long double>(height) / kGramDesignHeight);
}

MakeGramFonts makeGramFonts(int height, int languageBase)
{
    const long double H = height;
    const long double f = makeGramFontFactor(languageBase);
    const long double scale = makeGramPanelScale(height);
    MakeGramFonts fonts;
    fonts.headerHeight = trunc(0.08L * H);
    fonts.header = trunc(0.07L * H * (languageBase == kLangChinese ? 0.7L : 1.0L));
    fonts.dropMeasure = trunc(0.5L * trunc(0.057L * H));
    fonts.group = trunc(f * 18);
    // The panel's texts grow with the groups and never fall under the caption
    // floor grown alike: the Chinese factor of 0.7 suits a font whose letters
    // fill their cell, and the one that stands in here leaves them a third
    // smaller.
    fonts.panel = trunc(f * 18 * scale);
    fonts.panelFloor = trunc(kCaptionFloorPixels * scale);
    fonts.zoom = trunc(f * 0.45L * fonts.headerHeight);
    return fonts;
}

MakeGramPlaces layoutMakeGram(int width, int height, int languageBase, const MakeGramMeasures& m)
{
    MakeGramPlaces p;
    p.fonts = makeGramFonts(height, languageBase);
    const long double W = width;
    const long double H = height;
    const long double f = makeGramFontFactor(languageBase);
    const int headerHeight = p.fonts.headerHeight;
    p.header = QRect(0, 0, width, headerHeight);

    // The Menu button at the header's right end.
    const int menuHeight = trunc(0.057L * H);
    const int menuWidth = trunc(0.182L * H);
    p.menu.button = QRect(trunc(W - 0.0115L * H - menuWidth), trunc(0.0115L * H), menuWidth, menuHeight);
    p.menu.caption = QRect(trunc(0.2L * menuWidth), 0, trunc(0.8L * menuWidth), trunc(1.1L * menuHeight));
    p.menu.fontHeight = trunc(f * trunc(0.5L * menuHeight));

    // The drop menu hangs from the header's right edge, its first item over
    // the Menu button.
    const int g = trunc(0.0115L * H);
    const int h = menuHeight;
    const int w = std::max(trunc(1.2L * m.widestDropCaption), menuWidth);
    const int barWidth = w + 2 * g + 1;
    p.dropBar = QRect(width - barWidth, p.menu.button.top() - g, barWidth, 8 * g + 7 * h);
    for (int i = 0; i < kGramDropItems; ++i) {
        ButtonPlace& item = p.dropItems[static_cast<std::size_t>(i)];
        const int top = g + (g + h) * i;
        if (i == 0) {
            item.button = QRect(barWidth - g - menuWidth - 1, top, menuWidth, h);
            item.caption = p.menu.caption;
        } else {
            item.button = QRect(g, top, w, h);
            item.caption = QRect(trunc(0.05L * w), 0, trunc(0.95L * w), trunc(1.1L * h));
        }
        item.fontHeight = trunc(f * trunc(0.5L * h));
    }

    // The input groups.
    const int F = p.fonts.panel;
    const GroupUnits u = groupUnits(kGroupBase * makeGramPanelScale(height));
    const int margin = u.margin;
    const int editTop = m.soilStart.height() + 2 * margin;

    GramGroupPlaces& soil = p.soil;
    soil.headings[0] = QRect(QPoint(margin, margin), m.soilStart);
    soil.headings[1] =
        QRect(QPoint(right(soil.headings[0]) + m.tilde.width() + 2 * margin, margin), m.soilEnd);
    soil.edits[0] = QRect(margin, editTop, m.soilStart.width(), m.editHeight);
    soil.between = QRect(
        QPoint(right(soil.edits[0]) + margin, editTop + (m.editHeight - m.tilde.height()) / 2), m.tilde);
    soil.edits[1] = QRect(right(soil.between) + margin, editTop, m.soilStart.width(), m.editHeight);
    placeGroupButtons(soil, bottom(soil.edits[0]) + margin, F, u);

    GramGroupPlaces& nValue = p.nValue;
    const int nEditTop = m.nValDepth.height() + 2 * margin;
    nValue.headings[0] = QRect(QPoint(margin, margin), m.nValDepth);
    nValue.headings[1] = QRect(QPoint(right(nValue.headings[0]) + 2 * margin, margin), m.nVal);
    nValue.edits[0] = QRect(margin, nEditTop, m.nValDepth.width(), m.editHeight);
    nValue.edits[1] = QRect(right(nValue.edits[0]) + 2 * margin, nEditTop, m.nValDepth.width(), m.editHeight);
    placeGroupButtons(nValue, bottom(nValue.edits[0]) + margin, F, u);
    if (languageBase == kLangEnglish)
        nValue.buttons[3].fontHeight = trunc(0.9L * F);
    else if (languageBase == kLangPortuguese)
        nValue.buttons[3].fontHeight = trunc(0.75L * F);

    GramGroupPlaces& water = p.water;
    const int wEditTop = m.waterLevel.height() + 2 * margin;
    water.headings[0] = QRect(QPoint(margin, margin), m.waterLevel);
    water.edits[0] = QRect(margin, wEditTop, u.waterEditWidth, m.editHeight);
    water.between = QRect(right(water.edits[0]) + 2 * margin, wEditTop, u.waterEditWidth, m.editHeight);
    placeGroupButtons(water, bottom(water.edits[0]) + margin, F, u);
    if (languageBase == kLangPortuguese)
        water.buttons[3].fontHeight = trunc(0.8L * F);

    int left = 0;
    for (GramGroupPlaces* group : {&soil, &nValue, &water}) {
        group->panel = QRect(QPoint(left, 0), groupSize(*group, margin));
        left += group->panel.width();
    }

    // The input area with the two lists under the groups.
    const int editWidth = left;
    p.gramEdit = QRect(0, headerHeight, editWidth, height - headerHeight);
    p.listHeadings = QRect(0, soil.panel.height(), editWidth, m.nValDepthList.height());
    const int listTop = bottom(p.listHeadings);
    const int listHeight = p.gramEdit.height() - listTop;

    // Both columns as wide as the wider heading, so that the SPT-N heading
    // is not cut where it is longer than the depth heading.
    const int nColumn = std::max(m.nValDepthList.width(), m.nValList.width()) + kListPad;
    p.nValueColumns = {nColumn, nColumn, 0};
    const int nValueWidth = 2 * nColumn + 2 + m.scrollBarWidth;
    const int soilWidth = editWidth - nValueWidth;
    const int soilClient = soilWidth - m.scrollBarWidth;
    p.soilColumns[0] = m.soilStartList.width() + kListPad;
    p.soilColumns[1] = m.soilEndList.width() + kListPad;
    p.soilColumns[2] = soilClient - (p.soilColumns[0] + p.soilColumns[1] + 2);
    p.soilColumns[3] = 0;
    p.soilList = QRect(0, listTop, soilWidth, listHeight);
    p.nValueList = QRect(soilWidth, listTop, nValueWidth, listHeight);

    p.soilHeadings[0] = QRect(QPoint(kListPad, 0), m.soilStartList);
    p.soilHeadings[1] = QRect(QPoint(right(p.soilHeadings[0]) + kListPad, 0), m.soilEndList);
    p.soilHeadings[2] = QRect(QPoint(right(p.soilHeadings[1]) + kListPad, 0), m.soilList);
    p.nValueHeadings[0] = QRect(QPoint(soilWidth + kListPad, 0), m.nValDepthList);
    p.nValueHeadings[1] = QRect(QPoint(right(p.nValueHeadings[0]) + kListPad, 0), m.nValList);

    // The figure right of the input area, at least 600 wide; narrower room
    // scrolls it sideways.
    p.figureBox = QRect(editWidth, headerHeight, width - editWidth - m.scrollBarWidth, height - headerHeight);
    p.horizontalBar = p.figureBox.width() < kGramFigureMinWidth;
    p.figure = QSize(std::max(kGramFigureMinWidth, p.figureBox.width()),
                     p.figureBox.height() - (p.horizontalBar ? m.horizontalBarHeight : 0));
    p.figureScroll = QRect(width - m.scrollBarWidth, headerHeight, m.scrollBarWidth, p.figure.height());

    // The zoom controls in the header over the figure.
    const int zoomHeight = trunc(0.5L * headerHeight);
    const int zoomTop = trunc(0.25L * headerHeight);
    p.zoomLabel = QRect(p.figureBox.left(), zoomTop, m.zoomLabelWidth, zoomHeight);
    p.zoomEdit = QRect(trunc(0.015L * W + right(p.zoomLabel)), zoomTop, 2 * p.fonts.zoom, zoomHeight);
    p.zoomUpDown = QRect(right(p.zoomEdit), zoomTop, std::max(zoomHeight / 2, 1), zoomHeight);
    // The title ends the zoom controls' own gap before them.
    p.headerCaption = QRect(0, 0, std::max(0, p.zoomLabel.left() - trunc(0.015L * W)), headerHeight);
    return p;
}

} // namespace talvero
