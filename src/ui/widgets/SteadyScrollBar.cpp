/*
 * The bar remembers what its last paint showed: the slider rectangle and whether the value sat at
 * either end. It skips a range or value change that would look the same, so no repaint follows.
 */
#include "ui/widgets/SteadyScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

SteadyScrollBar::Look SteadyScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

void SteadyScrollBar::sliderChange(SliderChange change)
{
    // Steps and orientation change what a paint shows in other ways.
    const bool rangeOrValue = change == SliderRangeChange || change == SliderValueChange;
    // Before the first paint, mPainted is false, so every change passes through; after it, only a
    // change that moves or resizes the slider, or reaches or leaves an end, does.
    if (rangeOrValue && mPainted && look() == mShown)
        return;
    QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent* event)
{
    mShown = look();
    mPainted = true;
    QScrollBar::paintEvent(event);
}
