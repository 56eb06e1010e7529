/*
 * Lays out the manuals window from the client size: heights follow h, button sizes follow w, and
 * every font takes the language factor.
 */
#include "core/app/DownloadLayout.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Numbers.h"

namespace talvero {

namespace {
const LanguageFactors kFontFactors{1.0, 1.0, 0.7, 1.0};
}

DownloadGeometry downloadLayout(QSize client, int languageBase)
{
    const double w = client.width();
    const double h = client.height();
    const double gap = 0.01 * h;
    const double factor = kFontFactors.forBase(languageBase);
    DownloadGeometry g;

    const int titleHeight = truncToInt(0.08 * h);
    g.title = QRect(0, 0, client.width(), titleHeight);
    g.titleFont = scaledPixels(factor, truncToInt(0.07 * h));

    g.buttonFont = scaledPixels(factor, truncToInt(0.03 * w));
    const int buttonHeight = truncToInt(0.04 * w);
    // The button keeps a 182 by 52 shape and is then widened by half; integer division comes
    // first, so a height of 40 gives 40*182/52 = 140, then 210.
    const int buttonWidth = truncToInt((buttonHeight * 182 / 52) * 1.5);

    // The list takes the height left after the title, the buttons and three gaps: above the list,
    // between list and buttons, and below the buttons.
    const int listHeight = truncToInt(h - titleHeight - buttonHeight - 3 * gap);
    g.list = QRect(truncToInt(gap), truncToInt(gap + titleHeight), truncToInt(w - 2 * gap), listHeight);
    g.labelStep = listHeight / 16;
    g.labelFont = scaledPixels(factor, g.labelStep);

    const int buttonTop = truncToInt(h - gap - buttonHeight);
    const int downloadLeft = truncToInt(w - 0.01 * w - buttonWidth);
    g.downloadButton = QRect(downloadLeft, buttonTop, buttonWidth, buttonHeight);
    g.openButton = QRect(truncToInt(downloadLeft - gap - buttonWidth), buttonTop, buttonWidth, buttonHeight);
    return g;
}

} // namespace talvero
