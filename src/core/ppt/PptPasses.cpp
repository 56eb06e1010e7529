#include "core/ppt/PptPasses.h"

#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/ppt/AugerTorqueEstimate.h"
#include "core/ppt/PptLookups.h"
#include "core/ppt/RotaryEstimate.h"
#include "core/ppt/StandardEstimate.h"
#include "core/settings/NVOXSetup.h"

using namespace talvero;

namespace {

// The measured lines of the PPT surface: force and torques at positions 0 to
// 2, the accumulated press-in times at 3 to 5.
constexpr std::size_t kMeasuredLines = 6;
constexpr std::size_t kFirstElapsedLine = 3;

} // namespace

void talvero::runFullPptPass(PptPassCause cause, const TPIn_Data& record, TNVOXSetup& settings,
                             TPIn_Histogram& soil, const TDraw_Graph& mainGraph, TDraw_Graph& pptGraph,
                             std::vector<double>& mvPPTValues)
{
    const bool fromRecord = cause != PptPassCause::SettingsChanged;
    if (fromRecord && isTubularPileName(settings.PileName)) {
        // A pile table without the tubular row cannot take the pipe; the
        // standard estimation then finds no row for the pile and writes nothing.
        static_cast<void>(settings.SetPipePile(settings.PInLength, settings.PipePileODiameter,
                                               settings.PipePileThickness, settings.PipePileSoilLength,
                                               settings.PileName));
    }
    soil.Clear(4);
    soil.Clear(5);
    mfCalcPPTLines(record, settings, pptGraph, soil);
    mfEstimateSoil(record, settings, mainGraph, pptGraph, soil);
    mfCalcRotaryPPT(record, settings, soil, mvPPTValues);
    if (!fromRecord)
        return;
    for (std::size_t i = 0; i < kMeasuredLines && i < pptGraph.mLines.size(); ++i) {
        TDraw_Line* line = pptGraph.mLines[i].get();
        if (line == nullptr)
            continue;
        if (i < kFirstElapsedLine)
            line->Build(record);
        else
            line->BuildElapsed(record);
    }
}

bool talvero::runLivePptPass(const TPIn_Unit& newest, const TPIn_Unit* previous, const TNVOXSetup& settings,
                             TPIn_Histogram& soil, TDraw_Graph& pptGraph, std::vector<double>& mvPPTValues)
{
    mfCalcRotaryPPTLive(newest, previous, settings, soil, mvPPTValues);
    bool changed = false;
    for (std::size_t i = 0; i < kMeasuredLines && i < pptGraph.mLines.size(); ++i) {
        if (TDraw_Line* line = pptGraph.mLines[i].get())
            changed |= line->Append(newest, previous);
    }
    return changed;
}
