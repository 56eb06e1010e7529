/*
 * Computes the COM chooser's rectangles from the owner's height alone. The design height H is 0.4
 * of the owner's height and the width is 0.8 of it, centred on the owner. The list and buttons are
 * placed in dialog coordinates in fractions of H.
 */
#include "core/comm/GetComLayout.h"

#include <cmath>

namespace talvero {

namespace {
int round(double v)
{
    return static_cast<int>(std::lround(v));
}
} // namespace

GetComLayout getComLayout(const QRect& owner)
{
    GetComLayout l;
    const double ho = owner.height();
    const int h = round(0.4 * ho);
    const int w = round(0.8 * ho);
    l.designHeight = h;
    const int top = owner.top() + (owner.height() - h) / 2;
    const int left = owner.left() + (owner.width() - w) / 2;

    l.listFontHeight = round(0.25 * h);
    l.list = QRect(round(0.1 * h), round(0.1 * h), round(w - 0.2 * h), l.listFontHeight);

    const int buttonHeight = round(0.25 * h);
    const int buttonWidth = round((w - 0.3 * h) * 0.5);
    const int buttonTop = round(0.45 * h);
    l.ok = QRect(round(0.1 * h), buttonTop, buttonWidth, buttonHeight);
    l.cancel = QRect(round(0.1 * h + l.ok.left() + l.ok.width()), buttonTop, buttonWidth, buttonHeight);
    l.captionFontHeight = round(0.8 * buttonHeight);

    // The margin under the buttons is the one above the list.
    l.dialog = QRect(left, top, w, round(0.1 * h + l.cancel.top() + l.cancel.height()));
    return l;
}

} // namespace talvero
