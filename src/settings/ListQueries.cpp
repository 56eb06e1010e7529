/*
 * Small helpers over plain id lists: a yes/no membership test, adding or removing one id, finding
 * an id's position, and the ids two lists share in either order.
 */
#include "settings/NVOXSetup.h"

int TNVOXSetup::ListContains(const QList<int>& list, int id)
{
    return list.contains(id) ? 1 : 0;
}

// Adding never makes a duplicate, because the id is appended only when absent; removing takes out
// only the first copy, so a list that already held duplicates keeps the rest.
void TNVOXSetup::SetItemInList(QList<int>& list, int itemId, bool present)
{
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
    // A missing id yields list.size(), one past the last index, not -1; with [4, 9, 2], id 9 gives
    // 1 and id 7 gives 3.
    return static_cast<int>(index < 0 ? list.size() : index);
}

QList<int> TNVOXSetup::CommonItems(const QList<int>& a, const QList<int>& b)
{
    QList<int> common;
    // The result follows a's order and keeps a's duplicates; each contains() is a linear scan of
    // b, so the cost is the product of the two sizes.
    for (int id : a) {
        if (b.contains(id))
            common.append(id);
    }
    return common;
}

QList<int> TNVOXSetup::CommonItemsReversed(const QList<int>& a, const QList<int>& b)
{
    QList<int> common;
    // Same test as CommonItems, walked from a's end: with a = [1, 2, 3] and b = [3, 1], the result
    // is [3, 1].
    for (auto it = a.crbegin(); it != a.crend(); ++it) {
        if (b.contains(*it))
            common.append(*it);
    }
    return common;
}
