// A label that draws its text fitted into itself: smaller down to a legible
// floor, then on two lines, and cut only where that fails. The text and the
// font stay as they were set; only the drawing is fitted.
#pragma once

#include "core/platform/CaptionFit.h"

#include <QLabel>
#include <optional>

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
    // The last fit and what it was made of: a label repainted with the same
    // text, font and room (as its neighbours change) is not fitted anew.
    struct Fitted {
        QFont font;
        QString text;
        QSize room;
        int floor = 0;
        talvero::CaptionFit fit;
    };
    mutable std::optional<Fitted> mFitted;
};
