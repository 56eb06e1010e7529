#include "core/app/MsgStaLayout.h"

#include "core/platform/Catalogue.h"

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

QPoint msgStaTopRight(const QRect& mainFrame, int popupWidth)
{
    return {mainFrame.left() + mainFrame.width() - popupWidth - kTopRightGapRight,
            mainFrame.top() + kTopRightGapTop};
}

QPoint msgStaCentred(const QRect& ownerFrame, QSize popupSize)
{
    return {ownerFrame.left() + (ownerFrame.width() - popupSize.width()) / 2,
            ownerFrame.top() + (ownerFrame.height() - popupSize.height()) / 2};
}

} // namespace talvero
