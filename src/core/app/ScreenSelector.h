// The machine's own screen selector: set value 400 and status flag 15 of the
// newest samples choose whether the program shows the graph, the current
// values or the set values while a pile is driven.
#pragma once

#include <optional>

class TPIn_Data;

namespace talvero {

enum class SelectorScreen {
    Graph,
    CurrentValues,
    SetValues,
};

// The screen to switch to after the newest sample, compared with the one
// before it; none when the selector did not change, when the record has fewer
// than two samples, for an unknown selector value, and for the two status
// screens over the relay link (which only ever returns to the graph).
std::optional<SelectorScreen> selectorScreen(const TPIn_Data& record, bool relayLink);

} // namespace talvero
