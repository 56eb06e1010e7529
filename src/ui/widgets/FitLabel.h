// A label that draws its text fitted into itself: smaller down to a legible
// floor, then on two lines, and cut only where that fails. The text and the
// font stay as they were set; only the drawing is fitted.
#pragma once

#include "core/platform/CaptionFit.h"

#include <QLabel>

class FitLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Fitting is off (the label draws as a QLabel) until a floor is set.
    void setFitFloor(int pixels);
    int fitFloor() const { return mFloor; }
    // What the label draws: its text fitted into fitArea().
    talvero::CaptionFit shownText() const;
    // Where it draws: its contents, as far as they lie inside its parent.
    QRect fitArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mFloor = 0;
};
