/*
 * Picks the tick step of each value axis from the span of that axis. The item axis steps through
 * 1, 2 and 5 times powers of ten. The compare axes step through 2 and 4 times powers of ten. Each
 * takes the first step whose elevenfold exceeds the span, or a tenth of the span past the table's
 * end. updateTickSteps writes the three steps back into the setup.
 */
#include "core/graph/TickSteps.h"

#include "core/settings/NVOXSetup.h"

#include <algorithm>
#include <array>
#include <limits>

namespace talvero {

namespace {

// Each limit is eleven times its step: the first step whose limit lies above
// the span.
constexpr std::array<int, 18> kItemSteps = {10,     20,     50,     100,     200,     500,
                                            1000,   2000,   5000,   10000,   20000,   50000,
                                            100000, 200000, 500000, 1000000, 2000000, 5000000};
constexpr std::array<int, 12> kCompareSteps = {20,    40,    200,    400,    2000,    4000,
                                               20000, 40000, 200000, 400000, 2000000, 4000000};

template <std::size_t N>
int stepFor(const std::array<int, N>& steps, std::int64_t span)
{
    for (int step : steps) {
        // For a span of 250, the limits are 110, 220 and 550, so the step is 50. A negative span,
        // with the end before the start, gives the first step.
        if (std::int64_t{step} * 11 > span)
            return step;
    }
    // Past the table's last limit the step is a tenth of the span, capped at the largest int.
    const std::int64_t tenth = span / 10;
    return static_cast<int>(std::min<std::int64_t>(tenth, std::numeric_limits<int>::max()));
}

std::int64_t spanOf(int start, int end)
{
    // The difference is taken in 64 bits, so opposite extreme ints do not overflow.
    return std::int64_t{end} - start;
}

} // namespace

int itemAxisStep(std::int64_t span)
{
    return stepFor(kItemSteps, span);
}

int compareAxisStep(std::int64_t span)
{
    return stepFor(kCompareSteps, span);
}

void updateTickSteps(TNVOXSetup& setup)
{
    setup.XSc_It = itemAxisStep(spanOf(setup.XSt_It, setup.XEn_It));
    setup.XSc_CA = compareAxisStep(spanOf(setup.XSt_CA, setup.XEn_CA));
    setup.XSc_CB = compareAxisStep(spanOf(setup.XSt_CB, setup.XEn_CB));
}

} // namespace talvero
