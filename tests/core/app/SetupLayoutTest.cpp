/*
 * Checks setupFrameLayout and setupButtonCaption against fixed pixel values. It covers the design
 * size of 938 × 637 in four languages and an unknown base, then a window twice as wide.
 */
#include "core/app/SetupLayout.h"
#include "core/platform/Catalogue.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// The window's design size in each language, and the same window twice as wide.
TEST(SetupLayout, FrameOfTheDesignSizeInEveryLanguage)
{
    // Only the font heights differ between languages; the header, tab, box and button geometry is
    // expected to be the same in every row.
    struct Row {
        int base;
        int headerFont, tabFont, text, title, caption;
    };
    // The base 40000 matches no language and expects the same fonts as kLangJapanese.
    const Row rows[] = {
        {kLangJapanese, 44, 30, 23, 28, 19},   {kLangEnglish, 44, 28, 22, 26, 18},
        {kLangChinese, 31, 21, 16, 19, 13},    {kLangPortuguese, 44, 27, 21, 25, 17},
        {40000, 44, 30, 23, 28, 19},
    };
    for (const Row& row : rows) {
        const SetupFrame frame = setupFrameLayout(938, 637, row.base);
        EXPECT_EQ(frame.headerHeight, 50) << row.base;
        EXPECT_EQ(frame.tabHeight, 37) << row.base;
        EXPECT_EQ(frame.boxSide, 23) << row.base;
        EXPECT_EQ(frame.cancel, QRect(810, 6, 121, 38)) << row.base;
        EXPECT_EQ(frame.regist, QRect(682, 6, 121, 38)) << row.base;
        EXPECT_EQ(frame.headerFont, row.headerFont) << row.base;
        EXPECT_EQ(frame.tabFont, row.tabFont) << row.base;
        EXPECT_EQ(frame.textHeight, row.text) << row.base;
        EXPECT_EQ(frame.groupTitle, row.title) << row.base;
        EXPECT_EQ(frame.buttonCaptionFont, row.caption) << row.base;
    }

    // Doubling the width roughly doubles the tab height and the box side (37 to 75, 23 to 46),
    // while the buttons keep their size.
    const SetupFrame wide = setupFrameLayout(2 * 938, 637, kLangEnglish);
    EXPECT_EQ(wide.tabHeight, 75);
    EXPECT_EQ(wide.boxSide, 46);
    EXPECT_EQ(wide.headerFont, 44); // follows the height
    EXPECT_EQ(wide.cancel.size(), QSize(121, 38));
}

TEST(SetupLayout, ButtonCaptionCentresAtSixTenthsAcross)
{
    // 0.6 × 121 = 72.6; less half of 60 this is 42.6, and less half of 61 it is 42.1, and both
    // widths give a left edge of 42.
    EXPECT_EQ(setupButtonCaption(121, 38, 60, 20), QRect(42, 10, 60, 20));
    EXPECT_EQ(setupButtonCaption(121, 38, 61, 21), QRect(42, 10, 61, 21));
}

} // namespace
