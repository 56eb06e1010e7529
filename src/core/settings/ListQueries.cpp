/*
 * Small static helpers over item-id lists and line-definition lists, plus the rebuild of a
 * selection's complement. Lookups that find nothing return the list's size instead of -1, and
 * FindLineColour relies on that from IndexOfLine. BuildUnselectedLists tells the selections apart
 * by address, not by contents, so only the record's own members SelI, SelC and the eight status
 * selections are recognised.
 */
#include "core/settings/NVOXSetup.h"

using namespace talvero;

void TNVOXSetup::SetItemInList(QList<int>& list, int itemId, bool present)
{
    // Adding an id already present changes nothing, so the list never gains a duplicate through
    // this call; removal drops only the first match.
    if (present) {
        if (!list.contains(itemId))
            list.append(itemId);
    } else {
        list.removeOne(itemId);
    }
}

int TNVOXSetup::IndexOfItem(const QList<int>& list, int id)
{
    const qsizetype index = list.indexOf(id);
    // A missing id maps to the size: for {5, 9} and id 7 the result is 2.
    return static_cast<int>(index < 0 ? list.size() : index);
}

QList<int> TNVOXSetup::CommonItems(const QList<int>& a, const QList<int>& b)
{
    QList<int> common;
    for (int id : a) {
        if (b.contains(id))
            common.append(id);
    }
    return common;
}

QList<int> TNVOXSetup::CommonItemsReversed(const QList<int>& a, const QList<int>& b)
{
    QList<int> common;
    // Keeps the order of a, walked backwards: a = {1, 2, 3} and b = {3, 1} give {3, 1}.
    for (auto it = a.crbegin(); it != a.crend(); ++it) {
        if (b.contains(*it))
            common.append(*it);
    }
    return common;
}

int TNVOXSetup::FindLineColour(const LineList& lines, int itemId)
{
    const int index = IndexOfLine(lines, itemId);
    // IndexOfLine only returns the index of a non-null line, so any index below the size is safe
    // to dereference.
    return index < lines.size() ? lines[index]->mColour : 0;
}

int TNVOXSetup::IndexOfLine(const LineList& lines, int itemId)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] && lines[i]->mItemId == itemId)
            return static_cast<int>(i);
    }
    return static_cast<int>(lines.size());
}

void TNVOXSetup::BuildUnselectedLists(const QList<int>& selection)
{
    struct StatusPair {
        const QList<int>* selection;
        const QList<int>* candidates;
        QList<int>* complement;
    };
    const StatusPair statusPairs[] = {
        {&NS_Now, &NowItems, &NS_NowRest},     {&NS_J_Now, &NowItems, &NS_J_NowRest},
        {&NS_A_Now, &NowItems, &NS_A_NowRest}, {&NS_V_Now, &NowItems, &NS_V_NowRest},
        {&NS_Set, &SetItems, &NS_SetRest},     {&NS_J_Set, &SetItems, &NS_J_SetRest},
        {&NS_A_Set, &SetItems, &NS_A_SetRest}, {&NS_V_Set, &SetItems, &NS_V_SetRest},
    };
    const auto fillFromLines = [&selection](const LineList& lines, QList<int>& complement) {
        // Cleared first so a repeated rebuild does not append the same ids again.
        complement.clear();
        for (const auto& line : lines) {
            // Null line entries are skipped; the complement follows the order of the line list.
            if (line && !selection.contains(line->mItemId))
                complement.append(line->mItemId);
        }
    };
    // A copy of SelI with the same contents matches neither branch nor any status pair, so nothing
    // is rebuilt.
    if (&selection == &SelI) {
        fillFromLines(LinesI, RestI);
        return;
    }
    if (&selection == &SelC) {
        fillFromLines(LinesC, RestC);
        return;
    }
    for (const StatusPair& pair : statusPairs) {
        if (pair.selection != &selection)
            continue;
        pair.complement->clear();
        // Status complements come from NowItems or SetItems, not from a line list, and keep that
        // list's order.
        for (int id : *pair.candidates) {
            if (!selection.contains(id))
                pair.complement->append(id);
        }
        return;
    }
}
