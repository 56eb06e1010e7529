// The PPT passes that keep the ground estimation of the current pile up to
// date: the full pass over a finished record and the live pass per sample.
#pragma once

#include <functional>
#include <vector>

class TDraw_Graph;
class TPIn_Data;
class TPIn_Histogram;
class TPIn_Unit;
struct TNVOXSetup;

namespace talvero {

// Why a full pass runs. A settings change leaves the pile table's tubular
// row (the settings window fills it) and the measured PPT lines alone.
enum class PptPassCause {
    EndOfPile,
    FileOpened,
    FileBound,
    SettingsChanged,
};

// Recomputes every estimate of the record: the tubular-pile row of the pile
// table from the pipe dimensions, the soil column's estimates emptied, then
// the auger-torque, standard and rotary estimations in this order, then the
// measured PPT lines (positions 0 to 5) rebuilt from the record. The standard
// estimation reads the main graph's force line: when that is still being
// built elsewhere, `mainLinesReady` waits for it and is called before it is read.
void runFullPptPass(PptPassCause cause, const TPIn_Data& record, TNVOXSetup& settings, TPIn_Histogram& soil,
                    const TDraw_Graph& mainGraph, TDraw_Graph& pptGraph, std::vector<double>& mvPPTValues,
                    const std::function<void()>& mainLinesReady = {});

// One live sample: the rotary estimation of the newest sample, then the
// measured PPT lines (positions 0 to 5) extended. True when a line changed.
[[nodiscard]] bool runLivePptPass(const TPIn_Unit& newest, const TPIn_Unit* previous,
                                  const TNVOXSetup& settings, TPIn_Histogram& soil, TDraw_Graph& pptGraph,
                                  std::vector<double>& mvPPTValues);

} // namespace talvero
