// Size and place of the status popup.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace talvero {

// The popup's designed text height, before a language scales it.
inline constexpr int kMsgStaFontHeight = 60;

// Height of the popup's text font for a language (60 scaled per language,
// truncated toward zero).
int msgStaFontHeight(int languageBase);

// Where the popup goes: at the top right corner of the main window when an
// acquisition starts, centred on its owner when a pile ends. Frames are the
// windows' outer rectangles on the screen.
QPoint msgStaTopRight(const QRect& mainFrame, int popupWidth);
QPoint msgStaCentred(const QRect& ownerFrame, QSize popupSize);

} // namespace talvero
