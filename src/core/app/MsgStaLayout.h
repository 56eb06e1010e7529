// Size and place of the status popup.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace talvero {

// The popup's designed text height, before a language scales it.
inline constexpr int kMsgStaFontHeight = 60;

// Height of the popup's text font for a language (60 scaled per language,
// truncated toward zero).
int msgStaFontHeight(int languageBase);

// The popup's client size: as wide as its text and margins, between these.
inline constexpr int kMsgStaMinWidth = 486;
inline constexpr int kMsgStaMaxWidth = 794;
inline constexpr int kMsgStaHeight = 75;
inline constexpr int kMsgStaSideMargin = 20;

// The text's font and the popup's width: the font at the language's height
// when the text then fits the widest popup, else the largest smaller height
// at which it does, so that the whole text shows.
struct MsgStaFit {
    QFont font;
    int width = kMsgStaMinWidth;
};
MsgStaFit fitMsgSta(const QFont& font, const QString& text, int languageBase);

// Where the popup goes: at the top right corner of an area when an
// acquisition starts (the graph window gives the part of itself below its
// tool bar, so that no button is covered), centred on its owner when a pile
// ends. Rectangles are on the screen.
QPoint msgStaTopRight(const QRect& area, int popupWidth);
QPoint msgStaCentred(const QRect& ownerFrame, QSize popupSize);

} // namespace talvero
