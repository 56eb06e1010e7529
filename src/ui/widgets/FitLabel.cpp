/*
 * Draws a label's text fitted to the area it can really show, once a positive floor is set; with
 * no floor it paints exactly as QLabel. shownText caches the fitCaption result together with the
 * font, text, room and floor it came from. paintEvent draws that result inside fitArea with the
 * label's alignment, palette and enabled state.
 */
#include "ui/widgets/FitLabel.h"

#include <QPainter>
#include <QStyle>

using namespace talvero;

void FitLabel::setFitFloor(int pixels)
{
    mFloor = pixels;
    // Repaints so that a new floor shows at once.
    update();
}

namespace {
// Kept free at the parent's edges, where a button's picture draws its border.
constexpr int kParentInset = 2;
} // namespace

QRect FitLabel::fitArea() const
{
    QRect area = contentsRect();
    // A label that reaches past its parent is seen only inside it.
    if (const QWidget* parent = parentWidget())
        area &= parent->rect()
                    .adjusted(kParentInset, kParentInset, -kParentInset, -kParentInset)
                    .translated(-pos());
    return area;
}

CaptionFit FitLabel::shownText() const
{
    if (mFloor <= 0)
        return {font(), {text()}, false};
    const QSize room = fitArea().size();
    // Any change of floor, room, text or font, its key included, makes a new fit; otherwise the
    // cached one is reused.
    if (!mFitted || mFitted->floor != mFloor || mFitted->room != room || mFitted->text != text()
        || mFitted->font != font() || mFitted->font.key() != font().key())
        mFitted = Fitted{font(), text(), room, mFloor, fitCaption(font(), text(), room, mFloor)};
    return mFitted->fit;
}

void FitLabel::paintEvent(QPaintEvent* event)
{
    if (mFloor <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    const CaptionFit fit = shownText();
    QPainter painter(this);
    painter.setFont(fit.font);
    style()->drawItemText(&painter, fitArea(), static_cast<int>(alignment()), palette(), isEnabled(),
                          fit.shownText(), foregroundRole());
}
