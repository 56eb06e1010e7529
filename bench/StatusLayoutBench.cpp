// One layout pass of the machine status panel, as it runs after every live
// frame: captions and units of a full screen, fitted in each language. The
// first pass of a language also finds its font sizes; the later ones reuse them.
#include "core/app/StatusLayout.h"
#include "core/app/StatusTables.h"
#include "core/platform/Catalogue.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace talvero;

namespace {

StatusLayoutInput screenOf(int base, int mode)
{
    StatusLayoutInput in;
    in.client = QSize(1730, 1000);
    in.languageBase = base;
    in.mode = mode;
    const int captions[] = {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3012,
                            3013, 3018, 3010, 3011, 3137, 3138, 3030, 3031, 3032, 3139};
    for (int r = 0; r < kStatusRows; ++r) {
        in.names[r] = catalogueText(base, captions[r]);
        in.values[r] = QString::number(1000 + r);
        in.units[r] = r % 3 == 0 ? kUnitLitresPerMinute : QStringLiteral("kN·m");
    }
    in.values[2] = catalogueText(base, 5512);
    in.setMark = catalogueText(base, 3147);
    in.topUnit = kUnitDegree;
    return in;
}

void layOutPass(benchmark::State& state)
{
    const int base = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    StatusLayout layout;
    const StatusLayoutInput in = screenOf(base, mode);
    benchmark::DoNotOptimize(layout.layOut(in));
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.layOut(in));
}
BENCHMARK(layOutPass)->ArgsProduct({{kLangJapanese, kLangEnglish}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    registerFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
