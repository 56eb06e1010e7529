/*
 * Checks the rules behind the setup page's item lists against a TNVOXSetup reset with
 * SetDefault(0). The rules cover which selection list, limit and defaults group each list kind
 * uses, and how buildItemListRows splits ids into shown and available rows. They also cover when
 * the move buttons are enabled, how shiftItems writes moves back into the selection, which drops
 * between lists act, and how line colours are checked and shared. Every move case rebuilds
 * ItemListRows from the current selection before calling shiftItems, because shiftItems takes row
 * positions into those rows, not ids.
 */
#include "core/settings/SetupItemLists.h"

#include <gtest/gtest.h>
#include <vector>

using namespace talvero;

namespace {

// Every case starts from the group-0 defaults, so expected row lists follow the default selections
// and line colours.
TNVOXSetup defaults()
{
    TNVOXSetup setup;
    setup.SetDefault(0);
    return setup;
}

// Qt's list comparison hands a null pointer to memcmp when both lists are
// empty; vectors compare the same lists without it.
std::vector<int> ids(const QList<int>& list)
{
    return {list.begin(), list.end()};
}

// Gives the row positions 0 to size - 1, so a case can select a whole list; allRows(8) yields {0,
// ..., 7}.
QList<int> allRows(int size)
{
    QList<int> rows;
    for (int i = 0; i < size; ++i)
        rows << i;
    return rows;
}

} // namespace

TEST(SetupItemLists, KindsEditTheirOwnSelectionWithTheirLimit)
{
    TNVOXSetup setup = defaults();
    struct Case {
        int kind;
        QList<int>* selection;
        int limit;
        int defaults;
    };
    // Kinds 2 to 9 come in pairs, an even Now list with limit 13 and an odd Set list with limit 9,
    // each with its own defaults group; kinds 10 and -1 are out of range and give a null
    // selection, limit 0 and group -1.
    const Case cases[] = {
        {0, &setup.SelI, 12, 2},      {1, &setup.SelC, 8, 3},      {2, &setup.NS_Now, 13, 7},
        {3, &setup.NS_Set, 9, 8},     {4, &setup.NS_J_Now, 13, 9}, {5, &setup.NS_J_Set, 9, 10},
        {6, &setup.NS_A_Now, 13, 11}, {7, &setup.NS_A_Set, 9, 12}, {8, &setup.NS_V_Now, 13, 13},
        {9, &setup.NS_V_Set, 9, 14},  {10, nullptr, 0, -1},        {-1, nullptr, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itemListSelection(setup, c.kind), c.selection) << c.kind;
        EXPECT_EQ(itemListLimit(c.kind), c.limit) << c.kind;
        EXPECT_EQ(itemListDefaultsGroup(c.kind), c.defaults) << c.kind;
    }
    // The mode argument picks one Now/Set pair: mode 2 gives kind 6 (NS_A_Now) and mode 3 gives
    // kind 9 (NS_V_Set) in the table above.
    EXPECT_EQ(currentValueKind(2), 6);
    EXPECT_EQ(setValueKind(3), 9);
}

TEST(SetupItemLists, ComparisonRowsAddFixedAndDependentRows)
{
    TNVOXSetup setup = defaults();
    struct Case {
        QList<int> selection;
        QList<int> shown;
        QList<int> available;
        int availableCounted;
    };
    // Shown rows are the counted selection, then 500 502 506 300 always, then dependents of the
    // selected owners (600 brings 602 and 627, 601 brings 603 and 628, 606 brings 631).
    // availableCounted counts only unselected owners: in the empty case 501 503 507 600 601 604 to
    // 608 make 10, and the 9 dependents after them do not count.
    const Case cases[] = {
        // The default selection: every owner shown, nothing but 503 and 507 left.
        {{501, 600, 601, 604, 605, 606, 607, 608},
         {501, 600, 601, 604, 605, 606, 607, 608, 500, 502, 506,
          300, 602, 603, 627, 628, 629, 630, 631, 632, 633},
         {503, 507},
         2},
        // Reference 1 alone: its alert line and elapsed time follow it.
        {{600},
         {600, 500, 502, 506, 300, 602, 627},
         {501, 503, 507, 601, 604, 605, 606, 607, 608, 603, 628, 629, 630, 631, 632, 633},
         9},
        {{601, 606},
         {601, 606, 500, 502, 506, 300, 603, 628, 631},
         {501, 503, 507, 600, 604, 605, 607, 608, 602, 627, 629, 630, 632, 633},
         8},
        {{},
         {500, 502, 506, 300},
         {501, 503, 507, 600, 601, 604, 605, 606, 607, 608, 602, 603, 627, 628, 629, 630, 631, 632, 633},
         10},
    };
    for (const Case& c : cases) {
        setup.SelC = c.selection;
        const ItemListRows rows = buildItemListRows(setup, kCompareGraphKind);
        EXPECT_EQ(rows.shown, c.shown);
        // Fixed and dependent rows never add to shownCounted.
        EXPECT_EQ(rows.shownCounted, c.selection.size());
        EXPECT_EQ(rows.available, c.available);
        EXPECT_EQ(rows.availableCounted, c.availableCounted);
    }
}

// Id 9 is in SelI but not shown, so shownCounted is 2, not 3. Ids 309 to 313 stay in RestI yet are
// filtered out of the available rows.
TEST(SetupItemLists, ItemRowsSkipSpeedsAndUncaptionedIds)
{
    TNVOXSetup setup = defaults();
    setup.SelI = {500, 9, 501};
    const ItemListRows rows = buildItemListRows(setup, kItemGraphKind);
    EXPECT_EQ(rows.shown, (QList<int>{500, 501}));
    EXPECT_EQ(rows.shownCounted, 2);
    for (int id : {9, 309, 310, 311, 312, 313, 500, 501})
        EXPECT_FALSE(rows.available.contains(id)) << id;
    EXPECT_TRUE(rows.available.contains(13));
    EXPECT_TRUE(setup.RestI.contains(309)); // the complement itself keeps them
}

TEST(SetupItemLists, ButtonStatesFromCountAndLimit)
{
    struct Case {
        int counted;
        int limit;
        MoveButtonStates states;
    };
    // The first flag stays on while counted is below limit. At zero only it is on, one item turns
    // on the next two, and two or more turn on all the rest. {1, 1} shows that a full list turns
    // the first flag off even with one item.
    const Case cases[] = {
        {0, 12, {true, false, false, false, false}}, {1, 12, {true, true, true, false, false}},
        {2, 12, {true, true, true, true, true}},     {11, 12, {true, true, true, true, true}},
        {12, 12, {false, true, true, true, true}},   {1, 1, {false, true, true, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveButtonStates(c.counted, c.limit), c.states) << c.counted << " of " << c.limit;
}

TEST(SetupItemLists, MovesOfTheItemGraph)
{
    struct Case {
        const char* what;
        QList<int> selection;
        ItemMove move;
        QList<int> selectedShown;
        QList<int> selectedAvailableIds;
        QList<int> after;
        QList<int> reselect;
    };
    // Ten ids under the limit of 12 leave room for two, so of the five selected available ids only
    // the two first in available-list order go in, which the case expects to be 403 and 408.
    const QList<int> ten{500, 501, 502, 503, 504, 505, 406, 407, 401, 402};
    const Case cases[] = {
        {"add stops at the limit, in available-list order",
         ten,
         ItemMove::Add,
         {},
         {300, 403, 408, 409, 410},
         ten + QList<int>{403, 408},
         {}},
        {"add at the limit adds nothing",
         ten + QList<int>{403, 408},
         ItemMove::Add,
         {},
         {300},
         ten + QList<int>{403, 408},
         {}},
        {"remove several", {500, 501, 502, 503}, ItemMove::Remove, {1, 3}, {}, {500, 502}, {}},
        {"remove all", {500, 501, 502}, ItemMove::RemoveAll, {}, {}, {}, {}},
        {"up moves a block", {500, 501, 502, 503}, ItemMove::Up, {2, 3}, {}, {500, 502, 503, 501}, {1, 2}},
        {"up with the first row selected moves nothing",
         {500, 501, 502, 503},
         ItemMove::Up,
         {0, 2},
         {},
         {500, 501, 502, 503},
         {}},
        {"down moves a block",
         {500, 501, 502, 503},
         ItemMove::Down,
         {0, 1},
         {},
         {502, 500, 501, 503},
         {2, 1}},
        {"down with the last row selected moves nothing",
         {500, 501, 502, 503},
         ItemMove::Down,
         {1, 3},
         {},
         {500, 501, 502, 503},
         {}},
    };
    for (const Case& c : cases) {
        TNVOXSetup setup = defaults();
        setup.SelI = c.selection;
        const ItemListRows rows = buildItemListRows(setup, kItemGraphKind);
        QList<int> selectedAvailable;
        // Selections are row positions, so ids are turned into indices in the freshly built
        // available list.
        for (int id : c.selectedAvailableIds)
            selectedAvailable << static_cast<int>(rows.available.indexOf(id));
        // The returned rows are what to select after the move: Up on {2, 3} gives {1, 2}, and Down
        // on {0, 1} gives {2, 1}. A move that is refused returns nothing.
        const QList<int> reselect =
            shiftItems(setup, kItemGraphKind, c.move, rows, c.selectedShown, selectedAvailable);
        EXPECT_EQ(ids(setup.SelI), ids(c.after)) << c.what;
        EXPECT_EQ(ids(reselect), ids(c.reselect)) << c.what;
    }
}

TEST(SetupItemLists, ComparisonMovesSkipFixedAndDependentRows)
{
    // With selection {501, 600}, only the first two of the eight shown rows are counted.
    TNVOXSetup setup = defaults();
    setup.SelC = {501, 600};
    ItemListRows rows = buildItemListRows(setup, kCompareGraphKind);
    // Rows: 501 600 | 500 502 506 300 602 627. Removing everything selected
    // takes only the two counted ids.
    static_cast<void>(shiftItems(setup, kCompareGraphKind, ItemMove::Remove, rows, allRows(8), {}));
    // Rows 2 to 7 are fixed or dependent, so only 501 and 600 are removed.
    EXPECT_TRUE(setup.SelC.isEmpty());

    setup.SelC = {501, 600};
    rows = buildItemListRows(setup, kCompareGraphKind);
    // Down over the whole shown list: row m - 1 (600) is selected, nothing moves.
    static_cast<void>(shiftItems(setup, kCompareGraphKind, ItemMove::Down, rows, {1, 4}, {}));
    EXPECT_EQ(setup.SelC, (QList<int>{501, 600}));
    // A fixed row below the counted ones is not a row m - 1.
    static_cast<void>(shiftItems(setup, kCompareGraphKind, ItemMove::Down, rows, {0, 2}, {}));
    EXPECT_EQ(setup.SelC, (QList<int>{600, 501}));

    // Adding: dependent rows of the available list are skipped and the fixed
    // rows never count toward the limit of 8.
    setup.SelC = {501, 503, 507, 600, 601, 604, 605};
    rows = buildItemListRows(setup, kCompareGraphKind);
    ASSERT_EQ(rows.available, (QList<int>{606, 607, 608, 631, 632, 633}));
    // Row 3 is 631, a dependent row, so it is skipped. Rows 1 and 2 are 607 and 608, and with one
    // slot left only 607 goes in.
    static_cast<void>(shiftItems(setup, kCompareGraphKind, ItemMove::Add, rows, {}, {3, 1, 2}));
    EXPECT_EQ(setup.SelC, (QList<int>{501, 503, 507, 600, 601, 604, 605, 607}));
}

// Rows map back to the ids they show, not to the same index in the selection.
TEST(SetupItemLists, RemoveTakesTheRowsIdWhenAnUnlistedIdComesFirst)
{
    TNVOXSetup setup = defaults();
    setup.SelI = {9, 500, 501, 502};
    const ItemListRows rows = buildItemListRows(setup, kItemGraphKind);
    ASSERT_EQ(rows.shown, (QList<int>{500, 501, 502}));
    // Shown row 1 is 501, while SelI[1] is 500; 501 is the one removed.
    static_cast<void>(shiftItems(setup, kItemGraphKind, ItemMove::Remove, rows, {1}, {}));
    EXPECT_EQ(setup.SelI, (QList<int>{9, 500, 502}));
    // After the removal shown row 1 is 502, which swaps with 500 while the unshown 9 keeps its
    // place.
    static_cast<void>(
        shiftItems(setup, kItemGraphKind, ItemMove::Up, buildItemListRows(setup, kItemGraphKind), {1}, {}));
    EXPECT_EQ(setup.SelI, (QList<int>{9, 502, 500}));
}

TEST(SetupItemLists, StatusMovesChangeOnlyTheirMode)
{
    // The current-value kind of mode 2 edits NS_A_Now only, so clearing it leaves NS_Now
    // untouched, and its defaults group restores the cleared list.
    TNVOXSetup setup = defaults();
    const QList<int> standard = setup.NS_Now;
    const QList<int> brisant = setup.NS_A_Now;
    const int kind = currentValueKind(2);
    const ItemListRows rows = buildItemListRows(setup, kind);
    static_cast<void>(shiftItems(setup, kind, ItemMove::RemoveAll, rows, {}, {}));
    EXPECT_TRUE(setup.NS_A_Now.isEmpty());
    EXPECT_EQ(setup.NS_Now, standard);
    setup.SetDefault(itemListDefaultsGroup(kind));
    EXPECT_EQ(setup.NS_A_Now, brisant);
}

TEST(SetupItemLists, DropsBetweenTheTwoListsOfAGroupOnly)
{
    struct Case {
        int source;
        int target;
        DropAction action;
        bool dragCursor;
    };
    // Lists pair up as (1, 2), (3, 4) and (7, 8). A drop from the odd list into the even one
    // removes, and the reverse adds. A drop on its own list does nothing but keeps the drag
    // cursor. Drops across pairs, or from list 0 or -1, do neither.
    const Case cases[] = {
        {1, 2, DropAction::Remove, true}, {2, 1, DropAction::Add, true},    {3, 4, DropAction::Remove, true},
        {4, 3, DropAction::Add, true},    {7, 8, DropAction::Remove, true}, {8, 7, DropAction::Add, true},
        {1, 1, DropAction::None, true},   {2, 3, DropAction::None, false},  {1, 4, DropAction::None, false},
        {0, 2, DropAction::None, false},  {-1, 1, DropAction::None, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dropAction(c.source, c.target), c.action) << c.source << " to " << c.target;
        EXPECT_EQ(isDragCursorList(c.source, c.target), c.dragCursor) << c.source << " over " << c.target;
    }
}

TEST(SetupItemLists, ColourInUseIsRefusedAndTwinsFollow)
{
    TNVOXSetup setup = defaults();
    LineList& lines = setup.LinesC;
    // Positions come from the line id, since LinesC is indexed by row, not by id.
    const int ref1 = TNVOXSetup::IndexOfLine(lines, 600);
    const std::int32_t former = lines[ref1]->mColour;
    const std::int32_t fresh = 0x123456;
    const std::int32_t comp1 = TNVOXSetup::FindLineColour(lines, 604);

    EXPECT_EQ(lineOfColour(lines, former), ref1);
    // A colour no line uses gives lines.size() instead of an index.
    EXPECT_EQ(lineOfColour(lines, 0x654321), lines.size());
    // checkLineColour returns 0 for an unchanged colour, -1 for a colour another line holds (here
    // the line of 604), and 1 for a free one.
    EXPECT_EQ(checkLineColour(lines, ref1, former), 0);
    EXPECT_EQ(checkLineColour(lines, ref1, comp1), -1);
    ASSERT_EQ(checkLineColour(lines, ref1, fresh), 1);
    setLineColour(lines, ref1, fresh, true);
    EXPECT_EQ(lines[ref1]->mColour, fresh);
    // The torque-axis counterparts 609 and 618 keep the former colour, so it
    // stays taken.
    EXPECT_EQ(TNVOXSetup::FindLineColour(lines, 609), former);
    EXPECT_EQ(checkLineColour(lines, ref1, former), -1);

    // A torque-axis line of the first set passes its colour to its twin.
    const int torque = TNVOXSetup::IndexOfLine(lines, 610);
    setLineColour(lines, torque, 0x0000AA, true);
    EXPECT_EQ(TNVOXSetup::FindLineColour(lines, 619), 0x0000AA);
    // Not so in the item graph, and not for the second set.
    const int second = TNVOXSetup::IndexOfLine(lines, 620);
    setLineColour(lines, second, 0x0000BB, true);
    EXPECT_NE(TNVOXSetup::FindLineColour(lines, 629), 0x0000BB);
}
