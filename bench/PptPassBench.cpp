// The PPT passes on a long pile: the full pass at the end of a 30,000-sample
// pile (goal under 100 ms) and the live pass of one sample on piles of
// growing length (goal under 0.1 ms, the same whatever the length).
#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/ppt/PptPasses.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace talvero;

namespace {

constexpr int kFullSamples = 30000;

// A tubular pile pressed in strokes: 30 samples 5 mm apart into new ground,
// 10 samples back up 100 mm, 20 samples pressed again over them; 100 mm
// deeper every 60 samples, so 50 m at 30,000 samples. The auger stops now and
// then, so the torque has its onsets.
std::unique_ptr<TPIn_Data> makeRecord(int samples)
{
    auto record = std::make_unique<TPIn_Data>();
    int depth = 0;
    for (int i = 0; i < samples; ++i) {
        const int phase = i % 60;
        const bool down = phase < 30 || phase >= 40;
        depth += phase < 30 ? 5 : (phase < 40 ? -10 : 5);
        record->AddUnit(i * 5, depth);
        TPIn_Unit& u = *record->GetLastUnit();
        const bool turning = i % 97 != 0;
        static_cast<void>(u.SetItemValue(500, down ? 150 + (i * 7) % 300 : 0));
        static_cast<void>(u.SetItemValue(502, turning ? 30 + i % 50 : 0));
        static_cast<void>(u.SetItemValue(312, 200 + i % 100));
        static_cast<void>(u.SetItemValue(506, 80 + i % 60));
        static_cast<void>(u.SetItemValue(313, 250 + i % 80));
        static_cast<void>(u.SetFlag(20, down ? 1 : 0));
        static_cast<void>(u.SetFlag(19, down ? 0 : 1));
    }
    return record;
}

std::unique_ptr<TDraw_Graph> surfaceOf(const LineList& lines)
{
    auto surface = std::make_unique<TDraw_Graph>();
    for (const auto& def : lines)
        surface->mLines.push_back(std::make_shared<TDraw_Line>(def));
    return surface;
}

struct World {
    TNVOXSetup settings;
    std::unique_ptr<TDraw_Graph> main;
    std::unique_ptr<TDraw_Graph> ppt;
    TPIn_Histogram soil;
    std::vector<double> works;

    World()
    {
        settings.SetDefault(0);
        settings.PileName = QStringLiteral("Tubular Pile");
        settings.PipePileODiameter = 800;
        settings.PipePileThickness = 20;
        settings.PipePileSoilLength = 300;
        settings.PInLength = 6000;
        settings.SoilLength = 300;
        settings.PileODiameter = 800;
        settings.PileThickness = 20;
        settings.NumBit = 4;
        settings.GSoil_Data = {{0, 2000, QString(), 0, 25.0}, {2000, 6000, QString(), 1, 35.0}};
        main = surfaceOf(settings.LinesI + settings.LinesC);
        ppt = surfaceOf(settings.LinesPPT);
    }
};

void BM_FullPass(benchmark::State& state)
{
    const auto record = makeRecord(kFullSamples);
    World w;
    for (const auto& line : w.main->mLines) {
        if (line->ItemId() == 500)
            line->Build(*record);
    }
    for (auto _ : state) {
        runFullPptPass(PptPassCause::EndOfPile, *record, w.settings, w.soil, *w.main, *w.ppt, w.works);
        benchmark::DoNotOptimize(w.soil.blocks[1].second.data());
    }
    state.counters["block1"] = static_cast<double>(w.soil.blocks[1].second.size());
    state.counters["block2"] = static_cast<double>(w.soil.blocks[2].second.size());
    state.counters["block4"] = static_cast<double>(w.soil.blocks[4].second.size());
}
BENCHMARK(BM_FullPass)->Unit(benchmark::kMillisecond);

// The pile is fed live up to its length; each iteration then handles its
// newest sample once more, as one more frame at that length would.
void BM_LivePass(benchmark::State& state)
{
    const auto samples = static_cast<int>(state.range(0));
    const auto record = makeRecord(samples);
    World w;
    for (int i = 0; i < samples; ++i) {
        const TPIn_Unit* previous = i == 0 ? nullptr : record->mUnits[i - 1].get();
        static_cast<void>(runLivePptPass(*record->mUnits[i], previous, w.settings, w.soil, *w.ppt, w.works));
    }
    const TPIn_Unit& newest = *record->mUnits.back();
    const TPIn_Unit* previous = record->mUnits[record->mUnits.size() - 2].get();
    for (auto _ : state) {
        bool changed = runLivePptPass(newest, previous, w.settings, w.soil, *w.ppt, w.works);
        benchmark::DoNotOptimize(changed);
    }
    state.counters["steps"] = static_cast<double>(w.works.size());
}
BENCHMARK(BM_LivePass)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The catalogue names the tubular pile; it is found beside the program.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
