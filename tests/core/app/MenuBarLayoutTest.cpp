#include "core/app/MenuBarLayout.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

TEST(MenuBarLayout, SlotsAtClientHeight1000)
{
    const MenuBarGeometry g = menuBarLayout(1000, false);
    EXPECT_DOUBLE_EQ(g.margin, 5.0);
    EXPECT_NEAR(g.buttonHeight, 85.45, 0.01);
    EXPECT_NEAR(g.buttonWidth, 139.91, 0.01);
    const int tops[kMenuSlotCount] = {5, 95, 185, 276, 366, 457, 547, 638, 728, 819, 909};
    for (int i = 0; i < kMenuSlotCount; ++i)
        EXPECT_EQ(g.slotRects[i], QRect(5, tops[i], 139, 85)) << "slot " << i;
    EXPECT_EQ(g.clientWidth, 149);
    EXPECT_EQ(g.dropHeight, 185) << "two slots: t0 + 2 (t0 + h0)";
    EXPECT_EQ(menuBarLayout(1000, true).dropHeight, 275);
}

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
    fitMenuCaptionFont(font, QString(60, QLatin1Char('W')), 139.9, 85, 0.9);
    EXPECT_EQ(font.pointSize(), 5);

    // The height limit is the extended-precision product: 1.0 x (20 x 0.35)
    // truncates to 6, where double arithmetic would round it up to 7 first.
    QFont tight(QStringLiteral("メイリオ"));
    fitMenuCaptionFont(tight, QStringLiteral("接続"), 139.9, 20, 1.0);
    EXPECT_LE(QFontMetrics(tight).height(), 6);

    QFont fits(QStringLiteral("Segoe UI"));
    fitMenuCaptionFont(fits, QStringLiteral("Setup"), 139.9, 85, 0.9);
    const QFontMetrics fm(fits);
    EXPECT_LE(fm.horizontalAdvance("Setup"), 0.9 * 139.9);
    EXPECT_LE(fm.height(), static_cast<int>(0.9 * 85 * 0.35));
}

} // namespace
