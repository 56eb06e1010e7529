/*
 * Restores the built-in settings of one numbered group of the setup, or of all fifteen groups when
 * the group is 0. Plain fields come from the shared field table through resetFields; lists, units,
 * pile types and graph lines are rebuilt here. Groups 2 and 3 rebuild the item and comparison
 * graph lines together with their selections. Groups 7 to 14 each reset one status-panel
 * selection, and group 15 resets the estimation page along with the pile table.
 */
#include "core/settings/NVOXSetup.h"
#include "core/settings/PileTypes.h"
#include "core/settings/SetupFields.h"

#include <initializer_list>

using namespace talvero;

namespace {

// The 50 line ids of the item graph, appended to LinesI in this order.
constexpr int kItemGraphLines[] = {
    500, 501, 504, 505, 508, 509, 502, 503, 506, 507, 319, 326, 327, 328, 329, 320, 318,
    309, 310, 311, 312, 313, 401, 402, 403, 510, 511, 512, 513, 406, 407, 408, 409, 411,
    410, 413, 412, 415, 414, 418, 419, 300, 420, 421, 422, 427, 527, 528, 13,  9,
};
// Used as both the selected and the checked item-graph lines.
constexpr int kItemGraphSelection[] = {500, 501, 502, 503, 504, 505, 406, 407};

constexpr int kCompareGraphSelection[] = {501, 600, 601, 604, 605, 606, 607, 608};

// 28 ids, reset by every odd group from 7 to 13; the even groups use kSetItems, which holds 24
// ids.
constexpr int kNowItems[] = {500, 501, 502, 503, 505, 504, 509, 508, 506, 507, 318, 319, 320, 316,
                             317, 515, 516, 517, 518, 309, 310, 311, 312, 313, 326, 327, 328, 329};
constexpr int kSetItems[] = {401, 402, 403, 510, 511, 406, 407, 512, 513, 408, 409, 410,
                             411, 412, 413, 414, 415, 416, 417, 418, 419, 427, 527, 528};

const char16_t kWorkshopReference[] =
    u"Hartmann, K., Oyama, T. and Lindqvist, E. (2015): Estimation of the subsurface "
    u"information from press-in piling data, Proceedings of the Fifth International "
    u"Workshop on Press-in Engineering, Kochi, pp. 1-10.";
const char16_t kRotaryReference[] =
    u"Oyama, T. and Hartmann, K. (2015): Estimation of base resistance and SPT N value in "
    u"rotary press-in, Journal of Press-in Engineering, Vol. 6, No. 2, pp. 41-50.";

// Clears first, so the list holds exactly the given ids in their order; it takes arrays and brace
// lists alike.
template <class Ids>
void assignIds(QList<int>& list, const Ids& ids)
{
    list.clear();
    for (int id : ids)
        list.append(id);
}

// The status-panel selection that a group of 7 to 14 resets.
QList<int> TNVOXSetup::*modeSelection(int group)
{
    // Only called with 7 to 14, so the default branch serves group 14.
    switch (group) {
    case 7: return &TNVOXSetup::NS_Now;
    case 9: return &TNVOXSetup::NS_J_Now;
    case 11: return &TNVOXSetup::NS_A_Now;
    case 13: return &TNVOXSetup::NS_V_Now;
    case 8: return &TNVOXSetup::NS_Set;
    case 10: return &TNVOXSetup::NS_J_Set;
    case 12: return &TNVOXSetup::NS_A_Set;
    default: return &TNVOXSetup::NS_V_Set;
    }
}

// The ids that each group's selection is reset to. Groups 7 and 9 share theirs, as do 8 and 10,
// and the default branch again serves group 14.
QList<int> modeSelectionIds(int group)
{
    switch (group) {
    case 7:
    case 9: return {500, 501, 309, 515, 516};
    case 11: return {500, 501, 309, 515, 516, 502, 503, 312, 310};
    case 13: return {500, 501, 309, 515, 516, 506, 507, 311, 313, 319, 320};
    case 8:
    case 10: return {401, 402, 403, 416, 417, 410, 411};
    case 12: return {401, 402, 403, 410, 411, 510, 511, 406, 407};
    default: return {401, 402, 403, 410, 411, 512, 513, 408, 409};
    }
}

} // namespace

void TNVOXSetup::SetDefault(int group)
{
    switch (group) {
    case 0:
        // Each group resets in turn. Groups 7 to 14 rewrite NowItems or SetItems with the same ids
        // each time.
        for (int g = 1; g <= 15; ++g)
            SetDefault(g);
        return;
    case 1:
        resetFields(*this, group);
        // Refilled in place: line definitions point at these entries.
        Units[0].Assign(QStringLiteral("kN"), -1);
        Units[1].Assign(QStringLiteral("kN·m"), 0);
        Units[2].Assign(QStringLiteral("L/min"), -1);
        Units[3].Assign(QStringLiteral("Mode"), 1);
        Units[4].Assign(QStringLiteral("cm"), 0);
        Units[5].Assign(QStringLiteral("min⁻¹"), 0);
        Units[6].Assign(QStringLiteral("kW"), -1);
        Units[7].Assign(QStringLiteral("MPa"), 0);
        Units[8].Assign(QStringLiteral("min"), 0);
        return;
    case 2:
        LinesI.clear();
        for (int id : kItemGraphLines)
            LinesI.append(NewLine(id));
        assignIds(SelI, kItemGraphSelection);
        // Called after SelI is assigned, so the unselected lists follow the new selection.
        BuildUnselectedLists(SelI);
        assignIds(ChkI, kItemGraphSelection);
        return;
    case 3:
        LinesC.clear();
        // Seven fixed lines come first, then ids 600 to 633, giving 41 comparison lines.
        for (int id : {500, 501, 502, 503, 506, 507, 300})
            LinesC.append(NewLine(id));
        for (int id = 600; id <= 633; ++id)
            LinesC.append(NewLine(id));
        assignIds(SelC, kCompareGraphSelection);
        BuildUnselectedLists(SelC);
        assignIds(ChkC, kCompareGraphSelection);
        return;
    case 4: BaseData.clear(); return;
    case 5: CompData.clear(); return;
    case 6: resetFields(*this, group); return;
    case 7:
    case 9:
    case 11:
    case 13:
        assignIds(NowItems, kNowItems);
        // Both lines go through the same member pointer, so the lists are built from the selection
        // that was just reset.
        this->*modeSelection(group) = modeSelectionIds(group);
        BuildUnselectedLists(this->*modeSelection(group));
        return;
    case 8:
    case 10:
    case 12:
    case 14:
        assignIds(SetItems, kSetItems);
        this->*modeSelection(group) = modeSelectionIds(group);
        BuildUnselectedLists(this->*modeSelection(group));
        return;
    case 15: {
        // Field defaults come first, because they would otherwise clear the pile name that is set
        // below from the first table row.
        resetFields(*this, group);
        const auto& table = builtInPileTable();
        for (std::size_t row = 0; row < table.size(); ++row)
            PileTable[row] = {QString::fromUtf8(table[row].name), QString::fromUtf8(table[row].numbers)};
        PileTypes.clear();
        // The built-in rows are numbers throughout.
        for (const auto& row : PileTable)
            static_cast<void>(AddPileType(row[0], row[1]));
        // References 0 and 1 share one text.
        THESIS_NAME[0] = QString::fromUtf16(kWorkshopReference);
        THESIS_NAME[1] = QString::fromUtf16(kWorkshopReference);
        THESIS_NAME[2] = QString::fromUtf16(kRotaryReference);
        for (int i = 0; i < 3; ++i)
            SOIL_ITEM[static_cast<std::size_t>(i)] = 25 + 10 * i;
        Units_PA[0].Assign(QStringLiteral("kN"), -1);
        Units_PA[1].Assign(QStringLiteral("kN·m"), 0);
        Units_PA[2].Assign(QStringLiteral("min"), 0);
        Units_PA[3].Assign(QStringLiteral("MPa"), 0);
        Units_PA[4].Assign(QString(), 0);
        PileName = PileTable[0][0];
        // No field entry points at these three members, so they are zeroed here.
        PipePileSoilLength = 0;
        PipePileODiameter = 0;
        PipePileThickness = 0;
        GSoil_Data.clear();
        LinesPPT.clear();
        // Fifteen lines, with ids 700 to 714.
        for (int id = 700; id <= 714; ++id)
            LinesPPT.append(NewLine(id));
        return;
    }
    default: return;
    }
}
