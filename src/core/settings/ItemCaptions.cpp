/*
 * Maps item ids to caption ids and builds axis unit texts from the settings' line lists.
 * ItemCaptionId checks a switch of scattered ids first, then ranges of consecutive ids. The
 * unit-text methods look up the line for each chosen id and join the distinct unit labels.
 */
#include "core/settings/NVOXSetup.h"

using namespace talvero;

namespace {

// Item ids whose caption ids are not in the same order as the ids.
int scatteredCaptionId(int itemId)
{
    switch (itemId) {
    case 19: return 3107;
    case 20: return 3108;
    case 21: return 3113;
    case 22: return 3114;
    case 23: return 3109;
    case 24: return 3110;
    case 25: return 3115;
    case 26: return 3116;
    case 27: return 3111;
    case 28: return 3112;
    case 504: return 3007;
    case 505: return 3006;
    case 508: return 3009;
    case 509: return 3008;
    case 703:
    case 704:
    case 705: return 2344;
    default: return 0;
    }
}

struct CaptionRange {
    int firstItem;
    int lastItem;
    int firstCaption;
};

// Consecutive item ids with consecutive caption ids.
constexpr CaptionRange kCaptionRanges[] = {
    {0, 5, 3101},     {6, 8, 3117},     {10, 13, 3120},   {16, 17, 3124},   {300, 301, 3000},
    {307, 308, 3019}, {309, 313, 3126}, {314, 318, 3014}, {319, 320, 3010}, {321, 324, 3023},
    {326, 329, 3143}, {401, 403, 3030}, {406, 407, 3035}, {408, 417, 3039}, {418, 419, 3021},
    {420, 422, 3027}, {427, 427, 3140}, {500, 503, 3002}, {506, 507, 3012}, {510, 511, 3033},
    {512, 513, 3037}, {515, 518, 2358}, {527, 528, 3141}, {600, 608, 2934}, {627, 633, 2745},
};

} // namespace

int TNVOXSetup::ItemCaptionId(int itemId)
{
    // Scattered ids are checked first. A result of 0 means "not scattered", so no scattered entry
    // can map to caption 0.
    if (const int id = scatteredCaptionId(itemId); id != 0)
        return id;
    for (const CaptionRange& range : kCaptionRanges) {
        // For example, item 410 lies in 408–417, so it gets 3039 + 2 = 3041.
        if (itemId >= range.firstItem && itemId <= range.lastItem)
            return range.firstCaption + (itemId - range.firstItem);
    }
    // Ids in no range, such as 9 or 14, have no caption id.
    return 0;
}

namespace {

// An id without a line (a selection out of step with the line list, for
// example from an edited settings file) adds no label.
const TScaleUnit* lineUnit(const LineList& lines, int itemId)
{
    const int index = TNVOXSetup::IndexOfLine(lines, itemId);
    // An index that is not below the list's size means the id has no line.
    return index < lines.size() ? lines[index]->mUnit : nullptr;
}

void addLabelOnce(QStringList& labels, const TScaleUnit& unit)
{
    const QString label = unit.GetLabel();
    // Labels are kept in first-seen order without repeats and later joined with no separator, so
    // "A", "B", "A" gives "AB".
    if (!labels.contains(label))
        labels.append(label);
}

} // namespace

QString TNVOXSetup::ItemAxisUnitText() const
{
    QStringList labels;
    // No selection gives an empty text, even when ChkI holds ids.
    if (SelI.isEmpty())
        return {};
    for (int id : CommonItems(SelI, ChkI)) {
        if (const TScaleUnit* unit = lineUnit(LinesI, id))
            addLabelOnce(labels, *unit);
    }
    return labels.join(QString());
}

QString TNVOXSetup::CompareAxisUnitText(int axis) const
{
    QStringList labels;
    if (SelC.isEmpty() || (axis != 0 && axis != 1))
        return {};
    for (int id : ChkC) {
        // These comparison ids never add a label to either axis.
        if (id == 600 || id == 601 || (id >= 604 && id <= 608))
            continue;
        const TScaleUnit* unit = lineUnit(LinesC, id);
        if (!unit)
            continue;
        // Lines whose unit equals Units[1]'s unit go to axis 1; all others go to axis 0.
        const bool torque = unit->mUnit == Units[1].mUnit;
        if (torque == (axis == 1))
            addLabelOnce(labels, *unit);
    }
    return labels.join(QString());
}
