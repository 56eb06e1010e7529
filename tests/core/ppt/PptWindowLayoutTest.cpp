/*
 * Checks the pixel places that layoutPptWindow and layoutPptLegend compute for a window size and
 * language, and the font helpers measurePptText and fitFontHeight.
 */
#include "core/ppt/PptWindowLayout.h"

#include "core/platform/Catalogue.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace talvero;

TEST(PptWindowLayout, DesignSizeInEnglishAndChinese)
{
    const PptWindowPlaces en = layoutPptWindow(760, 736, kLangEnglish, 16);
    // The title bar and the legend are both 58 high, and the image fills the 620 between them: 58
    // + 620 = 678, where the legend starts, and 678 + 58 = 736.
    EXPECT_EQ(en.titleBar, QRect(0, 0, 760, 58));
    EXPECT_EQ(en.titleFontHeight, 51);
    // Buttons run from right to left, 141 apart (133 wide plus an 8 gap), and the menu button ends
    // at 752, 8 short of the edge.
    EXPECT_EQ(en.menu.button, QRect(619, 8, 133, 41));
    EXPECT_EQ(en.menu.caption, QRect(26, 0, 106, 45));
    EXPECT_EQ(en.switchDisplay.button, QRect(478, 8, 133, 41));
    EXPECT_EQ(en.switchDisplay.caption, QRect(0, 0, 133, 45));
    EXPECT_EQ(en.valueGraph.button, QRect(337, 8, 133, 41));
    EXPECT_EQ(en.menu.fontHeight, 20);
    EXPECT_EQ(en.dropBar, QRect(610, 6, 150, 193));
    EXPECT_EQ(en.dropButtons[0].button, QRect(8, 2, 133, 41));
    // Drop buttons stand 44 apart (41 plus 3), so the fourth is at 2 + 3 × 44 = 134.
    EXPECT_EQ(en.dropButtons[3].button, QRect(8, 134, 133, 41));
    EXPECT_EQ(en.legend, QRect(0, 678, 760, 58));
    EXPECT_EQ(en.image, QRect(0, 58, 743, 620));

    const PptWindowPlaces zh = layoutPptWindow(760, 736, kLangChinese, 16);
    // Chinese gets smaller fonts, while the places stay as in English.
    EXPECT_EQ(zh.titleFontHeight, 36);
    EXPECT_EQ(zh.menu.fontHeight, 14);
    EXPECT_EQ(zh.menu.button, en.menu.button);
}

TEST(PptWindowLayout, LegendCellsInTwoRowsOfThree)
{
    const PptLegendPlaces en = layoutPptLegend(760, 58, kLangEnglish);
    // Cell i lies in row i / 3 and column i % 3, with columns 253 apart and rows 29 apart, so cell
    // 4 is at x 3 + 253 and y 3 + 29.
    EXPECT_EQ(en.colours[0], QRect(3, 3, 24, 24));
    EXPECT_EQ(en.colours[4], QRect(256, 32, 24, 24));
    EXPECT_EQ(en.labelFontHeight, 29);
    EXPECT_EQ(en.editFontHeight, 23);
    // English names move up by a tenth of their font, Japanese ones stay.
    EXPECT_EQ(en.labels[0], QRect(29, -2, 224, 29));
    EXPECT_EQ(en.labels[5], QRect(535, 27, 224, 29));
    const PptLegendPlaces ja = layoutPptLegend(760, 58, kLangJapanese);
    EXPECT_EQ(ja.labels[0], QRect(29, 0, 224, 29));
    EXPECT_EQ(layoutPptLegend(760, 58, kLangPortuguese).labelFontHeight, 24);
}

TEST(PptWindowLayout, TextMetricsAndFits)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    const PptTextMetrics m = measurePptText(font, 20);
    EXPECT_LE(m.t2, 20);
    EXPECT_GT(m.t1, m.t2);
    QFont at20 = font;
    setFontHeight(at20, 20);
    const QFontMetrics fm(at20);
    // The depth strip holds three digits plus half of one more, measured at height 20.
    EXPECT_EQ(m.depthStrip,
              fm.horizontalAdvance(QStringLiteral("999")) + fm.horizontalAdvance(QStringLiteral("9")) / 2);

    const QString title = QStringLiteral("Estimated Ground Condition (Standard)");
    // fitFontHeight gives the largest height up to 40 at which the title fits in 200 pixels, so
    // one more must not fit.
    const int fitted = fitFontHeight(font, 40, title, 200);
    QFont check = font;
    setFontHeight(check, fitted);
    EXPECT_LE(QFontMetrics(check).horizontalAdvance(title), 200);
    setFontHeight(check, fitted + 1);
    EXPECT_GT(QFontMetrics(check).horizontalAdvance(title), 200);
    // Nothing fits into no room: the smallest font, and no endless loop.
    EXPECT_EQ(fitFontHeight(font, 40, title, 0), 1);
}
