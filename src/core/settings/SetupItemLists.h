// The paired lists of the settings window: a list of shown items beside a
// list of available ones, for the item graph, the comparison graph and the
// status panel's current and set values of each press-in mode. Rows, moves,
// limits, drag and drop between the two lists, line colours and the defaults
// of a group, as plain functions of the settings record.
#pragma once

#include "core/settings/NVOXSetup.h"

#include <QList>

namespace talvero {

// List kinds: 0 item graph, 1 comparison graph, 2/4/6/8 current values and
// 3/5/7/9 set values of the modes Standard, Water Jetting, Brisant, Rotary.
inline constexpr int kItemGraphKind = 0;
inline constexpr int kCompareGraphKind = 1;
inline constexpr int kItemListKinds = 10;
inline constexpr int kPressInModes = 4;

// The shown list may hold at most this many counted rows (12, 8, 13, 9);
// 0 for a kind outside 0 to 9.
int itemListLimit(int kind);
// The selection a kind edits; null for a kind outside 0 to 9.
QList<int>* itemListSelection(TNVOXSetup& setup, int kind);
// The defaults group of the record that Back to default applies (2, 3, 7 to
// 14); -1 for a kind outside 0 to 9.
int itemListDefaultsGroup(int kind);
// The status kinds of a press-in mode (0 to 3).
inline int currentValueKind(int mode)
{
    return 2 + 2 * mode;
}
inline int setValueKind(int mode)
{
    return 3 + 2 * mode;
}

// Comparison ids that the moves skip: the fixed rows 300, 500, 502, 506 and
// the dependent rows 602, 603, 627 to 633.
bool isFixedCompareCode(int id);

// Both lists of a group as rows of item ids. counted rows of the shown list
// come first and are the selection's listed ids; the comparison group adds
// its fixed and dependent rows after them, and dependent rows after the
// counted rows of the available list.
struct ItemListRows {
    QList<int> shown;
    int shownCounted = 0;
    QList<int> available;
    int availableCounted = 0;
};

// Recomputes the group's complement in the record, then builds its rows.
// Ids without a caption are never listed.
ItemListRows buildItemListRows(TNVOXSetup& setup, int kind);

struct MoveButtonStates {
    bool add = false;
    bool remove = false;
    bool removeAll = false;
    bool up = false;
    bool down = false;

    bool operator==(const MoveButtonStates&) const = default;
};
MoveButtonStates moveButtonStates(int counted, int limit);

enum class ItemMove {
    Add,
    Remove,
    RemoveAll,
    Up,
    Down
};

// One move of a group on the rows as they were built. selectedShown and
// selectedAvailable are row indexes of the selected rows. Returns the shown
// rows to select again after an up or down move (empty otherwise).
QList<int> shiftItems(TNVOXSetup& setup, int kind, ItemMove move, const ItemListRows& rows,
                      const QList<int>& selectedShown, const QList<int>& selectedAvailable);

// Drag sources: 1/2 item graph shown/available, 3/4 comparison, 5/6 current
// values, 7/8 set values; 0 or -1 no drag.
enum class DropAction {
    None,
    Add,
    Remove
};
// What a release over the list with the given code does after a drag began
// in the source list.
DropAction dropAction(int dragSource, int targetList);
// Whether the list under the mouse shows the drag cursor.
bool isDragCursorList(int dragSource, int overList);

// Whether a row of a comparison list is drawn in black (a counted row) or in
// silver (fixed and dependent rows).
inline bool isCountedRow(int row, int counted)
{
    return row < counted;
}

// The outcome of a colour chosen for the line at lineIndex: 1 free, 0 the
// line's own colour (nothing to do), -1 another line of the group carries it.
int checkLineColour(const LineList& lines, int lineIndex, std::int32_t chosen);
// The line that the colour sample stands for: the first line whose pen
// colour is the sample's; the list's size when none has it.
int lineOfColour(const LineList& lines, std::int32_t colour);
// Gives the line its colour; in the comparison group a torque-axis line 609
// to 617 passes it to its twin id + 9.
void setLineColour(LineList& lines, int lineIndex, std::int32_t colour, bool compareGroup);

} // namespace talvero
