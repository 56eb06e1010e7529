/*
 * Turns the machine's current-value and set-value status lists into the texts of the status
 * panel's 20 grid rows. The code of the set-value list's head item picks a press-in method, and
 * the method picks one of the setup's id selections. Each selected id is looked up in the screen's
 * status list, but only if the screen's master list holds it, and the result is written to the row
 * statusSelectionRow maps it to. Other rows come from fixed list positions. Row 19 takes item 0 of
 * the current list on both screens. Screen 0 fills rows 0, 14 and 15 from current items 1 to 3.
 * Screen 1 fills rows 0 to 3 from the set list's first four items.
 */
#include "core/app/StatusCells.h"

#include "core/app/OpeModeNames.h"
#include "core/platform/Catalogue.h"
#include "core/settings/NVOXSetup.h"

#include <algorithm>

namespace talvero {

namespace {

constexpr int kNowRows = 13;
constexpr int kSetRows = 9;

// Press-in mode codes from 8 on share the last entry of the name table, mode
// numbers from 10 on the last number.
constexpr int kLastPressInMode = 7;
constexpr int kLastModeNumber = 9;

// The lists keep their full length; an item the decoding has not written
// yet is read as an empty one rather than past the end.
const TSts_Data& itemAt(const StatusList& list, int pos)
{
    static const TSts_Data kEmpty(QString(), QString(), -1);
    // One shared static empty item answers every out-of-range read, including a negative position.
    return pos >= 0 && pos < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(pos)] : kEmpty;
}

int selectionLength(int mode, const QList<int>& selection)
{
    // A selection never yields more rows than the screen has: 15 ids on screen 0 are cut to 13,
    // while 5 ids on screen 1 stay 5.
    const int rows = mode == kStatusCurrentValues ? kNowRows : kSetRows;
    return std::min(rows, static_cast<int>(selection.size()));
}

} // namespace

StatusListKind statusListKind(const StatusList& setSts)
{
    const TSts_Data& head = itemAt(setSts, 0);
    // An empty value text in the head item means no press-in mode has been decoded yet, so the
    // head item's code is not looked at.
    if (head.ValueText.isEmpty())
        return StatusListKind::Standard;
    switch (head.Code) {
    case 1:
    case 5: return StatusListKind::WaterJetting;
    case 2:
    case 6: return StatusListKind::Auger;
    case 3:
    case 7: return StatusListKind::Vantor;
    default: return StatusListKind::Standard;
    }
}

QList<int> statusSelection(const TNVOXSetup& setup, int mode, const StatusList& setSts)
{
    const bool now = mode == kStatusCurrentValues;
    switch (statusListKind(setSts)) {
    case StatusListKind::WaterJetting: return now ? setup.NS_J_Now : setup.NS_J_Set;
    case StatusListKind::Auger: return now ? setup.NS_A_Now : setup.NS_A_Set;
    case StatusListKind::Vantor: return now ? setup.NS_V_Now : setup.NS_V_Set;
    case StatusListKind::Standard: break;
    }
    return now ? setup.NS_Now : setup.NS_Set;
}

int findStatusItem(const StatusList& list, const QList<int>& master, int id, int from)
{
    // The master list gates the search: an id the master does not hold is never looked for, even
    // if the status list shows it.
    if (!master.contains(id))
        return -1;
    for (int pos = std::max(0, from); pos < static_cast<int>(list.size()); ++pos) {
        if (list[static_cast<std::size_t>(pos)].ItemId == id)
            return pos;
    }
    return -1;
}

int statusSelectionRow(int mode, int index)
{
    if (index < 0)
        return -1;
    if (mode == kStatusCurrentValues)
        return index < kNowRows ? index + 1 : -1;
    if (mode == kStatusSetValues) {
        if (index >= kSetRows)
            return -1;
        // Indices 0 to 4 go to rows 5 to 9 and indices 5 to 8 to rows 15 to 18; for example, index
        // 6 gives row 16.
        return index <= 4 ? index + 5 : index + 10;
    }
    return -1;
}

StatusCellTexts statusCaptions(int mode, const TNVOXSetup& setup, const StatusList& nowSts,
                               const StatusList& setSts)
{
    StatusCellTexts cells;
    // Writes both the caption and the unit of a row from one item.
    auto put = [&cells](int row, const TSts_Data& item) {
        cells.names[row] = item.Caption;
        cells.units[row] = item.UnitText;
    };
    if (mode != kStatusCurrentValues && mode != kStatusSetValues)
        return cells;

    const bool now = mode == kStatusCurrentValues;
    const StatusList& table = now ? nowSts : setSts;
    const QList<int>& master = now ? setup.NowItems : setup.SetItems;
    const QList<int> selection = statusSelection(setup, mode, setSts);
    for (int i = 0; i < selectionLength(mode, selection); ++i) {
        // Current-value items are searched from position 0. Set-value items are searched from
        // position 4, past the four head items that rows 0 to 3 show.
        const int pos = findStatusItem(table, master, selection[i], now ? 0 : 4);
        if (pos >= 0)
            put(statusSelectionRow(mode, i), itemAt(table, pos));
    }
    if (now) {
        put(0, itemAt(nowSts, 1));
        put(14, itemAt(nowSts, 2));
        put(15, itemAt(nowSts, 3));
    } else {
        // Screen 1's head rows get captions only. The units of items 1 to 3 go to the mode-number
        // boxes in statusValues instead.
        for (int row = 0; row <= 3; ++row)
            cells.names[row] = itemAt(setSts, row).Caption;
    }
    put(19, itemAt(nowSts, 0));
    return cells;
}

StatusCellValues statusValues(int mode, int languageBase, const TNVOXSetup& setup, const StatusList& nowSts,
                              const StatusList& setSts, const OpeModeNames& names)
{
    StatusCellValues cells;
    if (mode != kStatusCurrentValues && mode != kStatusSetValues)
        return cells;

    const bool now = mode == kStatusCurrentValues;
    const StatusList& table = now ? nowSts : setSts;
    const QList<int>& master = now ? setup.NowItems : setup.SetItems;
    const QList<int> selection = statusSelection(setup, mode, setSts);
    for (int i = 0; i < selectionLength(mode, selection); ++i) {
        // Values are searched from position 4 on either screen, unlike the captions, which search
        // the current list from 0.
        const int pos = findStatusItem(table, master, selection[i], 4);
        if (pos >= 0)
            cells.values[statusSelectionRow(mode, i)] = itemAt(table, pos).ValueText;
    }
    cells.values[19] = itemAt(nowSts, 0).ValueText;

    if (now) {
        cells.values[0] = itemAt(nowSts, 1).ValueText;
        cells.values[14] = itemAt(nowSts, 2).ValueText;
        cells.values[15] = itemAt(nowSts, 3).ValueText;
        // Any code other than -1 or 1 shows the upright picture; for example, code 2 reads as 0.
        auto sideOf = [](int code) { return code == -1 || code == 1 ? code : 0; };
        cells.posture = StatusPosture{sideOf(itemAt(nowSts, 2).Code), sideOf(itemAt(nowSts, 3).Code)};
        return cells;
    }

    const TSts_Data& head = itemAt(setSts, 0);
    cells.values[0] = head.ValueText;
    // Codes above 7 share the last name-table entry, so code 9 reads as 7. Negative codes pass
    // through.
    const int pressInMode = std::min(head.Code, kLastPressInMode);
    std::array<QString, kStatusBoxes> boxes;
    for (int group = 0; group < kStatusBoxes; ++group) {
        const TSts_Data& item = itemAt(setSts, group + 1);
        // The codes are the machine's signed items: a negative one names nothing.
        cells.values[group + 1] =
            names.name(languageBase, group, pressInMode, std::min(item.Code, kLastModeNumber));
        boxes[group] = item.UnitText;
        // Only the first active item lights its row; later active items do not move the highlight.
        if (cells.activeRow < 0 && item.Active == 1)
            cells.activeRow = group + 1;
    }
    cells.boxes = boxes;
    return cells;
}

std::optional<QString> statusTitle(int languageBase, int mode)
{
    if (mode != kStatusCurrentValues && mode != kStatusSetValues)
        return std::nullopt;
    const int screenId = mode == kStatusCurrentValues ? 2439 : 2440;
    return QStringLiteral(" ") + catalogueText(languageBase, 5820) + QStringLiteral("(")
           + catalogueText(languageBase, screenId) + QStringLiteral(")");
}

} // namespace talvero
