// The frame of the settings window for a client size and a language: header,
// tabs, the Registration and Cancel buttons, and the units every page is
// built from. Every size is a fraction of the client width or height, cut
// toward zero.
#pragma once

#include <QRect>

namespace talvero {

// Text size factor of the settings window: 0.95 English, 0.7 Chinese, 0.9
// Portuguese, 1.0 Japanese and any other base.
double setupFontFactor(int languageBase);

// A pixel value times a fraction, cut toward zero.
int setupTrunc(long double value);

struct SetupFrame {
    int headerHeight = 0;
    int headerFont = 0;
    int tabHeight = 0;
    int tabFont = 0;
    int buttonCaptionFont = 0;
    QRect cancel;
    QRect regist;
    int textHeight = 0; // t: labels, combos, edits, lists
    int boxSide = 0;    // b: check boxes, speed buttons, list rows
    int groupTitle = 0; // font height of the group box titles
};

SetupFrame setupFrameLayout(int width, int height, int languageBase);

// Where a caption label of a size sits on a button of a size: its centre at
// 0.6 of the width and 0.55 of the height.
QRect setupButtonCaption(int buttonWidth, int buttonHeight, int labelWidth, int labelHeight);

// How a tab is painted inside the rectangle its bar gives it: its colour ends
// a gap before the next tab, so that tabs of one colour stand apart, and its
// caption keeps a margin inside the colour at both ends.
struct SetupTabPaint {
    QRect fill;
    QRect caption;
};
SetupTabPaint setupTabPaint(const QRect& tab);
// The gap between two tabs' colours, for a tab height.
int setupTabGap(int tabHeight);

} // namespace talvero
