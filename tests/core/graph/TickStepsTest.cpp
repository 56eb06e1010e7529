/*
 * Checks how an axis span picks its tick step: the item axis walks a 1-2-5 series, the comparison
 * axes a 2-4 series, and updateTickSteps sets each axis step from that axis's own range.
 */
#include "core/graph/TickSteps.h"
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>
#include <limits>

using namespace talvero;

TEST(TickSteps, ItemAxisTakesTheOneTwoFiveSeries)
{
    struct Case {
        std::int64_t span;
        int step;
    };
    // Pairs straddle each boundary: a step holds while the span stays under eleven steps, so 109
    // keeps 10 but 110 takes 20; past 5000000 the step is a tenth of the span.
    const Case cases[] = {
        {-50, 10},           {0, 10},
        {100, 10},           {109, 10},
        {110, 20},           {219, 20},
        {220, 50},           {549, 50},
        {550, 100},          {1099, 100},
        {1100, 200},         {5499, 500},
        {10999, 1000},       {21999, 2000},
        {54999, 5000},       {109999, 10000},
        {219999, 20000},     {549999, 50000},
        {1099999, 100000},   {2199999, 200000},
        {5499999, 500000},   {10999999, 1000000},
        {21999999, 2000000}, {54999999, 5000000},
        {55000000, 5500000}, {60000000, 6000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemAxisStep(c.span), c.step) << c.span;
}

TEST(TickSteps, ComparisonAxesTakeTheTwoFourSeries)
{
    struct Case {
        std::int64_t span;
        int step;
    };
    // Eleven steps bound each step here too: 219 keeps 20, 220 takes 40, 440 jumps to 200.
    const Case cases[] = {
        {-1, 20},
        {0, 20},
        {219, 20},
        {220, 40},
        {439, 40},
        {440, 200},
        {2199, 200},
        {2200, 400},
        {4399, 400},
        {4400, 2000},
        {21999, 2000},
        {22000, 4000},
        {43999, 4000},
        {44000, 20000},
        {219999, 20000},
        {439999, 40000},
        {2199999, 200000},
        {4399999, 400000},
        {21999999, 2000000},
        {43999999, 4000000},
        {44000000, 4400000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareAxisStep(c.span), c.step) << c.span;
}

TEST(TickSteps, EachAxisStepComesFromItsOwnRange)
{
    TNVOXSetup s;
    s.XSt_It = 0;
    s.XEn_It = 1099;
    s.XSt_CA = -200;
    s.XEn_CA = 239; // span 439
    s.XSt_CB = 100;
    s.XEn_CB = 540; // span 440
    s.YSc = 123;
    updateTickSteps(s);
    EXPECT_EQ(s.XSc_It, 100);
    // Span 439 stays under the 440 boundary, so CA gets 40 while CB gets 200.
    EXPECT_EQ(s.XSc_CA, 40);
    EXPECT_EQ(s.XSc_CB, 200);
    EXPECT_EQ(s.YSc, 123) << "the depth step is not changed";

    // The widest range a settings file can hold does not overflow.
    s.XSt_It = std::numeric_limits<int>::min();
    s.XEn_It = std::numeric_limits<int>::max();
    updateTickSteps(s);
    // The span 4294967295 exceeds an int; its tenth, truncated, is the step.
    EXPECT_EQ(s.XSc_It, 429496729);
}
