// A scroll bar that repaints for a change of its range or value only when
// the change shows: the slider moves or resizes by a pixel, or an end is
// reached or left. A pile driven deeper extends its scroll range with every
// live frame, and the bar of a long pile looks the same for many of them.
#pragma once

#include <QRect>
#include <QScrollBar>

class SteadyScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a paint of the bar shows of its range and value.
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    // The look of the last paint; none before the first one.
    bool mPainted = false;
    Look mShown;
};
