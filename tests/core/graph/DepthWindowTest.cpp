/*
 * Checks updateDepthWindow, which takes display settings, an optional extent of recorded data and
 * a redraw flag, returns a depth window of start, end and span, and updates the depth scroll bar
 * passed by reference. Display holds just the settings the cases vary, settingsOf copies them into
 * a TNVOXSetup, and designScroll gives the scroll bar in its initial state. The cases cover the
 * automatic range, fixed windows that follow either the newest data or the user's scroll position,
 * a bar left disabled when there is no room to scroll, the tag that shifts the bar's values, and
 * settings large enough to overflow.
 */
#include "core/graph/DepthWindow.h"
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace talvero;

namespace {

// Members are in aggregate order, so a brace list such as {0, 1000, false, true} sets only the
// leading ones. The rest keep a fixed window of 0 to 2000 with no start depth.
struct Display {
    int ySt = 0;
    int yEn = 2000;
    bool autoRng = false;
    bool autoScr = false;
    int startDepth = 0;
};

// Only these five fields are set; every other setting keeps the value of a default-constructed
// TNVOXSetup.
TNVOXSetup settingsOf(const Display& d)
{
    TNVOXSetup s;
    s.YSt = d.ySt;
    s.YEn = d.yEn;
    s.AutoRng = d.autoRng;
    s.AutoScr = d.autoScr;
    s.StartDepth = d.startDepth;
    return s;
}

// A scroll bar as the form makes it, before any update.
DepthScroll designScroll()
{
    // The checks on the automatic range rely on this state having minimum -2000, maximum 8000 and
    // page size 0.
    return DepthScroll{};
}

} // namespace

TEST(DepthWindow, AutomaticRangeShowsAllDataInWholeMetresWithoutScrolling)
{
    struct Case {
        const char* what;
        Display display;
        std::optional<DataExtent> extent;
        int start;
        int end;
    };
    // In the first case -131 and 2451 widen to the whole metres -200 and 2500. In the fourth, a
    // start depth of 500 carries the deep end 1801 past 2000, so the end becomes 2400.
    const Case cases[] = {
        {"data above and below the range", {0, 2000, true}, DataExtent{-131, 2451}, -200, 2500},
        {"data inside the range", {0, 2000, true}, DataExtent{-1, 1501}, 0, 2000},
        {"no data", {-300, 1000, true}, std::nullopt, -300, 1000},
        {"start depth shifts the data", {0, 2000, true, false, 500}, DataExtent{-1, 1801}, 0, 2400},
        // Above a configured start below ground the start is x plus its
        // remainder, not a whole metre: 249 + 49.
        {"data above, x positive", {500, 2000, true}, DataExtent{349, 1000}, 298, 2000},
    };
    for (const Case& c : cases) {
        DepthScroll scroll = designScroll();
        // The position and tag differ from any result, so each check can tell a value left alone
        // from one that was set: the tag must come back 0 and the position must stay 1234.
        scroll.position = 1234;
        scroll.tag = 7;
        const DepthWindow w = updateDepthWindow(settingsOf(c.display), c.extent, false, scroll);
        EXPECT_EQ(w.start, c.start) << c.what;
        EXPECT_EQ(w.end, c.end) << c.what;
        EXPECT_EQ(w.span, c.end - c.start) << c.what;
        EXPECT_FALSE(scroll.enabled) << c.what;
        EXPECT_EQ(scroll.tag, 0) << c.what;
        // The other properties stay as they were.
        EXPECT_EQ(scroll.position, 1234) << c.what;
        EXPECT_EQ(scroll.minimum, -2000) << c.what;
        EXPECT_EQ(scroll.maximum, 8000) << c.what;
        EXPECT_EQ(scroll.pageSize, 0) << c.what;
    }
}

TEST(DepthWindow, FixedWindowFollowsTheNewestDataOutsideARedraw)
{
    DepthScroll scroll = designScroll();
    // AutoScr on a fixed window of 1000: outside a redraw the window ends at 3101, just past the
    // data, and starts 1000 above that.
    const TNVOXSetup s = settingsOf({0, 1000, false, true});
    const DepthWindow w = updateDepthWindow(s, DataExtent{-1, 3001}, false, scroll);
    EXPECT_EQ(w.start, 2101);
    EXPECT_EQ(w.end, 3101);
    EXPECT_EQ(w.span, 1000);
    EXPECT_TRUE(scroll.enabled);
    EXPECT_EQ(scroll.minimum, 0);
    // The maximum 2201 is the deepest start 2101 plus the page size 100, so scrolling to the end
    // shows the newest data.
    EXPECT_EQ(scroll.maximum, 2201);
    EXPECT_EQ(scroll.pageSize, 100);
    EXPECT_EQ(scroll.position, 2101);
    EXPECT_EQ(scroll.tag, 0);

    // Without AutoScr every call outside a redraw goes back to YSt.
    const DepthWindow back = updateDepthWindow(settingsOf({0, 1000}), DataExtent{-1, 3001}, false, scroll);
    EXPECT_EQ(back.start, 0);
    EXPECT_EQ(back.end, 1000);
    EXPECT_EQ(scroll.position, 0);
}

TEST(DepthWindow, FixedWindowFollowsTheScrollPositionInARedrawWithinTheData)
{
    const TNVOXSetup s = settingsOf({0, 1000});
    const DataExtent extent{-301, 3001}; // smin -401, smax 2101
    struct Case {
        int position;
        int start;
    };
    // The scroll position is clamped to the range -401 to 2101 before it becomes the window's
    // start.
    const Case cases[] = {
        {1500, 1500},  // where the user scrolled
        {2600, 2101},  // below the data: the deepest place
        {-1000, -401}, // above the data (after the data changed): the shallowest place
        {-401, -401},
    };
    for (const Case& c : cases) {
        DepthScroll scroll = designScroll();
        scroll.position = c.position;
        const DepthWindow w = updateDepthWindow(s, extent, true, scroll);
        EXPECT_EQ(w.start, c.start) << c.position;
        EXPECT_EQ(w.end, c.start + 1000) << c.position;
        EXPECT_EQ(scroll.position, c.start) << c.position;
        EXPECT_EQ(scroll.minimum, -401) << c.position;
        EXPECT_EQ(scroll.maximum, 2201) << c.position;
    }
    // AutoScr does not take the window from the user during a redraw.
    DepthScroll scroll = designScroll();
    scroll.position = 700;
    EXPECT_EQ(updateDepthWindow(settingsOf({0, 1000, false, true}), extent, true, scroll).start, 700);
}

TEST(DepthWindow, FixedWindowWithoutRoomToScrollIsDisabled)
{
    DepthScroll scroll = designScroll();
    // With no data in a redraw, the window is the configured -500 to 1500 and the bar is disabled
    // with its range untouched.
    const DepthWindow none = updateDepthWindow(settingsOf({-500, 1500}), std::nullopt, true, scroll);
    EXPECT_EQ(none.start, -500);
    EXPECT_EQ(none.end, 1500);
    EXPECT_FALSE(scroll.enabled);
    EXPECT_EQ(scroll.tag, 0);
    EXPECT_EQ(scroll.maximum, 8000) << "left as it was";

    // Data within the configured depths gives no room either.
    const DepthWindow inside = updateDepthWindow(settingsOf({0, 2000}), DataExtent{-1, 1200}, false, scroll);
    EXPECT_EQ(inside.start, 0);
    EXPECT_FALSE(scroll.enabled);
}

TEST(DepthWindow, ShiftKeepsTheScrollBarAtOrAboveZeroAndIsTakenOffThePosition)
{
    // Configured above ground: -1000 .. -500, data from -2000 to -1600.
    const TNVOXSetup s = settingsOf({-1000, -500});
    const DataExtent extent{-2001, -1599}; // smin -2101, smax -1000
    DepthScroll scroll = designScroll();
    const DepthWindow w = updateDepthWindow(s, extent, false, scroll);
    EXPECT_EQ(w.start, -1000);
    // Every value on the bar is moved by the tag 1000. The start -1000 becomes position 0, smin
    // -2101 becomes minimum -1101, and smax -1000 plus the page size 100 becomes maximum 100.
    EXPECT_EQ(scroll.tag, 1000);
    EXPECT_EQ(scroll.position, 0);
    EXPECT_EQ(scroll.minimum, -1101);
    EXPECT_EQ(scroll.maximum, 100);
    EXPECT_GE(scroll.maximum, scroll.pageSize);

    // The user scrolls up by 500: the redraw reads position - tag.
    scroll.position = -500;
    // With the tag 1000 still on the bar, position -500 gives start -1500 and end -1000, one span
    // of 500 below. The position stays where the user put it.
    const DepthWindow up = updateDepthWindow(s, extent, true, scroll);
    EXPECT_EQ(up.start, -1500);
    EXPECT_EQ(up.end, -1000);
    EXPECT_EQ(scroll.position, -500);
}

TEST(DepthWindow, DamagedDepthsDoNotOverflow)
{
    DepthScroll scroll = designScroll();
    TNVOXSetup s = settingsOf({0, 2000, true});
    // StartDepth and the data extent are at INT_MAX, so only the window's order and a positive
    // span are required, not particular values.
    s.StartDepth = std::numeric_limits<int>::max();
    const DepthWindow w =
        updateDepthWindow(s, DataExtent{-1, std::numeric_limits<int>::max()}, false, scroll);
    EXPECT_GT(w.end, w.start);
    EXPECT_GT(w.span, 0);

    s = settingsOf({std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});
    // The configured range runs from INT_MIN to INT_MAX, a span no int can hold, and is used in a
    // redraw.
    const DepthWindow fixed = updateDepthWindow(s, DataExtent{-1, 10}, true, scroll);
    EXPECT_LE(fixed.start, fixed.end);
}
