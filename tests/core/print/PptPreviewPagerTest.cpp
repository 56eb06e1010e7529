/*
 * Tests the preview pager that moves a depth window over a pile record in pages 2000 deep. It also
 * covers the switch that shows the whole pile on one page, the zoom limits, and restoring a page
 * from typed text. Each call passes the record depth, and the pager keeps its page within the
 * pages of that depth.
 */
#include "core/print/PptPreviewPager.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(PptPreviewPager, PagesOfARecordWithoutUpperLimit)
{
    PptPreviewPager p;
    constexpr int kDepth = 12000; // 6 pages
    p.open(kDepth);
    EXPECT_EQ(p.pageCount(kDepth), 6);
    EXPECT_TRUE(p.pageButtonsEnabled(kDepth));
    // On the first page, stepping down returns false and leaves the page at 0.
    EXPECT_FALSE(p.step(SpeedButton::PageDown, kDepth)) << "down on page 1";
    EXPECT_EQ(p.page(), 0);
    for (int page = 1; page <= 5; ++page) {
        EXPECT_TRUE(p.step(SpeedButton::PageUp, kDepth));
        EXPECT_EQ(p.window(), pageDepthWindow(page));
    }
    EXPECT_FALSE(p.step(SpeedButton::PageUp, kDepth)) << "up on the last page";
    EXPECT_EQ(p.page(), 5);
    EXPECT_EQ(p.window(), (DepthSpan{10000, 12000}));
    EXPECT_TRUE(p.step(SpeedButton::PageDown, kDepth));
    EXPECT_EQ(p.window(), (DepthSpan{8000, 10000}));
    // PileUp returns false in this state, so the window stays where PageDown left it.
    EXPECT_FALSE(p.step(SpeedButton::PileUp, kDepth));

    // A shallower record read afresh keeps the page within its pages.
    EXPECT_FALSE(p.step(SpeedButton::PageUp, 2500));
    EXPECT_EQ(p.page(), 1);

    p.close();
    EXPECT_EQ(p.page(), 0);
}

TEST(PptPreviewPager, WholeRecordOnOnePage)
{
    struct Case {
        int depth;
        DepthSpan window;
    };
    // In these cases the whole-pile window ends at the depth rounded up to a hundred, with 1000 as
    // its least end: 1550 becomes 1600 and 250 becomes 1000.
    for (const Case& c :
         {Case{250, {0, 1000}}, Case{1550, {0, 1600}}, Case{0, {0, 1000}}, Case{20001, {0, 20100}}}) {
        PptPreviewPager p;
        p.setWholePile(true, c.depth);
        EXPECT_EQ(p.window(), c.window) << c.depth;
        EXPECT_EQ(p.pageCount(c.depth), 1);
        EXPECT_FALSE(p.pageButtonsEnabled(c.depth));
        EXPECT_FALSE(p.step(SpeedButton::PageUp, c.depth));
        p.setWholePile(false, c.depth);
        EXPECT_EQ(p.window(), (DepthSpan{0, 2000}));
        EXPECT_EQ(p.page(), 0);
    }
}

TEST(PptPreviewPager, ZoomStopsAtItsLimits)
{
    PptPreviewPager p;
    p.setZoom(150);
    EXPECT_FALSE(p.step(SpeedButton::ZoomUp, 0));
    EXPECT_EQ(p.zoom(), 150);
    EXPECT_TRUE(p.step(SpeedButton::ZoomDown, 0));
    EXPECT_EQ(p.zoom(), 149);
    // typedZoom parses the text and setZoom clamps the result into 50..150, so "999" becomes 150
    // and 10 becomes 50.
    p.setZoom(typedZoom(QStringLiteral("999")));
    EXPECT_EQ(p.zoom(), 150);
    p.setZoom(10);
    EXPECT_EQ(p.zoom(), 50);
    EXPECT_FALSE(p.step(SpeedButton::ZoomDown, 0));
    EXPECT_EQ(p.zoom(), 50);
}

TEST(PptPreviewPager, RestoresThePageTheBoxNames)
{
    struct Case {
        const char* text;
        int before;
        int depth;
        int page;
    };
    // The text is a 1-based page number. An empty or unreadable text keeps the earlier page. A
    // number past the last page is clamped, so "9" over 6000 gives page 2. A depth of 1000 has
    // only page 0.
    for (const Case& c : {Case{"2", 0, 6000, 1}, Case{"", 2, 6000, 2}, Case{"x", 1, 6000, 1},
                          Case{"9", 0, 6000, 2}, Case{"0", 1, 6000, 0}, Case{"3", 2, 1000, 0}}) {
        PptPreviewPager p;
        p.restorePage(QString::fromUtf8(c.text), c.before, c.depth);
        EXPECT_EQ(p.page(), c.page) << c.text;
        EXPECT_EQ(p.window(), pageDepthWindow(c.page));
    }
}
