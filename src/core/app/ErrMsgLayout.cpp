/*
 * Maps each line of the error-text window to its catalogue id, and scales the design font heights
 * by the language factor.
 */
#include "core/app/ErrMsgLayout.h"

#include "core/platform/Catalogue.h"

namespace talvero {

namespace {
const LanguageFactors kFontFactors{1.0, 0.95, 0.7, 0.95};
constexpr int kHeadingHeight = 30;
constexpr int kLineHeight = 28;
} // namespace

int errMsgLineTextId(int line)
{
    return line < kErrMsgPilerLines ? 5000 + line : 5036 + line;
}

ErrMsgFonts errMsgFontHeights(int languageBase)
{
    const double factor = kFontFactors.forBase(languageBase);
    return {scaledPixels(factor, kHeadingHeight), scaledPixels(factor, kLineHeight)};
}

} // namespace talvero
