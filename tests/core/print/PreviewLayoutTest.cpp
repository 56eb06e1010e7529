/*
 * Checks where layoutPreview places the preview's controls for a given client size. The top row
 * runs print, close, then magnification, pile and page groups, each made of a label, an edit and a
 * pair of stacked speed buttons. The margin row either follows those groups on the same row or
 * wraps to a second row. Between the top bar and a 36-pixel bottom bar lies the page area.
 */
#include "core/print/PreviewLayout.h"
#include "core/platform/Catalogue.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Every control gets a fixed size, so only the client size changes between cases and each expected
// coordinate can be worked out by hand.
PreviewLayoutInput input(int width, int height)
{
    PreviewLayoutInput in;
    in.client = {width, height};
    in.print = in.close = {80, 30};
    in.speedButton = {16, 15};
    in.magLabel = in.pileLabel = in.pageLabel = {60, 30};
    in.magEdit = in.pileEdit = in.pageEdit = {50, 30};
    // Every margin-row control is 40 by 30.
    in.marginRow.fill({40, 30});
    in.scaling = {120, 24};
    in.centreLabel = {100, 30};
    in.horizontal = in.vertical = {90, 24};
    in.latLon = {130, 24};
    in.reposition = {100, 30};
    return in;
}

TEST(PreviewLayout, TopRowFromLeftToRight)
{
    const PreviewPlaces p = layoutPreview(input(1600, 900));
    EXPECT_EQ(p.print, QRect(5, 4, 80, 30));
    EXPECT_EQ(p.close.x(), 90);
    // Close ends at 170, and a gap of 25 puts the magnification label at 195. Within a group,
    // label and edit are 5 apart.
    EXPECT_EQ(p.mag.label.x(), 195);
    EXPECT_EQ(p.mag.edit.x(), 260);
    // The speed buttons sit at the edit's right edge, one above the other.
    EXPECT_EQ(p.mag.up, QRect(310, 3, 16, 15));
    EXPECT_EQ(p.mag.down, QRect(310, 18, 16, 15));
    // The buttons end at 326, and a gap of 10 starts the next group at 336.
    EXPECT_EQ(p.pile.label.x(), 336);
    EXPECT_EQ(p.page.label.x(), 477);
    EXPECT_EQ(p.page.up.x(), 592);
}

TEST(PreviewLayout, MarginRowBesideTheBoxesOrOnASecondRow)
{
    // Page buttons end at 608; nine controls of 40 plus 85 need 1053.
    const PreviewPlaces wide = layoutPreview(input(1053, 900));
    EXPECT_EQ(wide.topBar.height(), 39);
    // The margin row starts 25 past the page buttons: 608 + 25 = 633.
    EXPECT_EQ(wide.marginRow[kMarginTitle].topLeft(), QPoint(633, 4));
    EXPECT_EQ(wide.marginRow[kMarginTopLabel].x(), 678);
    EXPECT_EQ(wide.marginRow[kMarginTopEdit].x(), 723);
    // Label and edit are 5 apart, and pairs are 10 apart: 723 + 40 + 10 = 773.
    EXPECT_EQ(wide.marginRow[kMarginBottomLabel].x(), 773);
    EXPECT_EQ(wide.pageArea, QRect(0, 39, 1053, 900 - 39 - 36));

    const PreviewPlaces narrow = layoutPreview(input(1052, 900));
    // One pixel less and the row wraps, almost doubling the bar to 76 and starting again at x = 5.
    EXPECT_EQ(narrow.topBar.height(), 76);
    EXPECT_EQ(narrow.marginRow[kMarginTitle].topLeft(), QPoint(5, 40));
    EXPECT_EQ(narrow.marginRow[kMarginRightEdit].x(), 5 + 8 * 40 + 5 * 5 + 3 * 10);
    EXPECT_EQ(narrow.pageArea, QRect(0, 76, 1052, 900 - 76 - 36));
}

TEST(PreviewLayout, BottomBarAndEditFont)
{
    const PreviewPlaces p = layoutPreview(input(1200, 800));
    EXPECT_EQ(p.bottomBar, QRect(0, 764, 1200, 36));
    // The bottom controls run left to right with varying gaps. Reposition is pinned 5 from the
    // right edge: 1200 - 100 - 5 = 1095.
    EXPECT_EQ(p.centreLabel.topLeft(), QPoint(125, 2));
    EXPECT_EQ(p.horizontal.topLeft(), QPoint(235, 7));
    EXPECT_EQ(p.vertical.x(), 325);
    EXPECT_EQ(p.latLon.x(), 455);
    EXPECT_EQ(p.reposition.topLeft(), QPoint(1095, 2));

    EXPECT_EQ(previewEditFontHeight(kLangChinese), 20);
    EXPECT_EQ(previewEditFontHeight(kLangEnglish), 25);
}

} // namespace

// The estimation report's preview has no pile group: the page group follows
// the zoom buttons, and the margin row needs that much less room.
TEST(PreviewLayout, WithoutThePileGroup)
{
    PreviewLayoutInput in = input(912, 900);
    in.pileGroup = false;
    const PreviewPlaces p = layoutPreview(in);
    EXPECT_EQ(p.pile.label, QRect());
    EXPECT_EQ(p.pile.up, QRect());
    // The page group takes the x the pile group has when shown.
    EXPECT_EQ(p.page.label.x(), 336);
    EXPECT_EQ(p.page.up, QRect(451, 3, 16, 15));
    // Page buttons end at 467; nine controls of 40 plus 85 need 912.
    EXPECT_EQ(p.topBar.height(), 39);
    EXPECT_EQ(p.marginRow[kMarginTitle].topLeft(), QPoint(492, 4));
    in.client.setWidth(911);
    EXPECT_EQ(layoutPreview(in).topBar.height(), 76);
}
