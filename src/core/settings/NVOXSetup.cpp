/*
 * Marks every cached reference line (two piles, seven lines each) and comparison line (five piles,
 * four lines each) invalid and empties its stored points.
 */
#include "core/settings/NVOXSetup.h"

using namespace talvero;

void TNVOXSetup::ClearReferenceLineCache()
{
    for (int pile = 0; pile < 2; ++pile) {
        for (int line = 0; line < 7; ++line) {
            BaseLineValid[pile][line] = false;
            BaseLineCache[pile][line].clear();
        }
    }
    for (int pile = 0; pile < 5; ++pile) {
        for (int line = 0; line < 4; ++line) {
            CompLineValid[pile][line] = false;
            CompLineCache[pile][line].clear();
        }
    }
}
