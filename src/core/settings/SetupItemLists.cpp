/*
 * Maps each list kind to a selection member of the settings record, its complement member and a
 * row limit, and turns these into the rows the settings window shows. buildItemListRows rebuilds
 * the complement and lays out the shown and available rows. shiftItems then edits the selection
 * through those same rows, so it needs rows built from the selection as it still is. The
 * comparison kind appends fixed and dependent rows, which are listed but never moved or counted.
 * The other functions judge drops between paired list codes and manage line colours within a
 * group.
 */
#include "core/settings/SetupItemLists.h"

#include <algorithm>

namespace talvero {

namespace {

struct KindFields {
    QList<int> TNVOXSetup::*selection;
    QList<int> TNVOXSetup::*complement;
    int limit;
};

// Indexed by kind, so the order must match the kind numbers: entry 1 is the comparison graph, with
// limit 8.
constexpr KindFields kKinds[kItemListKinds] = {
    {&TNVOXSetup::SelI, &TNVOXSetup::RestI, 12},
    {&TNVOXSetup::SelC, &TNVOXSetup::RestC, 8},
    {&TNVOXSetup::NS_Now, &TNVOXSetup::NS_NowRest, 13},
    {&TNVOXSetup::NS_Set, &TNVOXSetup::NS_SetRest, 9},
    {&TNVOXSetup::NS_J_Now, &TNVOXSetup::NS_J_NowRest, 13},
    {&TNVOXSetup::NS_J_Set, &TNVOXSetup::NS_J_SetRest, 9},
    {&TNVOXSetup::NS_A_Now, &TNVOXSetup::NS_A_NowRest, 13},
    {&TNVOXSetup::NS_A_Set, &TNVOXSetup::NS_A_SetRest, 9},
    {&TNVOXSetup::NS_V_Now, &TNVOXSetup::NS_V_NowRest, 13},
    {&TNVOXSetup::NS_V_Set, &TNVOXSetup::NS_V_SetRest, 9},
};

bool validKind(int kind)
{
    return kind >= 0 && kind < kItemListKinds;
}

bool isOwnerOfDependents(int id)
{
    // In the comparison lists, ids 600, 601 and 604 to 608 bring dependent rows after them.
    return id == 600 || id == 601 || (id >= 604 && id <= 608);
}

// The dependent rows of the owners met, in their fixed order.
void appendDependentRows(QList<int>& rows, const QList<int>& owners)
{
    const bool ref1 = owners.contains(600);
    const bool ref2 = owners.contains(601);
    if (ref1 && ref2) {
        // When both 600 and 601 are present their rows interleave: owners {600, 601, 605} give
        // 602, 603, 627, 628, 630.
        rows << 602 << 603 << 627 << 628;
    } else if (ref1) {
        rows << 602 << 627;
    } else if (ref2) {
        rows << 603 << 628;
    }
    for (int owner = 604; owner <= 608; ++owner) {
        // Owners 604 to 608 map to rows 629 to 633.
        if (owners.contains(owner))
            rows << owner + 25;
    }
}

// The positions in the selection of the counted shown rows, row by row.
QList<int> selectionPositions(const QList<int>& selection)
{
    QList<int> positions;
    for (qsizetype i = 0; i < selection.size(); ++i) {
        // Ids without a caption take no row, so row r stands for positions[r]. For a selection 5,
        // x, 8 where x has no caption, rows 0 and 1 map to positions 0 and 2.
        if (TNVOXSetup::ItemCaptionId(selection[i]) != 0)
            positions << static_cast<int>(i);
    }
    return positions;
}

} // namespace

int itemListLimit(int kind)
{
    return validKind(kind) ? kKinds[kind].limit : 0;
}

QList<int>* itemListSelection(TNVOXSetup& setup, int kind)
{
    return validKind(kind) ? &(setup.*kKinds[kind].selection) : nullptr;
}

int itemListDefaultsGroup(int kind)
{
    if (!validKind(kind))
        return -1;
    // Kinds 0 and 1 use groups 2 and 3, and kinds 2 to 9 use groups 7 to 14, so kind 4 uses group
    // 9.
    return kind < 2 ? kind + 2 : kind + 5;
}

bool isFixedCompareCode(int id)
{
    return id == 300 || id == 500 || id == 502 || id == 506 || id == 602 || id == 603
           || (id >= 627 && id <= 633);
}

ItemListRows buildItemListRows(TNVOXSetup& setup, int kind)
{
    ItemListRows rows;
    if (!validKind(kind))
        return rows;
    const QList<int>& selection = setup.*kKinds[kind].selection;
    setup.BuildUnselectedLists(selection);
    const bool compare = kind == kCompareGraphKind;

    QList<int> owners;
    for (int id : selection) {
        if (TNVOXSetup::ItemCaptionId(id) == 0)
            continue;
        rows.shown << id;
        if (isOwnerOfDependents(id))
            owners << id;
    }
    // Taken before the comparison extras are appended, so only the selection's own rows count
    // toward the limit and the moves.
    rows.shownCounted = static_cast<int>(rows.shown.size());
    if (compare) {
        rows.shown << 500 << 502 << 506 << 300;
        appendDependentRows(rows.shown, owners);
    }

    owners.clear();
    for (int id : setup.*kKinds[kind].complement) {
        // The item graph never offers ids 309 to 313. The comparison graph never offers its fixed
        // or dependent codes, because buildItemListRows adds those itself.
        if (kind == kItemGraphKind && id >= 309 && id <= 313)
            continue;
        if (compare && isFixedCompareCode(id))
            continue;
        if (TNVOXSetup::ItemCaptionId(id) == 0)
            continue;
        rows.available << id;
        if (isOwnerOfDependents(id))
            owners << id;
    }
    rows.availableCounted = static_cast<int>(rows.available.size());
    if (compare)
        appendDependentRows(rows.available, owners);
    return rows;
}

MoveButtonStates moveButtonStates(int counted, int limit)
{
    // At the limit only adding is off. With nothing shown only adding is on. With a single row, up
    // and down have nothing to swap with.
    if (counted >= limit)
        return {false, true, true, true, true};
    if (counted <= 0)
        return {true, false, false, false, false};
    if (counted == 1)
        return {true, true, true, false, false};
    return {true, true, true, true, true};
}

QList<int> shiftItems(TNVOXSetup& setup, int kind, ItemMove move, const ItemListRows& rows,
                      const QList<int>& selectedShown, const QList<int>& selectedAvailable)
{
    QList<int>* selection = itemListSelection(setup, kind);
    if (!selection)
        return {};
    const bool compare = kind == kCompareGraphKind;
    const auto isSelected = [](const QList<int>& selected, int row) { return selected.contains(row); };
    QList<int> reselect;

    switch (move) {
    case ItemMove::Add: {
        // The count leaves out the comparison extras. With limit 8 and 7 counted rows, only the
        // first selected available row is added.
        int count = 0;
        for (int id : rows.shown) {
            if (!compare || !isFixedCompareCode(id))
                ++count;
        }
        const int limit = itemListLimit(kind);
        for (qsizetype row = 0; row < rows.available.size() && count < limit; ++row) {
            const int id = rows.available[row];
            if (!isSelected(selectedAvailable, static_cast<int>(row)) || (compare && isFixedCompareCode(id)))
                continue;
            selection->append(id);
            ++count;
        }
        break;
    }
    case ItemMove::Remove: {
        // A row stands for its id at its place in the selection, which an id
        // that is never listed would shift: the row's id is looked up.
        QList<int> positions = selectionPositions(*selection);
        QList<int> removed;
        for (qsizetype row = 0; row < rows.shown.size(); ++row) {
            const int id = rows.shown[row];
            if (!isSelected(selectedShown, static_cast<int>(row)) || (compare && isFixedCompareCode(id)))
                continue;
            // The id check skips a row whose position no longer holds that row's id.
            if (row < positions.size() && selection->value(positions[row]) == id)
                removed << positions[row];
        }
        std::sort(removed.begin(), removed.end());
        // Removing from the highest position down keeps the positions still to be removed valid.
        for (auto it = removed.crbegin(); it != removed.crend(); ++it)
            selection->removeAt(*it);
        break;
    }
    case ItemMove::RemoveAll: selection->clear(); break;
    case ItemMove::Up: {
        const int m = rows.shownCounted;
        // A selected first row cancels the whole move. Swapping from the top down moves a run as
        // one block: with a, b, c, d and rows 2 and 3 selected, the result is a, c, d, b, and rows
        // 1 and 2 are selected again.
        if (isSelected(selectedShown, 0) || m == 0)
            break;
        const QList<int> positions = selectionPositions(*selection);
        for (int row = 1; row < m && row < positions.size(); ++row) {
            if (!isSelected(selectedShown, row))
                continue;
            selection->swapItemsAt(positions[row], positions[row - 1]);
            reselect << row - 1;
        }
        break;
    }
    case ItemMove::Down: {
        const int m = rows.shownCounted;
        if (m == 0 || isSelected(selectedShown, m - 1))
            break;
        const QList<int> positions = selectionPositions(*selection);
        // Mirrors Up from the second-to-last counted row upward; a selected last counted row
        // cancels the move.
        for (int row = std::min<int>(m, static_cast<int>(positions.size())) - 2; row >= 0; --row) {
            if (!isSelected(selectedShown, row))
                continue;
            selection->swapItemsAt(positions[row], positions[row + 1]);
            reselect << row + 1;
        }
        break;
    }
    }
    return reselect;
}

DropAction dropAction(int dragSource, int targetList)
{
    if (dragSource < 1 || dragSource > 8 || targetList < 1 || targetList > 8)
        return DropAction::None;
    // Odd codes are shown lists, and the next even code is their available list. Dragging from 3
    // onto 4 removes, from 4 onto 3 adds, and any other pair does nothing.
    const bool sourceShown = dragSource % 2 == 1;
    if (sourceShown && targetList == dragSource + 1)
        return DropAction::Remove;
    if (!sourceShown && targetList == dragSource - 1)
        return DropAction::Add;
    return DropAction::None;
}

bool isDragCursorList(int dragSource, int overList)
{
    if (dragSource < 1 || dragSource > 8 || overList < 1 || overList > 8)
        return false;
    // (code + 1) / 2 numbers the pair, so 5 and 6 both give 3, and the cursor shows over either
    // list of the drag's own pair.
    return (dragSource + 1) / 2 == (overList + 1) / 2;
}

int lineOfColour(const LineList& lines, std::int32_t colour)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Null entries are skipped, and the first line carrying the colour is the one returned.
        if (lines[i] && lines[i]->mColour == colour)
            return static_cast<int>(i);
    }
    return static_cast<int>(lines.size());
}

int checkLineColour(const LineList& lines, int lineIndex, std::int32_t chosen)
{
    const int holder = lineOfColour(lines, chosen);
    // Only the first holder is compared, so a colour held first by this line counts as its own
    // even if a later line also has it.
    if (holder == lines.size())
        return 1;
    return holder == lineIndex ? 0 : -1;
}

void setLineColour(LineList& lines, int lineIndex, std::int32_t colour, bool compareGroup)
{
    if (lineIndex < 0 || lineIndex >= lines.size() || !lines[lineIndex])
        return;
    LineDefinition& line = *lines[lineIndex];
    line.mColour = colour;
    if (compareGroup && line.mItemId >= 609 && line.mItemId <= 617) {
        const int twin = TNVOXSetup::IndexOfLine(lines, line.mItemId + 9);
        if (twin < lines.size())
            lines[twin]->mColour = colour;
    }
}

} // namespace talvero
