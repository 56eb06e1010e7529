#include "core/graph/DepthWindow.h"

#include "core/settings/NVOXSetup.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace talvero {

namespace {

using Wide = std::int64_t;

constexpr Wide kOneMetre = 100;

// Depths come from files and settings the user may have edited: the sums are
// formed wide and brought back within half the int range, so that the
// differences the drawing forms from them cannot overflow either.
int narrow(Wide v)
{
    return static_cast<int>(
        std::clamp<Wide>(v, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

Wide absMod100(Wide v)
{
    return (v < 0 ? -v : v) % kOneMetre;
}

} // namespace

DepthWindow updateDepthWindow(const TNVOXSetup& setup, std::optional<DataExtent> extent, bool inRedraw,
                              DepthScroll& scroll)
{
    const Wide ySt = setup.YSt;
    const Wide yEn = setup.YEn;
    // Shallowest and deepest data with the pile's start depth added.
    Wide a = 0;
    Wide b = 0;
    if (extent) {
        a = Wide{extent->lower} + setup.StartDepth;
        b = Wide{extent->upper} + setup.StartDepth;
    }

    Wide start = 0;
    Wide end = 0;
    Wide span = 0;
    bool scrollable = false;
    Wide pos = 0;
    Wide smin = 0;
    Wide smax = 0;

    if (setup.AutoRng) {
        start = ySt;
        end = yEn;
        if (extent && a + 1 < ySt) {
            const Wide x = a - kOneMetre;
            start = x + absMod100(x);
        }
        if (extent && b > yEn) {
            const Wide y = b + kOneMetre;
            end = y - absMod100(y);
        }
        span = end - start;
    } else {
        span = yEn - ySt;
        smin = ySt;
        smax = ySt;
        if (extent) {
            if (a + 1 < ySt)
                smin = a - kOneMetre;
            if (b > yEn)
                smax = b + kOneMetre - span;
        }
        scrollable = smax != smin;
        pos = inRedraw ? Wide{scroll.position} - scroll.tag : ySt;
        if (smax < pos)
            pos = smax;
        else if (setup.AutoScr && !inRedraw)
            pos = smax;
        else if (smin > scroll.position)
            pos = smin;
        start = pos;
        end = pos + span;
    }

    DepthWindow window;
    window.start = narrow(start);
    window.end = narrow(end);
    window.span = narrow(span);
    scroll.enabled = scrollable;
    if (scrollable) {
        const Wide shift = smax < 0 ? -smax : 0;
        scroll.tag = narrow(shift);
        scroll.position = narrow(pos + shift);
        scroll.minimum = narrow(smin + shift);
        scroll.maximum = narrow(smax + shift + kOneMetre);
        scroll.pageSize = static_cast<int>(kOneMetre);
    } else {
        scroll.tag = 0;
    }
    return window;
}

} // namespace talvero
