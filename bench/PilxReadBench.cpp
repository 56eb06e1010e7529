// Opening a press-in file as the graph window opens it (format detection,
// the read, the time and water labels, the graph lines and the estimation
// pass) at 10,000, 100,000 and 1,000,000 rows, each beside a bare pass over
// the same file that only splits its bytes at line ends and commas and
// parses every token with std::from_chars. The closing table gives both
// times and their ratio (goal: at most 2), and the peak memory of an open
// against the file's size (goal: at most 2), measured in a fresh child
// process as the growth of its peak resident size over the open, beside the
// growth of its resident size that the open leaves (the record and lines).
// On a busy machine run it with --benchmark_repetitions=5: the table takes
// the fastest repetition of each.
#include "core/app/PileLoad.h"
#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/PilxWriter.h"
#include "core/files/SectionReader.h"
#include "core/graph/DataLines.h"
#include "core/graph/DrawGraph.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace talvero;

namespace {

constexpr int kSizes[] = {10000, 100000, 1000000};

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A pile of the given number of rows: half a millimetre deeper each row, so
// that a million rows reach 500 m, well inside the depths a file may hold.
QString writePile(int rows)
{
    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Data record;
    for (int i = 0; i < rows; ++i) {
        record.AddUnit(i * 2, i / 2);
        TPIn_Unit& u = *record.GetLastUnit();
        static_cast<void>(u.SetItemValue(302, 1000 + i % 700));
        static_cast<void>(u.SetItemValue(303, 20 + i % 90));
        static_cast<void>(u.SetItemValue(304, i % 33));
        static_cast<void>(u.SetItemValue(500, 15 + i % 40));
        static_cast<void>(u.SetItemValue(502, 30 + i % 50));
        static_cast<void>(u.SetItemValue(312, 200 + i % 100));
        static_cast<void>(u.SetFlag(9, static_cast<std::uint8_t>(i % 2)));
        static_cast<void>(u.SetFlag(20, static_cast<std::uint8_t>(i % 3 != 0)));
        record.ApplyLiveUnit(false);
    }
    TPIn_Histogram soil;
    const QString name = workDir().filePath(QStringLiteral("bench%1.pilx").arg(rows));
    QString error;
    if (!mfWritePilx(name, &record, settings, &soil, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(name), qPrintable(error));
        std::abort();
    }
    return name;
}

const QString& pileFile(int rows)
{
    static std::map<int, QString> files;
    auto it = files.find(rows);
    if (it == files.end())
        it = files.emplace(rows, writePile(rows)).first;
    return it->second;
}

// What the graph window holds when it opens a file.
struct Window {
    TNVOXSetup settings;
    TPIn_Histogram soil;
    TDraw_Graph main;
    TDraw_Graph ppt;
    std::vector<double> pptValues;
    std::unique_ptr<TPIn_Data> record = std::make_unique<TPIn_Data>();

    Window()
    {
        settings.SetDefault(0);
        addMainLines(main, settings);
        addPptLines(ppt, settings);
    }
};

// The graph window's open of a sectioned file, without its boxes.
bool openPile(const QString& file, Window& w)
{
    const PressInFormat format = DetectPressInFormat(file);
    if (pileFileKind(format) != PileFileKind::Sectioned)
        return false;
    if (!mfReadSectionFormat(format.fileToRead, format.dataMode, format.formatVersion, w.settings, w.soil,
                             w.record, file, true))
        return false;
    refreshReadRecord(*w.record, false, format.dataMode, PptPassCause::FileOpened, w.settings, w.soil, w.main,
                      w.ppt, w.pptValues);
    return true;
}

void openFile(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const QString file = pileFile(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        if (!openPile(file, *window))
            state.SkipWithError("open failed");
        else if (window->record->GetCount() != rows)
            state.SkipWithError("wrong sample count");
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// The read alone, for where the time of an open goes.
void readFile(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const QString file = pileFile(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        if (!mfReadSectionFormat(file, 11, 0, window->settings, window->soil, window->record, file, true))
            state.SkipWithError("read failed");
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void barePass(benchmark::State& state)
{
    const QString file = pileFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open");
        const QByteArray bytes = f.readAll();
        const char* p = bytes.constData();
        const char* const end = p + bytes.size();
        double sum = 0;
        long long values = 0;
        while (p < end) {
            const char* token = p;
            while (p < end && *p != ',' && *p != '\n' && *p != '\r')
                ++p;
            double v = 0;
            if (std::from_chars(token, p, v).ec == std::errc()) {
                sum += v;
                ++values;
            }
            ++p;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(values);
    }
}

// Every benchmark runs at the three sizes, timed by the wall clock, with the
// processor time of all threads beside it.
void atEverySize(benchmark::internal::Benchmark* b)
{
    for (const int rows : kSizes)
        b->Arg(rows);
    b->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(openFile)->Apply(atEverySize);
BENCHMARK(readFile)->Apply(atEverySize);
BENCHMARK(barePass)->Apply(atEverySize);

// A size in kilobytes from /proc/self/status: VmHWM, the peak resident size
// of this process's own memory (ru_maxrss would carry the parent's peak
// over an exec), or VmRSS, the resident size now.
long statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The child process: opens the file once and prints how far the open raised
// its peak resident size and how much more it holds at the end, in kilobytes.
int measurePeak(const QString& file)
{
    Window window;
    const long peakBefore = statusKilobytes("VmHWM:");
    const long heldBefore = statusKilobytes("VmRSS:");
    if (peakBefore < 0 || heldBefore < 0 || !openPile(file, window))
        return 1;
    std::printf("%ld %ld\n", statusKilobytes("VmHWM:") - peakBefore, statusKilobytes("VmRSS:") - heldBefore);
    return 0;
}

struct Memory {
    double peak = -1; // bytes
    double held = -1;
};

// Memory of an open in a fresh process; -1 when it failed.
Memory memoryOfOpen(const QString& file)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-memory"), file});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> kilobytes = child.readAllStandardOutput().trimmed().split(' ');
    return {kilobytes.value(0).toDouble() * 1024.0, kilobytes.value(1).toDouble() * 1024.0};
}

class OpenReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the fastest one counts: on a shared machine the
        // others waited for the processor.
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred)
                continue;
            const double n = static_cast<double>(run.iterations);
            const Times times{run.real_accumulated_time / n, run.cpu_accumulated_time / n};
            const auto [it, added] =
                mTimes.emplace(run.run_name.function_name + "/" + run.run_name.args, times);
            if (!added) {
                it->second.wall = std::min(it->second.wall, times.wall);
                it->second.cpu = std::min(it->second.cpu, times.cpu);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%8s %7s | %10s %10s %5s | %10s %10s %5s | %7s %6s %7s\n", "rows", "file MB",
                    "from_chars", "open", "ratio", "cpu bare", "cpu open", "ratio", "peak MB", "x file",
                    "held MB");
        for (const int rows : kSizes) {
            const auto open = mTimes.find("openFile/" + std::to_string(rows));
            const auto bare = mTimes.find("barePass/" + std::to_string(rows));
            if (open == mTimes.end() || bare == mTimes.end())
                continue;
            const QString file = pileFile(rows);
            const double size = static_cast<double>(QFileInfo(file).size());
            const Memory memory = memoryOfOpen(file);
            std::printf("%8d %7.1f | %7.1f ms %7.1f ms %5.2f | %7.1f ms %7.1f ms %5.2f | %7.1f %6.2f %7.1f\n",
                        rows, size / 1e6, bare->second.wall * 1e3, open->second.wall * 1e3,
                        open->second.wall / bare->second.wall, bare->second.cpu * 1e3, open->second.cpu * 1e3,
                        open->second.cpu / bare->second.cpu, memory.peak / 1e6, memory.peak / size,
                        memory.held / 1e6);
        }
        std::printf(
            "goals: open at most 2x the from_chars pass (wall clock; cpu is the processor time of all\n"
            "threads), peak memory at most 2x the file; held is what the open leaves behind (the record\n"
            "and its lines)\n");
    }

private:
    struct Times {
        double wall;
        double cpu;
    };
    std::map<std::string, Times> mTimes;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0)
        return measurePeak(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    OpenReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
