/*
 * Checks the menu bar's geometry and caption fitting. menuBarLayout turns a client height into
 * eleven slot rectangles, the bar width and the drop-down height, and menuDropKeepsOpen tests a
 * point against the drop-down panel. For captions, fitMenuCaptionFont shrinks a font to fit one
 * line, and menuCaptionBand gives the strip of a button the text may use. fitMenuCaption combines
 * both with line breaking, and its result is read back through menuCaptionTextRect and shownText.
 * The caption tests depend on the installed fonts, so they assert bounds and relations rather than
 * exact sizes.
 */
#include "core/app/MenuBarLayout.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Numbers.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// At height 1000 the margin is 5 and each slot advances by the button height plus the margin,
// 85.45 + 5 = 90.45. The fourth top is 5 + 3 x 90.45 = 276.35, truncated to 276, and each
// rectangle truncates 139.91 by 85.45 to 139 by 85.
TEST(MenuBarLayout, SlotsAtClientHeight1000)
{
    const MenuBarGeometry g = menuBarLayout(1000, false);
    EXPECT_DOUBLE_EQ(g.margin, 5.0);
    EXPECT_NEAR(g.buttonHeight, 85.45, 0.01);
    EXPECT_NEAR(g.buttonWidth, 139.91, 0.01);
    const int tops[kMenuSlotCount] = {5, 95, 185, 276, 366, 457, 547, 638, 728, 819, 909};
    for (int i = 0; i < kMenuSlotCount; ++i)
        EXPECT_EQ(g.slotRects[i], QRect(5, tops[i], 139, 85)) << "slot " << i;
    // 5 + 139.91 + 5 = 149.91, truncated to 149.
    EXPECT_EQ(g.clientWidth, 149);
    EXPECT_EQ(g.dropHeight, 185) << "two slots: t0 + 2 (t0 + h0)";
    // The second argument enlarges the drop-down from 185 to 275.
    EXPECT_EQ(menuBarLayout(1000, true).dropHeight, 275);
}

// Very small and odd heights must still give slots that never overlap, with the last one ending
// inside the client height.
TEST(MenuBarLayout, SmallAndOddHeightsStayInOrder)
{
    for (int H : {0, 1, 123, 767, 1080}) {
        const MenuBarGeometry g = menuBarLayout(H, true);
        for (int i = 1; i < kMenuSlotCount; ++i)
            EXPECT_GE(g.slotRects[i].top(), g.slotRects[i - 1].top() + g.slotRects[i - 1].height())
                << H << " slot " << i;
        EXPECT_LE(g.slotRects[10].top() + g.slotRects[10].height(), H) << H;
    }
}

// The panel edge counts as outside. x = 0 or y = 0 lies on the QRect yet closes the drop-down,
// while 149 and 185 are one past right() and bottom().
TEST(MenuBarLayout, DropDownStaysOpenOnlyStrictlyInside)
{
    const QRect panel(0, 0, 149, 185);
    EXPECT_TRUE(menuDropKeepsOpen(panel, {1, 1}));
    EXPECT_TRUE(menuDropKeepsOpen(panel, {148, 184}));
    for (QPoint border : {QPoint(0, 10), QPoint(10, 0), QPoint(149, 10), QPoint(10, 185), QPoint(-5, 10)})
        EXPECT_FALSE(menuDropKeepsOpen(panel, border)) << border.x() << "," << border.y();
}

TEST(MenuBarLayout, CaptionShrinksToFivePointsAndNoFurther)
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    // Sixty capitals cannot fit 0.9 x 139.9 at any size, so shrinking stops at its floor of 5
    // points.
    fitMenuCaptionFont(font, QString(60, QLatin1Char('W')), 139.9, 85, 0.9);
    EXPECT_EQ(font.pointSize(), 5);

    // The height limit is the extended-precision product: 1.0 x (20 x 0.35)
    // truncates to 6, where double arithmetic would round it up to 7 first.
    QFont tight(QStringLiteral("メイリオ"));
    fitMenuCaptionFont(tight, QStringLiteral("接続"), 139.9, 20, 1.0);
    EXPECT_LE(QFontMetrics(tight).height(), 6);

    // An ordinary caption keeps within both limits: a width of 0.9 x 139.9 = 125.91 and a height
    // of int(0.9 x 85 x 0.35) = int(26.775) = 26.
    QFont fits(QStringLiteral("Segoe UI"));
    fitMenuCaptionFont(fits, QStringLiteral("Setup"), 139.9, 85, 0.9);
    const QFontMetrics fm(fits);
    EXPECT_LE(fm.horizontalAdvance("Setup"), 0.9 * 139.9);
    EXPECT_LE(fm.height(), static_cast<int>(0.9 * 85 * 0.35));
}

// The band starts at topFactor of the height, truncated, so 0.65 x 85 = 55.25 gives 55. It is
// normally 0.4 of the height tall but is cut short where that would reach the lower edge. A zero
// height gives an empty band at the top.
TEST(MenuBarLayout, CaptionBandEndsAboveTheLowerEdge)
{
    const struct {
        int width;
        int height;
        double topFactor;
        QRect band;
    } cases[] = {
        {139, 85, 0.60, QRect(0, 51, 139, 30)}, // 0.4 x 85 = 34 would end at the edge
        {139, 85, 0.65, QRect(0, 55, 139, 26)}, // would end 0.05 below it
        {100, 61, 0.60, QRect(0, 36, 100, 22)},
        {200, 200, 0.20, QRect(0, 40, 200, 80)}, // high enough: 0.4 of the height
        {10, 10, 0.65, QRect(0, 6, 10, 3)},
        {10, 0, 0.65, QRect(0, 0, 10, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(menuCaptionBand(c.width, c.height, c.topFactor), c.band)
            << c.width << "x" << c.height << " at " << c.topFactor;
}

// Each case checks four things: a break loses no characters but spaces, the drawn text stays
// inside the band, the band ends at least three pixels above the button's lower edge, and every
// line fits 0.9 of the button width.
TEST(MenuBarLayout, CaptionsFitWholeAndBreakOnlyWhereThatMakesThemLarger)
{
    // Called before any font is built, as in the next test.
    registerFontSubstitutions();
    const struct {
        const char* family;
        const char* text;
        double buttonWidth;
        int buttonHeight;
        double topFactor;
        double scale;
        int lines; // expected line count
    } cases[] = {
        {"Segoe UI", "Setup", 139.9, 85, 0.60, 0.9, 1},
        {"Segoe UI", "Machine Condition", 100.7, 61, 0.60, 0.9, 1},
        {"Segoe UI", "Estimated Ground Condition", 100.7, 61, 0.60, 0.9, 2},
        {"Segoe UI", "Estimated Ground Condition", 148.0, 90, 0.60, 0.9, 2},
        {"Segoe UI", "Conexão da unidade de potência", 100.7, 61, 0.65, 0.9, 2},
        {"Segoe UI", "Aaaaaaaaaaaaaaaaaaaa/Bbbbbbbbbbbbbbbbbbbb", 100.7, 61, 0.60, 0.9, 2},
        {"Segoe UI", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 139.9, 85, 0.60, 0.9, 1},
        {"メイリオ", "推定地盤状況", 100.7, 61, 0.65, 1.0, 1},
        {"メイリオ", "取説/パーツリスト", 100.7, 61, 0.65, 1.0, 1},
        {"SimSun", "说明书/零件清单", 148.0, 90, 0.60, 0.7, 1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QFont font{QString::fromUtf8(c.family)};
        font.setBold(true);
        const MenuCaptionFit fit =
            fitMenuCaption(font, text, c.buttonWidth, c.buttonHeight, c.topFactor, c.scale);
        const QRect drawn = menuCaptionTextRect(fit);
        const QFontMetrics fm(fit.font);
        EXPECT_EQ(fit.lines.size(), c.lines) << c.text;
        EXPECT_EQ(fit.lines.join(QLatin1Char(' ')).remove(QLatin1Char(' ')),
                  QString(text).remove(QLatin1Char(' ')))
            << c.text;
        EXPECT_TRUE(fit.band.contains(drawn)) << c.text;
        EXPECT_LE(fit.band.bottom(), c.buttonHeight - 3) << c.text;
        for (const QString& line : fit.lines)
            EXPECT_LE(fm.horizontalAdvance(line), 0.9 * c.buttonWidth) << c.text;

        // A caption the one-line rule fits whole keeps that rule's size; a
        // broken one is at least as large as that rule would make it.
        QFont oneLine = font;
        fitMenuCaptionFont(oneLine, text, c.buttonWidth, c.buttonHeight, c.scale);
        // The reference band is built on the truncated width (100.7 gives 100), like the band of a
        // fitted caption.
        const QRect oneLineBand = menuCaptionBand(truncToInt(c.buttonWidth), c.buttonHeight, c.topFactor);
        const QRect oneLineDrawn = QFontMetrics(oneLine).boundingRect(QRect(QPoint(0, 0), oneLineBand.size()),
                                                                      Qt::AlignCenter, text);
        // The caption counts as whole when the one-line font fits the width and its centred box
        // lies fully inside the band's height.
        const bool oneLineWhole = QFontMetrics(oneLine).horizontalAdvance(text) <= 0.9 * c.buttonWidth
                                  && oneLineDrawn.top() >= 0 && oneLineDrawn.bottom() < oneLineBand.height();
        // A broken caption must never come out smaller than the one-line fit, and an unbroken
        // caption that fitted whole must keep exactly that size.
        if (fit.lines.size() > 1) {
            EXPECT_GE(QFontInfo(fit.font).pixelSize(), QFontInfo(oneLine).pixelSize()) << c.text;
        } else if (oneLineWhole) {
            EXPECT_EQ(QFontInfo(fit.font).pixelSize(), QFontInfo(oneLine).pixelSize()) << c.text;
        }
    }
}

TEST(MenuBarLayout, BrokenCaptionsKeepTheSlashAndDropTheSpace)
{
    registerFontSubstitutions();
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    const MenuCaptionFit slash = fitMenuCaption(
        font, QStringLiteral("Aaaaaaaaaaaaaaaaaaaa/Bbbbbbbbbbbbbbbbbbbb"), 100.7, 61, 0.60, 0.9);
    // The break falls after the slash, which stays at the end of the first line.
    EXPECT_EQ(slash.lines,
              QStringList({QStringLiteral("Aaaaaaaaaaaaaaaaaaaa/"), QStringLiteral("Bbbbbbbbbbbbbbbbbbbb")}));
    EXPECT_EQ(slash.shownText(), QStringLiteral("Aaaaaaaaaaaaaaaaaaaa/\nBbbbbbbbbbbbbbbbbbbb"));
    // For 100 by 61 at 0.60 the one-line band is (0, 36, 100, 22). The broken caption's band below
    // starts one pixel higher and ends on the same row.
    const MenuCaptionFit words =
        fitMenuCaption(font, QStringLiteral("Estimated Ground Condition"), 100.7, 61, 0.60, 0.9);
    // The space at the break is dropped, while the space inside the second line stays.
    EXPECT_EQ(words.lines, QStringList({QStringLiteral("Estimated"), QStringLiteral("Ground Condition")}));
    // The band of a broken caption reaches up to the glyph's lower edge.
    EXPECT_EQ(words.band, QRect(0, 35, 100, 23));
    // Empty text yields one empty line rather than no lines.
    EXPECT_EQ(fitMenuCaption(font, QString(), 100.7, 61, 0.60, 0.9).lines, QStringList({QString()}));
}

} // namespace
