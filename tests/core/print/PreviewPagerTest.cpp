#include "core/print/PreviewPager.h"
#include "core/platform/RepeatingTimer.h"
#include "core/print/PageGeometry.h"

#include <gtest/gtest.h>
#include <vector>

using namespace talvero;

namespace {

// Snapshots of piles of the given depths in centimetres; a negative depth
// makes a snapshot without a pile record.
StockList snapshots(std::initializer_list<int> depths)
{
    StockList list;
    for (int depth : depths) {
        auto s = std::make_unique<TStockData>();
        if (depth >= 0) {
            s->mpPileData = std::make_unique<TPIn_Data>();
            s->mpPileData->AddUnit(0, depth * 10);
        }
        list.push_back(std::move(s));
    }
    return list;
}

TEST(PreviewPager, OpeningShowsTheLastPileFromItsFirstPage)
{
    StockList list = snapshots({500, 4500, 100});
    list[0]->miDepthStart = 4000;
    list[0]->miDepthEnd = 6000;
    PreviewPager pager(&list);
    pager.setHasData(true);
    pager.open();
    EXPECT_EQ(pager.pile(), 2);
    EXPECT_EQ(pager.page(), 0);
    EXPECT_TRUE(pager.pileButtonsEnabled());
    EXPECT_FALSE(pager.pageButtonsEnabled());
    for (const auto& s : list)
        EXPECT_EQ((DepthSpan{s->miDepthStart, s->miDepthEnd}), (DepthSpan{0, 2000}));

    pager.setWholePile(true);
    pager.open();
    EXPECT_EQ(list[1]->miDepthEnd, 4600);
    EXPECT_EQ(list[2]->miDepthEnd, 1000);
}

TEST(PreviewPager, PileAndPageStepsStopAtTheLimitsWithoutRedrawing)
{
    StockList list = snapshots({4500, 500});
    PreviewPager pager(&list);
    pager.setHasData(true);
    pager.open();

    EXPECT_FALSE(pager.step(SpeedButton::PileUp)); // already the last
    EXPECT_EQ(pager.pile(), 1);
    EXPECT_TRUE(pager.step(SpeedButton::PileDown));
    EXPECT_EQ(pager.pile(), 0);
    EXPECT_FALSE(pager.step(SpeedButton::PileDown));
    EXPECT_EQ(pager.pile(), 0);

    // 45 m: three pages; the window follows the page.
    EXPECT_EQ(pager.pageCount(), 3);
    EXPECT_FALSE(pager.step(SpeedButton::PageDown));
    EXPECT_TRUE(pager.step(SpeedButton::PageUp));
    EXPECT_TRUE(pager.step(SpeedButton::PageUp));
    EXPECT_EQ((DepthSpan{list[0]->miDepthStart, list[0]->miDepthEnd}), (DepthSpan{4000, 6000}));
    EXPECT_FALSE(pager.step(SpeedButton::PageUp));
    EXPECT_EQ(pager.page(), 2);

    // Another pile starts on its first page.
    EXPECT_TRUE(pager.step(SpeedButton::PileUp));
    EXPECT_EQ(pager.page(), 0);
    EXPECT_EQ(list[1]->miDepthEnd, 2000);

    pager.close();
    EXPECT_EQ(pager.pile(), 0);
    EXPECT_EQ(pager.page(), 0);
}

TEST(PreviewPager, ZoomStepsAndTypedValues)
{
    StockList list = snapshots({100, 100, 100});
    PreviewPager pager(&list);
    pager.setZoom(149);
    EXPECT_TRUE(pager.step(SpeedButton::ZoomUp));
    EXPECT_FALSE(pager.step(SpeedButton::ZoomUp));
    EXPECT_EQ(pager.zoom(), 150);
    pager.setZoom(10);
    EXPECT_EQ(pager.zoom(), 50);
    EXPECT_FALSE(pager.step(SpeedButton::ZoomDown));

    pager.open();
    EXPECT_FALSE(pager.goToPile(3)); // the pile shown already
    EXPECT_TRUE(pager.goToPile(0));  // clamped to pile 1
    EXPECT_EQ(pager.pile(), 0);
}

TEST(PreviewPager, NoSnapshotOrNoRecordGivesTheEmptyPageOnly)
{
    StockList none;
    PreviewPager empty(&none);
    empty.setHasData(true);
    empty.open();
    EXPECT_EQ(empty.pile(), 0);
    EXPECT_EQ(empty.current(), nullptr);
    EXPECT_EQ(empty.pageCount(), 1);
    EXPECT_FALSE(empty.pileButtonsEnabled());
    EXPECT_FALSE(empty.anyRecord());
    EXPECT_FALSE(empty.step(SpeedButton::PileUp));
    EXPECT_FALSE(empty.step(SpeedButton::PageUp));
    EXPECT_FALSE(empty.goToPile(1));
    EXPECT_EQ(empty.pile(), 0);

    // A deep borehole log would give pages, but without a record there is
    // nothing to page through.
    StockList list = snapshots({-1});
    TPIn_Histogram::AddHGUnit(list[0]->mrSoilColumn.Layers(), 0.0, 50.0, 0, 0, 1, QString(), true);
    PreviewPager pager(&list);
    pager.setHasData(true);
    pager.open();
    EXPECT_FALSE(pager.currentHasRecord());
    EXPECT_EQ(pager.pageCount(), 1);
    EXPECT_FALSE(pager.step(SpeedButton::PageUp));
}

// A speed button on a hand-stepped clock: a click steps once on release, a
// hold steps at 800 ms and every 300 ms after, and its release adds nothing.
TEST(SpeedRepeat, ClickStepsOnReleaseAndHoldRepeats)
{
    ManualClock clock;
    RepeatingTimer timer(800);
    timer.useClock(&clock);
    std::vector<std::pair<std::int64_t, SpeedButton>> steps;
    SpeedRepeat repeat(timer, [&](SpeedButton b) { steps.emplace_back(clock.now(), b); });

    repeat.press(SpeedButton::ZoomUp);
    clock.advance(799);
    EXPECT_TRUE(steps.empty());
    repeat.release(SpeedButton::ZoomUp);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].second, SpeedButton::ZoomUp);
    clock.advance(5000);
    EXPECT_EQ(steps.size(), 1u);

    steps.clear();
    const std::int64_t t0 = clock.now();
    repeat.press(SpeedButton::PageDown);
    clock.advance(1500);
    repeat.release(SpeedButton::PageDown);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].first - t0, 800);
    EXPECT_EQ(steps[1].first - t0, 1100);
    EXPECT_EQ(steps[2].first - t0, 1400);
    EXPECT_EQ(steps[2].second, SpeedButton::PageDown);
    EXPECT_FALSE(timer.isEnabled());
    clock.advance(1000);
    EXPECT_EQ(steps.size(), 3u);

    // A second press starts from 800 ms again.
    steps.clear();
    const std::int64_t t1 = clock.now();
    repeat.press(SpeedButton::PileUp);
    clock.advance(900);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].first - t1, 800);
    repeat.release(SpeedButton::PileUp);
}

} // namespace

// Piles of 15, 45 and 90 m print 1 + 3 + 4 sheets, one each with the whole
// pile on a page; a snapshot without a record prints its empty page.
TEST(PreviewPager, SheetsRunThroughEveryPageOfEveryPile)
{
    StockList list = snapshots({1500, 4500, -1, 9000});
    PreviewPager pager(&list);
    pager.setHasData(true);
    const std::vector<ReportSheet> sheets = pager.sheets();
    const std::vector<ReportSheet> expected{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 0},
                                            {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    EXPECT_EQ(sheets, expected);
    pager.setWholePile(true);
    EXPECT_EQ(pager.sheets(), (std::vector<ReportSheet>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST(PreviewPager, ShowingAPageMovesItsPilesWindow)
{
    StockList list = snapshots({1500, 4500});
    PreviewPager pager(&list);
    pager.setHasData(true);
    pager.showPage(1, 2);
    EXPECT_EQ(pager.pile(), 1);
    EXPECT_EQ(pager.page(), 2);
    EXPECT_EQ((DepthSpan{list[1]->miDepthStart, list[1]->miDepthEnd}), (DepthSpan{4000, 6000}));
    // Beyond the last pile or page: the last one.
    pager.showPage(5, 9);
    EXPECT_EQ(pager.pile(), 1);
    EXPECT_EQ(pager.page(), 2);
    pager.setWholePile(true);
    pager.showPage(0, 0);
    EXPECT_EQ((DepthSpan{list[0]->miDepthStart, list[0]->miDepthEnd}), (DepthSpan{0, 1600}));
}

// After a print run the view follows the boxes; a box without a number keeps
// the view of before the run.
TEST(PreviewPager, TheViewIsRestoredFromTheBoxes)
{
    struct Case {
        const char* pile;
        const char* page;
        int expectedPile;
        int expectedPage;
    };
    const Case cases[] = {
        {"2", "3", 1, 2}, {"", "3", 1, 2}, {"1", "x", 0, 0}, {"", "", 1, 1}, {"9", "9", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pile) + "/" + c.page);
        StockList list = snapshots({1500, 4500, 100});
        PreviewPager pager(&list);
        pager.setHasData(true);
        pager.showPage(2, 0);
        pager.restoreView(QString::fromLatin1(c.pile), QString::fromLatin1(c.page), 1, 1);
        EXPECT_EQ(pager.pile(), c.expectedPile);
        EXPECT_EQ(pager.page(), c.expectedPage);
        EXPECT_EQ(list[static_cast<std::size_t>(c.expectedPile)]->miDepthStart, c.expectedPage * 2000);
    }
}
