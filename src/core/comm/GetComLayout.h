// The COM port chooser's geometry, proportional to its owner's height.
#pragma once

#include <QRect>

namespace talvero {

struct GetComLayout {
    int designHeight = 0; // H, before the final fit to the buttons
    QRect dialog;         // final: centred on the owner by H, then fitted
    QRect list;
    int listFontHeight = 0;
    QRect ok;
    QRect cancel;
    int captionFontHeight = 0; // of both buttons
};

// owner: the owner window's geometry. Every length is rounded to the nearest
// integer; the centring halves are truncated.
GetComLayout getComLayout(const QRect& owner);

} // namespace talvero
