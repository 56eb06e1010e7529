#include "core/app/UiState.h"

namespace talvero {

std::optional<UiStateRules> uiStateRules(int state)
{
    //                 graph  drops  sts/gram dl/setup start  stop   menus  regist data   compare slot0
    //                 screens exit
    static const UiStateRules rules[] = {
        /* idle      */ {true, true, true, true, false, false, true, true, true, true, true, true, true},
        /* busy      */
        {false, false, false, false, false, false, false, false, false, false, false, false, false},
        /* connected */ {true, true, true, true, true, false, true, true, true, true, true, true, true},
        /* receiving */ {true, false, true, true, false, true, false, true, false, false, false, true, true},
        /* preview   */
        {true, false, false, false, false, false, false, false, false, false, false, false, true},
    };
    if (state < 0 || state > 4)
        return std::nullopt;
    return rules[state];
}

} // namespace talvero
