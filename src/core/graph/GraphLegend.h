// The lines the graph window offers a button for, in the current layout, and
// the moves of the layer buttons that change their drawing order.
#pragma once

#include <QList>
#include <cstdint>
#include <vector>

struct TNVOXSetup;

namespace talvero {

inline constexpr int kLegendEntries = 12;

// One line button: the selected id it stands for, whether its line is shown,
// the catalogue id of its caption and the colour of its line (0 when no line
// has the id).
struct LegendEntry {
    int itemId = 0;
    bool shown = false;
    int captionId = 0;
    std::int32_t colour = 0;

    bool operator==(const LegendEntry&) const = default;
};

// The selected lines of the layout in order, at most twelve.
std::vector<LegendEntry> legendEntries(const TNVOXSetup& setup, int graphMode);

// The selected ids of the layout, whose order is the drawing order.
QList<int>& selectedIds(TNVOXSetup& setup, int graphMode);

// The selected line index for `count` selected lines: an index past the
// last becomes the last one, -1 when there are none.
int clampSelectedLine(int index, int count);

// Moves entry `index` one place earlier (direction -1) or later (+1) and the
// index with it; false, with nothing changed, when it is at that end of the
// list or outside it.
[[nodiscard]] bool moveSelectedId(QList<int>& ids, int& index, int direction);

} // namespace talvero
