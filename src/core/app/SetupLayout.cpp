/*
 * Computes the settings window's pixel geometry from the client size and a language base: each
 * size is a long double fraction of the width or height, cut toward zero by setupTrunc, and text
 * sizes are also scaled by the language's font factor.
 */
#include "core/app/SetupLayout.h"

#include "core/platform/Catalogue.h"

#include <algorithm>

namespace talvero {

double setupFontFactor(int languageBase)
{
    return LanguageFactors{1.0, 0.95, 0.7, 0.9}.forBase(languageBase);
}

int setupTrunc(long double value)
{
    return static_cast<int>(value);
}

SetupFrame setupFrameLayout(int width, int height, int languageBase)
{
    const long double W = width;
    const long double H = height;
    const long double f = setupFontFactor(languageBase);
    // The header's font follows the height and shrinks for Chinese only.
    const long double header = languageBase == kLangChinese ? 0.7L : 1.0L;

    SetupFrame frame;
    frame.headerHeight = setupTrunc(H * 0.08L);
    frame.headerFont = setupTrunc(H * 0.07L * header);
    frame.tabHeight = setupTrunc(W * 0.04L);
    frame.tabFont = setupTrunc(W * 0.032L * f);
    frame.buttonCaptionFont = setupTrunc(H * 0.03L * f);

    const int buttonHeight = setupTrunc(H * 0.06L);
    // The buttons keep a 182:57 shape in integer division: a 600-high client gives buttonHeight 36
    // and buttonWidth 36 × 182 / 57 = 114.
    const int buttonWidth = buttonHeight * 182 / 57;
    const int top = setupTrunc(H * 0.01L);
    // Cancel sits against the right edge with a margin of 1% of the height, Registration one more
    // margin and one button width to its left: with 1000 × 600, cancelLeft = 1000 − 6 − 114 = 880
    // and Registration starts at 760.
    const int cancelLeft = setupTrunc(W - H * 0.01L - buttonWidth);
    frame.cancel = QRect(cancelLeft, top, buttonWidth, buttonHeight);
    frame.regist = QRect(setupTrunc(cancelLeft - H * 0.01L - buttonWidth), top, buttonWidth, buttonHeight);

    frame.textHeight = setupTrunc(W * 0.025L * f);
    frame.boxSide = setupTrunc(W * 0.025L);
    frame.groupTitle = setupTrunc(W * 0.03L * f);
    return frame;
}

QRect setupButtonCaption(int buttonWidth, int buttonHeight, int labelWidth, int labelHeight)
{
    return QRect(setupTrunc(buttonWidth * 0.6L - labelWidth / 2.0L),
                 setupTrunc(buttonHeight * 0.55L - labelHeight / 2.0L), labelWidth, labelHeight);
}

int setupTabGap(int tabHeight)
{
    // At least 2 pixels, otherwise a tenth of the tab height: a 40-high tab gets 4, a 15-high one
    // 2.
    return std::max(2, tabHeight / 10);
}

SetupTabPaint setupTabPaint(const QRect& tab)
{
    const int margin = std::max(2, tab.height() / 8);
    SetupTabPaint paint;
    paint.fill = tab.adjusted(0, 0, -setupTabGap(tab.height()), 0);
    paint.caption = paint.fill.adjusted(margin, 0, -margin, 0);
    return paint;
}

} // namespace talvero
