/*
 * Table-driven tests for the PPT axis helpers: pptAxisStep picks a step for a span,
 * updatePptTickSteps writes each axis step into the settings from its range, updatePptDepthWindow
 * chooses the visible depth range and sets the scroll bar, and the grid and scale runs are built
 * from the stored steps. The run helpers read steps that updatePptTickSteps writes, so tests that
 * check runs call it first. Most cases start from defaults() and change only the fields under
 * test.
 */
#include "core/ppt/PptGraphAxes.h"

#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace talvero;

namespace {

// Default settings, returned as a fresh copy so each case's changes do not carry into the next.
TNVOXSetup defaults()
{
    TNVOXSetup s;
    s.SetDefault(0);
    return s;
}

} // namespace

TEST(PptAxisStep, FollowsTheOneTwoFiveSeries)
{
    // A step is 1, 2 or 5 times a power of ten, the smallest that leaves fewer than 11 intervals:
    // span 22 takes 5 because 22 / 2 is 11. Spans of zero or less give 1. At 55,000,000 the
    // expected step is a tenth of the span, not a series value, and 2^40 clamps to INT_MAX.
    const struct {
        std::int64_t span;
        int step;
    } cases[] = {
        {-50, 1},
        {0, 1},
        {10, 1},
        {11, 2},
        {21, 2},
        {22, 5},
        {54, 5},
        {55, 10},
        {100, 10},
        {109, 10},
        {110, 20},
        {1100, 200},
        {2199, 200},
        {2000, 200},
        {54'999'999, 5'000'000},
        {55'000'000, 5'500'000},
        {std::int64_t{1} << 40, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pptAxisStep(c.span), c.step) << c.span;
}

TEST(PptTickSteps, DeriveEachAxisStepFromItsRange)
{
    // Time is in tenths of a second and its step is whole minutes times 600. For example, INT_MAX
    // is about 3,579,139 minutes, which takes a 500,000-minute step, and 500,000 × 600 gives
    // 300,000,000. The time step never falls below 600, and the N step never falls below 10, even
    // for 0 .. 50.
    const struct {
        int prFrom, prTo, ptFrom, ptTo, spFrom, spTo;
        int xscPr, xscPT, xscSp;
    } cases[] = {
        {0, 100, 0, 60000, 0, 50, 10, 6000, 10},  // the defaults: 100 minutes in steps of 10
        {0, 10, 0, 3000, 0, 300, 1, 600, 50},     // 5 minutes step by one minute
        {0, 2000, 0, 599, 0, 109, 200, 600, 10},  // under a minute: still whole minutes
        {100, 0, 1199, 1800, 20, 10, 1, 600, 10}, // reversed ranges take the smallest steps
        {0, 100, 0, std::numeric_limits<int>::max(), 0, 50, 10, 300'000'000, 10},
    };
    for (const auto& c : cases) {
        TNVOXSetup s = defaults();
        s.XSt_Pr = c.prFrom;
        s.XEn_Pr = c.prTo;
        // The Tr axis is given the Pr range, so both are expected to take the same step.
        s.XSt_Tr = c.prFrom;
        s.XEn_Tr = c.prTo;
        s.XSt_PT = c.ptFrom;
        s.XEn_PT = c.ptTo;
        s.XSt_Sp = c.spFrom;
        s.XEn_Sp = c.spTo;
        // A sentinel value, so any step the call fails to write shows up as a failure.
        s.XSc_Pr = s.XSc_Tr = s.XSc_PT = s.XSc_Sp = -7; // whatever was stored goes
        updatePptTickSteps(s);
        EXPECT_EQ(s.XSc_Pr, c.xscPr) << c.prTo;
        EXPECT_EQ(s.XSc_Tr, c.xscPr) << c.prTo;
        EXPECT_EQ(s.XSc_PT, c.xscPT) << c.ptTo;
        EXPECT_EQ(s.XSc_Sp, c.xscSp) << c.spTo;
    }
}

TEST(PptDepthWindow, TableOfRangesDataAndScrollPositions)
{
    // With automatic range the window widens around the data, -151 .. 2350 becoming -200 .. 2400.
    // With a manual range the window keeps its span and the bar reaches the data: data to 2350
    // gives a last position of 450. The bar's position is applied only in a redraw, clamped there
    // (9000 becomes 450), and following jumps to the last position.
    const struct {
        const char* name;
        bool autoRng;
        bool autoScr;
        int axisFrom, axisTo;
        std::optional<DataExtent> extent;
        bool inRedraw;
        int position; // the bar's position before the call
        int start, end;
        bool enabled;
        int minimum, last, tag; // last: the bar's maximum less one page
    } cases[] = {
        {"automatic, data inside", true, false, 0, 2000, DataExtent{-1, 1500}, false, 0, 0, 2000, false, 0, 0,
         0},
        {"automatic, data below and above", true, false, 0, 2000, DataExtent{-151, 2350}, false, 0, -200,
         2400, false, 0, 0, 0},
        {"manual, no data", false, false, 0, 2000, std::nullopt, true, 700, 0, 2000, false, 0, 0, 0},
        {"manual, data below, outside a redraw", false, false, 0, 2000, DataExtent{-1, 2350}, false, 300, 0,
         2000, true, 0, 450, 0},
        {"manual, data below, following", false, true, 0, 2000, DataExtent{-1, 2350}, false, 0, 450, 2450,
         true, 0, 450, 0},
        {"manual, scrolled by the user", false, true, 0, 2000, DataExtent{-1, 2350}, true, 200, 200, 2200,
         true, 0, 450, 0},
        {"manual, a position past the end", false, false, 0, 2000, DataExtent{-1, 2350}, true, 9000, 450,
         2450, true, 0, 450, 0},
        {"negative start, data inside", false, false, -500, 1500, DataExtent{-1, 1200}, false, 0, -500, 1500,
         false, 0, 0, 0},
        {"negative start, data below, still negative", false, false, -500, 1500, DataExtent{-1, 1550}, false,
         0, -500, 1500, true, -150, 0, 350},
    };
    for (const auto& c : cases) {
        TNVOXSetup s = defaults();
        s.AutoRng_PA = c.autoRng;
        s.AutoScr_PA = c.autoScr;
        s.YSt_PA = c.axisFrom;
        s.YEn_PA = c.axisTo;
        // No start-depth shift here; the next test covers it.
        s.StartDepth = 0;
        DepthScroll scroll;
        scroll.position = c.position;
        const DepthWindow w = updatePptDepthWindow(s, c.extent, c.inRedraw, scroll);
        EXPECT_EQ(w.start, c.start) << c.name;
        EXPECT_EQ(w.end, c.end) << c.name;
        EXPECT_EQ(scroll.enabled, c.enabled) << c.name;
        EXPECT_EQ(scroll.tag, c.tag) << c.name;
        // Bar limits are checked only when the bar is enabled, and the position must stay within
        // minimum .. last.
        if (c.enabled) {
            EXPECT_EQ(scroll.minimum, c.minimum) << c.name;
            EXPECT_EQ(scroll.maximum - scroll.pageSize, c.last) << c.name;
            EXPECT_GE(scroll.position, scroll.minimum) << c.name;
            EXPECT_LE(scroll.position, scroll.maximum - scroll.pageSize) << c.name;
        }
    }
}

TEST(PptDepthWindow, TheStartDepthShiftsTheDataAndHugeDepthsStayInRange)
{
    TNVOXSetup s = defaults();
    s.AutoRng_PA = true;
    s.YSt_PA = 0;
    s.YEn_PA = 2000;
    s.StartDepth = 500;
    DepthScroll scroll;
    // Data to 1900 shifted by the 500 start depth is 2400, and the window ends at 2500.
    EXPECT_EQ(updatePptDepthWindow(s, DataExtent{-1, 1900}, false, scroll).end, 2500);

    s.StartDepth = std::numeric_limits<int>::max();
    // With the start depth and the data both at INT_MAX, the window must still end within INT_MAX
    // / 2 and past its start.
    const DepthWindow w =
        updatePptDepthWindow(s, DataExtent{-1, std::numeric_limits<int>::max()}, false, scroll);
    EXPECT_LE(w.end, std::numeric_limits<int>::max() / 2);
    EXPECT_GT(w.end, w.start);
}

TEST(PptAxisRuns, GridsAndNumbersOfTheDefaultAxes)
{
    TNVOXSetup s = defaults();
    // The runs read the steps this call stores.
    updatePptTickSteps(s);
    // Force 0 .. 100: minor lines every 10, numbers 0, 50, 100 on the major lines.
    EXPECT_EQ(pptGridRuns(s, PptAxis::Force), (GridRuns{{0, 100, 10}, {0, 100, 50}}));
    EXPECT_EQ(pptScaleRun(s, PptAxis::Force), (AxisRun{0, 100, 50}));
    // Time 0 .. 100 minutes: minor lines every 10 minutes, numbered every 50.
    EXPECT_EQ(pptGridRuns(s, PptAxis::Time), (GridRuns{{0, 60000, 6000}, {0, 60000, 30000}}));
    EXPECT_EQ(pptScaleRun(s, PptAxis::Time), (AxisRun{0, 100, 50}));
    // N 0 .. 50: lines and numbers every 10.
    EXPECT_EQ(pptScaleRun(s, PptAxis::NValue), (AxisRun{0, 50, 10}));
    // The soil-class column has depth lines only.
    EXPECT_EQ(pptGridRuns(s, PptAxis::Bands), (GridRuns{{0, 0, 0}, {0, 0, 0}}));
    // Depth numbers every 5 m over 20 m, every metre over 10 m.
    EXPECT_EQ(pptDepthNumberStep(s, 0, 2000), 5);
    EXPECT_EQ(pptDepthNumberStep(s, 0, 1000), 1);
    // Depth is in centimetres: lines every 100 (1 m) and major lines every 500 (5 m) over 2000.
    EXPECT_EQ(pptDepthGridRuns(s, 0, 2000), (GridRuns{{0, 2000, 100}, {0, 2000, 500}}));
    // A wide N axis numbers every second line.
    s.XEn_Sp = 300;
    updatePptTickSteps(s);
    // 0 .. 300 takes a step of 50, so numbers every 100 fall on every second line.
    EXPECT_EQ(pptScaleRun(s, PptAxis::NValue), (AxisRun{0, 300, 100}));
}

TEST(PptAxisRuns, StepsOfZeroOrLessDrawNothingAndNeverOverflow)
{
    const int steps[] = {0, -1, -100, std::numeric_limits<int>::min()};
    // INT_MIN is included so a step that is negated or multiplied cannot overflow.
    for (int step : steps) {
        TNVOXSetup s = defaults();
        s.XSc_Pr = s.XSc_PT = s.XSc_Sp = s.YSc_PA = step;
        for (PptAxis axis : {PptAxis::Force, PptAxis::Time, PptAxis::NValue}) {
            EXPECT_EQ(pptGridRuns(s, axis).minor.step, 0) << step;
            EXPECT_EQ(pptGridRuns(s, axis).major.step, 0) << step;
            EXPECT_EQ(pptScaleRun(s, axis).step, 0) << step;
        }
        EXPECT_EQ(pptDepthGridRuns(s, 0, 2000).minor.step, 0) << step;
        EXPECT_EQ(pptDepthNumberStep(s, 0, 2000), 0) << step;
    }
    TNVOXSetup s = defaults();
    // Five times the largest step is no step; under a minute of time no numbers.
    s.XSc_Pr = std::numeric_limits<int>::max();
    // 599 tenths is under the one-minute number step, so no time numbers.
    s.XSc_PT = 599;
    EXPECT_EQ(pptGridRuns(s, PptAxis::Force).major.step, 0);
    EXPECT_EQ(pptScaleRun(s, PptAxis::Time).step, 0);
}

TEST(PptAxisRuns, ARunDenserThanItsPixelsIsLeftOut)
{
    // 20 lines across 600 pixels fit. One line per pixel (600) fits, 601 does not, and a zero step
    // or reversed range never fits.
    EXPECT_TRUE(pptRunFits({0, 2000, 100}, 600));
    EXPECT_TRUE(pptRunFits({0, 600, 1}, 600));
    EXPECT_FALSE(pptRunFits({0, 601, 1}, 600));
    EXPECT_FALSE(pptRunFits({0, std::numeric_limits<int>::max(), 1}, 900));
    EXPECT_FALSE(pptRunFits({0, 100, 0}, 600));
    EXPECT_FALSE(pptRunFits({100, 0, 10}, 600));
}
