// Loading the settings file with many numbered keys: the default file plus
// 1,000 to 50,000 graph-selection keys. The time per key should stay flat
// (the fitted complexity is reported as O(N)).
#include "core/platform/IniFile.h"
#include "core/settings/NVOXSetup.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace talvero;

namespace {

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The default settings file with `keys` selection keys SelI0, SelI1, ...
// that name lines of the item graph.
QString settingsFile(int keys)
{
    static std::map<int, QString> files;
    auto& name = files[keys];
    if (!name.isEmpty())
        return name;
    name = workDir().filePath(QStringLiteral("settings-%1").arg(keys));
    TNVOXSetup setup;
    setup.SetDefault(0);
    QString error;
    if (!setup.SaveIni(name, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(name), qPrintable(error));
        std::abort();
    }
    IniFile ini;
    if (!ini.load(name, &error)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(name), qPrintable(error));
        std::abort();
    }
    const int ids[] = {500, 501, 502, 503, 504, 505, 406, 407};
    for (int i = 0; i < keys; ++i)
        ini.writeInteger(QStringLiteral("Sh"), QStringLiteral("SelI%1").arg(i), ids[i % 8]);
    if (!ini.save(name, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(name), qPrintable(error));
        std::abort();
    }
    return name;
}

void loadSettings(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    const QString file = settingsFile(keys);
    for (auto _ : state) {
        TNVOXSetup setup;
        QString error;
        if (!setup.LoadIni(file, &error))
            state.SkipWithError("load failed");
        if (setup.SelI.size() != keys)
            state.SkipWithError("wrong number of selected lines");
    }
    state.SetComplexityN(keys);
    state.counters["per key"] =
        benchmark::Counter(static_cast<double>(keys),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(loadSettings)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
