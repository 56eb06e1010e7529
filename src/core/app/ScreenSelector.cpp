/*
 * Chooses the screen to switch to by comparing selector value 400 of the two newest samples; a
 * change of status flag 15 between them overrides the selector.
 */
#include "core/app/ScreenSelector.h"

#include "core/data/PInData.h"

namespace talvero {

namespace {
constexpr int kSelectorItem = 400;
constexpr int kSetScreenFlag = 15;
} // namespace

std::optional<SelectorScreen> selectorScreen(const TPIn_Data& record, bool relayLink)
{
    const std::size_t count = record.mUnits.size();
    if (count < 2)
        return std::nullopt;
    const TPIn_Unit& newest = *record.mUnits[count - 1];
    const TPIn_Unit& previous = *record.mUnits[count - 2];
    int selected = newest.GetItemValue(kSelectorItem);
    int before = previous.GetItemValue(kSelectorItem);
    // The flag asks for the set values on its own, whatever the selector says.
    if (newest.GetFlag(kSetScreenFlag) != previous.GetFlag(kSetScreenFlag)) {
        // A flag that became 1 selects the set values (2), any other change the graph (0); before
        // is set to -1, which matches neither, so the equality test below cannot drop this forced
        // choice.
        selected = newest.GetFlag(kSetScreenFlag) == 1 ? 2 : 0;
        before = -1;
    }
    if (selected == before)
        return std::nullopt;
    switch (selected) {
    case 0: return SelectorScreen::Graph;
    case 1: return relayLink ? std::nullopt : std::optional(SelectorScreen::CurrentValues);
    case 2: return relayLink ? std::nullopt : std::optional(SelectorScreen::SetValues);
    default: return std::nullopt;
    }
}

} // namespace talvero
