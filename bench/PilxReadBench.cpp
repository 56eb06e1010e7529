// Reading a 100,000-row .pilx against a bare pass over the same file that
// only splits lines at commas and parses the numbers. Prints both times and
// their ratio; the reader should stay within three times the bare pass.
#include "core/data/PInData.h"
#include "core/files/PilxWriter.h"
#include "core/files/SectionReader.h"
#include "core/platform/Numbers.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include "BaselineReporter.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace talvero;

namespace {

constexpr int kRows = 100000;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& pilxFile()
{
    static const QString file = [] {
        TNVOXSetup settings;
        settings.SetDefault(0);
        TPIn_Data record;
        for (int i = 0; i < kRows; ++i) {
            record.AddUnit(i * 2, i * 5);
            TPIn_Unit& u = *record.GetLastUnit();
            static_cast<void>(u.SetItemValue(302, 1000 + i % 700));
            static_cast<void>(u.SetItemValue(303, 20 + i % 90));
            static_cast<void>(u.SetItemValue(304, i % 33));
            static_cast<void>(u.SetItemValue(500, 15 + i % 40));
            static_cast<void>(u.SetFlag(9, static_cast<std::uint8_t>(i % 2)));
            record.ApplyLiveUnit(false);
        }
        TPIn_Histogram soil;
        const QString name = workDir().filePath(QStringLiteral("bench.pilx"));
        QString error;
        if (!mfWritePilx(name, &record, settings, &soil, &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(name), qPrintable(error));
            std::abort();
        }
        return name;
    }();
    return file;
}

void readPilx(benchmark::State& state)
{
    const QString file = pilxFile();
    for (auto _ : state) {
        TNVOXSetup settings;
        settings.SetDefault(0);
        TPIn_Histogram soil;
        auto slot = std::make_unique<TPIn_Data>();
        if (!mfReadSectionFormat(file, 11, 0, settings, soil, slot, file, false))
            state.SkipWithError("read failed");
        if (slot->GetCount() != kRows)
            state.SkipWithError("wrong sample count");
    }
}

void barePass(benchmark::State& state)
{
    const QString file = pilxFile();
    for (auto _ : state) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open");
        const QString text = QString::fromUtf8(f.readAll());
        double sum = 0;
        qsizetype lineStart = 0;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i <= n; ++i) {
            if (i < n && text[i] != u'\n')
                continue;
            QStringView line = QStringView(text).sliced(lineStart, i - lineStart);
            if (line.endsWith(u'\r'))
                line.chop(1);
            qsizetype tokenStart = 0;
            for (qsizetype k = 0; k <= line.size(); ++k) {
                if (k < line.size() && line[k] != u',')
                    continue;
                if (auto v = parseDouble(line.sliced(tokenStart, k - tokenStart)))
                    sum += *v;
                tokenStart = k + 1;
            }
            lineStart = i + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(readPilx)->Unit(benchmark::kMillisecond);
BENCHMARK(barePass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    talvero::BaselineReporter reporter("readPilx", "barePass", [](double reader, double bare) {
        std::printf("reader %.1f ms, bare pass %.1f ms, ratio %.2f (goal: at most 3)\n", reader * 1e3,
                    bare * 1e3, reader / bare);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
