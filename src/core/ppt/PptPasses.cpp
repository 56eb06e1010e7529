#include "core/ppt/PptPasses.h"

#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/ppt/AugerTorqueEstimate.h"
#include "core/ppt/PptLookups.h"
#include "core/ppt/RotaryEstimate.h"
#include "core/ppt/StandardEstimate.h"
#include "core/settings/NVOXSetup.h"

#include <algorithm>
#include <array>
#include <thread>

using namespace talvero;

namespace {

// The measured lines of the PPT surface: force and torques at positions 0 to
// 2, the accumulated press-in times at 3 to 5.
constexpr std::size_t kMeasuredLines = 6;
constexpr std::size_t kFirstElapsedLine = 3;
// The lines the estimations write their results into.
constexpr std::array kEstimatedLineIds{706, 707, 708, 709, 714};

} // namespace

void talvero::runFullPptPass(PptPassCause cause, const TPIn_Data& record, TNVOXSetup& settings,
                             TPIn_Histogram& soil, const TDraw_Graph& mainGraph, TDraw_Graph& pptGraph,
                             std::vector<double>& mvPPTValues, const std::function<void()>& mainLinesReady)
{
    const bool fromRecord = cause != PptPassCause::SettingsChanged;
    if (fromRecord && isTubularPileName(settings.PileName)) {
        // A pile table without the tubular row cannot take the pipe; the
        // standard estimation then finds no row for the pile and writes nothing.
        static_cast<void>(settings.SetPipePile(settings.PInLength, settings.PipePileODiameter,
                                               settings.PipePileThickness, settings.PipePileSoilLength,
                                               settings.PileName));
    }

    // The measured lines come from the record alone; a long record's are
    // built beside the estimations unless one of them is a line those write.
    std::vector<TDraw_Line*> lines;
    std::vector<TDraw_Line*> elapsedLines;
    bool apart = true;
    for (std::size_t i = 0; fromRecord && i < kMeasuredLines && i < pptGraph.mLines.size(); ++i) {
        TDraw_Line* line = pptGraph.mLines[i].get();
        if (line == nullptr)
            continue;
        (i < kFirstElapsedLine ? lines : elapsedLines).push_back(line);
        apart = apart && std::ranges::find(kEstimatedLineIds, line->ItemId()) == kEstimatedLineIds.end();
    }
    std::jthread measured;
    if (fromRecord && apart && record.GetCount() >= kSideBySideSamples)
        measured = std::jthread([&] { TDraw_Line::BuildTogether(lines, elapsedLines, record); });

    soil.Clear(4);
    soil.Clear(5);
    mfCalcPPTLines(record, settings, pptGraph, soil);
    if (mainLinesReady)
        mainLinesReady();
    mfEstimateSoil(record, settings, mainGraph, pptGraph, soil);
    mfCalcRotaryPPT(record, settings, soil, mvPPTValues);
    if (measured.joinable())
        measured.join();
    else if (fromRecord)
        TDraw_Line::BuildTogether(lines, elapsedLines, record);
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
