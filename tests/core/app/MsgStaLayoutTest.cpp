/*
 * Checks the status message's font height per language, which is 60 times a language factor
 * truncated, and its two placements relative to the main window's rectangle.
 */
#include "core/app/MsgStaLayout.h"

#include "core/platform/Catalogue.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(MsgStaLayout, FontHeightPerLanguageTruncatesTheScaledSixty)
{
    EXPECT_EQ(msgStaFontHeight(kLangJapanese), 60);
    EXPECT_EQ(msgStaFontHeight(kLangEnglish), 56);
    EXPECT_EQ(msgStaFontHeight(kLangChinese), 41);
    EXPECT_EQ(msgStaFontHeight(kLangPortuguese), 56);
    EXPECT_EQ(msgStaFontHeight(12345), 60);
}

TEST(MsgStaLayout, PlacementAtTheTopRightCornerOrCentred)
{
    const QRect main(100, 50, 1024, 768);
    // The right edge sits 5 pixels inside the window's right edge, and the top sits 8 below the
    // window's top.
    EXPECT_EQ(msgStaTopRight(main, 486), QPoint(100 + 1024 - 486 - 5, 58));
    // (1024 - 486) / 2 = 269, and (768 - 75) / 2 = 346.5, truncated to 346.
    EXPECT_EQ(msgStaCentred(main, QSize(486, 75)), QPoint(100 + 269, 50 + 346));
}
