/*
 * Computes every preview control's rectangle from their sizes and the client size, without
 * touching widgets. The top bar runs left to right: print, close, zoom box, the optional pile box,
 * then the page box. The margin row follows on the same row if it fits, otherwise the bar grows to
 * two rows and the margin row starts at the left on the second. The bottom bar is pinned to the
 * client's bottom, and the page area fills what lies between the bars.
 */
#include "core/print/PreviewLayout.h"

#include "core/platform/Catalogue.h"

namespace talvero {

namespace {

constexpr int kRowY = 4;
constexpr int kSpeedY = 3;
constexpr int kTopBarHeight = 39;
constexpr int kTwoRowTopBarHeight = 76;
constexpr int kSecondRowY = 40;
constexpr int kBottomBarHeight = 36;

QRect at(int x, int y, QSize size)
{
    return {QPoint(x, y), size};
}

// Label, edit 5 px after it, speed buttons at the edit's right edge.
SpinPlaces spinAt(int x, QSize label, QSize edit, QSize button)
{
    SpinPlaces p;
    p.label = at(x, kRowY, label);
    p.edit = at(p.label.x() + p.label.width() + 5, kRowY, edit);
    const int bx = p.edit.x() + p.edit.width();
    // The up button sits one pixel above the row and the down button directly under it, both
    // touching the edit's right edge.
    p.up = at(bx, kSpeedY, button);
    p.down = at(bx, kSpeedY + button.height(), button);
    return p;
}

int rightOf(const QRect& r)
{
    return r.x() + r.width();
}

} // namespace

PreviewPlaces layoutPreview(const PreviewLayoutInput& in)
{
    PreviewPlaces p;
    const int width = in.client.width();
    p.topBar = QRect(0, 0, width, kTopBarHeight);
    p.print = at(5, kRowY, in.print);
    p.close = at(rightOf(p.print) + 5, kRowY, in.close);
    p.mag = spinAt(rightOf(p.close) + 25, in.magLabel, in.magEdit, in.speedButton);
    if (in.pileGroup)
        p.pile = spinAt(rightOf(p.mag.up) + 10, in.pileLabel, in.pileEdit, in.speedButton);
    const QRect& beforePage = in.pileGroup ? p.pile.up : p.mag.up;
    p.page = spinAt(rightOf(beforePage) + 10, in.pageLabel, in.pageEdit, in.speedButton);

    int rowWidth = 0;
    for (const QSize& s : in.marginRow)
        rowWidth += s.width();
    const int pageRight = rightOf(p.page.up);
    int x = pageRight + 25;
    int y = kRowY;
    // The row's gaps add up to 55 and its lead-in to 25, so this test leaves 5 pixels spare at the
    // right. A narrower client wraps the row.
    if (width < pageRight + rowWidth + 85) {
        p.topBar.setHeight(kTwoRowTopBarHeight);
        x = 5;
        y = kSecondRowY;
    }
    for (int i = 0; i < kMarginRowCount; ++i) {
        if (i > 0) {
            // An edit 5 px after its label, a label 10 px after an edit.
            const bool edit = i == kMarginTopEdit || i == kMarginBottomEdit || i == kMarginLeftEdit
                              || i == kMarginRightEdit;
            // The top label sits 5 after the title and each edit 5 after its label. The other
            // labels sit 10 after the preceding edit.
            x += (edit || i == kMarginTopLabel) ? 5 : 10;
        }
        p.marginRow[static_cast<std::size_t>(i)] = at(x, y, in.marginRow[static_cast<std::size_t>(i)]);
        x += in.marginRow[static_cast<std::size_t>(i)].width();
    }

    p.bottomBar = QRect(0, in.client.height() - kBottomBarHeight, width, kBottomBarHeight);
    p.scaling = at(5, 7, in.scaling);
    p.centreLabel = at(rightOf(p.scaling), 2, in.centreLabel);
    p.horizontal = at(rightOf(p.centreLabel) + 10, 7, in.horizontal);
    p.vertical = at(rightOf(p.horizontal), 7, in.vertical);
    p.latLon = at(rightOf(p.vertical) + 40, 7, in.latLon);
    // Right-aligned 5 pixels from the client's edge.
    p.reposition = at(width - 5 - in.reposition.width(), 2, in.reposition);

    const int top = p.topBar.height();
    // The height never goes below zero, even when the bars overlap in a very short window.
    p.pageArea = QRect(0, top, width, std::max(p.bottomBar.y() - top, 0));
    return p;
}

int previewEditFontHeight(int languageBase)
{
    return languageBase == kLangChinese ? 20 : 25;
}

} // namespace talvero
