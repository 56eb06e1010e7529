/*
 * Fits the status popup's text by stepping the font height down from the language's height until
 * the text fits the inner room of the widest popup. The popup is then sized to the drawn text plus
 * its margins, within its width limits. Two further helpers give the popup's top-left corner on
 * screen.
 */
#include "core/app/MsgStaLayout.h"

#include "core/platform/Catalogue.h"

#include <QFontMetrics>
#include <algorithm>

namespace talvero {

namespace {

constexpr int kTopRightGapTop = 8;
constexpr int kTopRightGapRight = 5;

const LanguageFactors kFontFactors{1.0, 0.95, 0.7, 0.95};

} // namespace

int msgStaFontHeight(int languageBase)
{
    return scaledPixels(kFontFactors.forBase(languageBase), kMsgStaFontHeight);
}

MsgStaFit fitMsgSta(const QFont& font, const QString& text, int languageBase)
{
    MsgStaFit fit{font, kMsgStaMinWidth};
    // The room is 754 by 75: the widest popup less both side margins.
    const QRect room(0, 0, kMsgStaMaxWidth - 2 * kMsgStaSideMargin, kMsgStaHeight);
    // What the text covers when drawn, glyphs that reach past their advance included.
    const auto drawnWidth = [&text, &room](const QFontMetrics& metrics) {
        return std::max(metrics.horizontalAdvance(text),
                        metrics.boundingRect(room, Qt::AlignCenter, text).width());
    };
    // The loop never goes below height 2. If no height fits, the font keeps height 2, the last one
    // tried.
    for (int height = msgStaFontHeight(languageBase); height > 1; --height) {
        setFontHeight(fit.font, height);
        const QFontMetrics metrics(fit.font);
        if (drawnWidth(metrics) <= room.width()
            && room.contains(metrics.boundingRect(room, Qt::AlignCenter, text)))
            break;
    }
    // For example, text drawn 500 wide gives 540. Text 300 wide gives the minimum of 486.
    fit.width = std::clamp(drawnWidth(QFontMetrics(fit.font)) + 2 * kMsgStaSideMargin, kMsgStaMinWidth,
                           kMsgStaMaxWidth);
    return fit;
}

QPoint msgStaTopRight(const QRect& area, int popupWidth)
{
    // The right edge sits 5 pixels in from the area's right edge, and the top sits 8 pixels below
    // the area's top.
    return {area.left() + area.width() - popupWidth - kTopRightGapRight, area.top() + kTopRightGapTop};
}

QPoint msgStaCentred(const QRect& ownerFrame, QSize popupSize)
{
    return {ownerFrame.left() + (ownerFrame.width() - popupSize.width()) / 2,
            ownerFrame.top() + (ownerFrame.height() - popupSize.height()) / 2};
}

} // namespace talvero
