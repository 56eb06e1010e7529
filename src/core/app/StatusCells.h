// What the machine status panel shows in its cells: which items the
// machine's press-in mode selects, their captions, units and values, the
// names of the operation modes, the highlighted mode and the posture
// pictures. Rows are the panel's grid rows 0 to 19.
#pragma once

#include "core/data/StsData.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

struct TNVOXSetup;

namespace talvero {

class OpeModeNames;

inline constexpr int kStatusRows = 20;
inline constexpr int kStatusBoxes = 3;

// The panel's two screens.
inline constexpr int kStatusCurrentValues = 0;
inline constexpr int kStatusSetValues = 1;

// The press-in methods that have a selection of their own.
enum class StatusListKind {
    Standard,
    WaterJetting,
    Auger,
    Vantor,
};

// The method of the press-in mode in the set-value list's head item: 0 and
// 4 (and no mode yet) Standard, 1 and 5 Water Jetting, 2 and 6 Auger, 3 and
// 7 Vantor, anything else Standard.
StatusListKind statusListKind(const StatusList& setSts);

// A copy of the selected ids of that method: the current-value selection on
// screen 0, the set-value one on any other.
QList<int> statusSelection(const TNVOXSetup& setup, int mode, const StatusList& setSts);

// Position of the first item from position `from` on that shows the id;
// -1 when the id is not in the master list or no item shows it.
int findStatusItem(const StatusList& list, const QList<int>& master, int id, int from);

// The rows a screen shows selected items in: 13 on screen 0 (rows 1 to 13),
// 9 on screen 1 (rows 5 to 9, then 15 to 18). -1 past the last.
int statusSelectionRow(int mode, int index);

// Captions and units of the cells (empty where nothing is shown).
struct StatusCellTexts {
    std::array<QString, kStatusRows> names;
    std::array<QString, kStatusRows> units;

    bool operator==(const StatusCellTexts&) const = default;
};
StatusCellTexts statusCaptions(int mode, const TNVOXSetup& setup, const StatusList& nowSts,
                               const StatusList& setSts);

// Posture pictures of screen 0: -1 back / left, 1 front / right, 0 upright.
struct StatusPosture {
    int frontBack = 0;
    int leftRight = 0;
};

struct StatusCellValues {
    std::array<QString, kStatusRows> values;
    // Screen 1: the mode numbers beside the mode names (rows 1 to 3).
    std::optional<std::array<QString, kStatusBoxes>> boxes;
    // Screen 1: the mode row (1 to 3) whose name cell is lit; -1 none.
    int activeRow = -1;
    // Screen 0 shows one front/back and one left/right picture; no other
    // screen shows any.
    std::optional<StatusPosture> posture;
};
StatusCellValues statusValues(int mode, int languageBase, const TNVOXSetup& setup, const StatusList& nowSts,
                              const StatusList& setSts, const OpeModeNames& names);

// " Machine Condition(Current Value)" or "(Setting Value)"; none for any
// other screen number.
std::optional<QString> statusTitle(int languageBase, int mode);

} // namespace talvero
