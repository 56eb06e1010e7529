// The automatic steps of the horizontal axes: a 1-2-5 series for the item
// graph and a 2-4 series for the two comparison graphs, chosen so that an
// axis shows about ten steps.
#pragma once

#include <cstdint>

struct TNVOXSetup;

namespace talvero {

// The step for an axis spanning end - start; a span of 0 or less takes the
// first step, a span beyond the table a tenth of itself.
int itemAxisStep(std::int64_t span);
int compareAxisStep(std::int64_t span);

// XSc_It, XSc_CA and XSc_CB from the ranges XSt/XEn of their axes.
void updateTickSteps(TNVOXSetup& setup);

} // namespace talvero
