/*
 * Helpers behind the graph window's file loading: classifying a detected format, formatting the
 * elapsed-time, piler and binding texts, clearing project data, and rebuilding a record's graph
 * lines. refreshReadRecord first rebuilds the depth labels, then the lines, then runs the PPT
 * pass. For a long record with a known data mode, the lines are built on a separate thread while
 * the pass runs. The pass is handed a callback that joins that thread.
 */
#include "core/app/PileLoad.h"

#include "core/data/PInData.h"
#include "core/graph/CompareData.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Numbers.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <algorithm>
#include <thread>
#include <vector>

using namespace talvero;

namespace {

constexpr int kTextUnregistered = 6504;
constexpr int kTextBindQuestion = 6503;
constexpr int kProjectGroup = 6;
constexpr int kFirstCompareItem = 600;
constexpr unsigned kMostBuilders = 4;

// Each line is built from the record alone and keeps its points to itself,
// so the lines of a long record are built side by side.
void buildLines(const std::vector<TDraw_Line*>& lines, const TPIn_Data& record)
{
    // Short records use one builder. Long ones use up to four, and at least one even when
    // hardware_concurrency reports 0.
    const unsigned threads = record.GetCount() < kSideBySideSamples
                                 ? 1U
                                 : std::min(kMostBuilders, std::max(1U, std::thread::hardware_concurrency()));
    TDraw_Line::BuildTogether(lines, {}, record, threads);
}

} // namespace

PileFileKind talvero::pileFileKind(const PressInFormat& format)
{
    // Either value at -1 marks a failed detection, and this is checked before the 0/0 case.
    if (format.dataMode == -1 || format.formatVersion == -1)
        return PileFileKind::NotPressIn;
    if (format.dataMode == 0 && format.formatVersion == 0)
        return PileFileKind::OldText;
    return PileFileKind::Sectioned;
}

QString talvero::elapsedTimeText(const TPIn_Data* record)
{
    if (record == nullptr)
        return QStringLiteral("00:00:00");
    const std::int32_t t = record->mLastTime;
    // mLastTime counts tenths of a second: 36000 per hour, 600 per minute, 10 per second. For
    // example, 45296 gives 01:15:29. Hours are not wrapped, so they can exceed two digits.
    QString text = QString::asprintf("%02d:%02d:%02d", t / 36000, (t / 600) % 60, (t / 10) % 60);
    // The total is truncated, so less than one litre adds no water text.
    const int litres = truncToInt(record->mWaterTotal);
    if (litres != 0)
        text += QStringLiteral("  %1L").arg(litres);
    return text;
}

QString talvero::pilerNameText(const QString& text, int languageBase)
{
    // A literal "0" is treated the same as an empty name.
    if (text.isEmpty() || text == QLatin1String("0"))
        return catalogueText(languageBase, kTextUnregistered);
    return text;
}

QString talvero::bindQuestionText(int languageBase, const BindNames& names)
{
    return catalogueText(languageBase, kTextBindQuestion) + QLatin1Char('\n')
           + QStringLiteral("Current file(%1/%2) Selected file(%3/%4)")
                 .arg(pilerNameText(names.currentName, languageBase),
                      pilerNameText(names.currentNumber, languageBase),
                      pilerNameText(names.selectedName, languageBase),
                      pilerNameText(names.selectedNumber, languageBase));
}

void talvero::resetProjectInformation(TNVOXSetup& settings, TPIn_Histogram& soil)
{
    settings.SetDefault(kProjectGroup);
    soil.Clear(0);
}

void talvero::rebuildRecordLines(TDraw_Graph& mainGraph, const TPIn_Data& record, bool descriptionFile)
{
    std::vector<TDraw_Line*> lines;
    for (const auto& line : mainGraph.mLines) {
        // Null entries and comparison items (ids 600 and up) are skipped.
        if (!line || line->ItemId() >= kFirstCompareItem)
            continue;
        // A description file gets its reference lines here and nothing is collected, so buildLines
        // then receives an empty list.
        if (descriptionFile)
            addReferenceLine(*line, line->ItemId(), record);
        else if (std::find(lines.begin(), lines.end(), line.get()) == lines.end())
            lines.push_back(line.get());
    }
    buildLines(lines, record);
}

void talvero::refreshReadRecord(TPIn_Data& record, bool descriptionFile, int dataMode, PptPassCause cause,
                                TNVOXSetup& settings, TPIn_Histogram& soil, TDraw_Graph& mainGraph,
                                TDraw_Graph& pptGraph, std::vector<double>& pptValues)
{
    record.BuildDepthLabels(record.mTimeLabels, 0);
    record.BuildDepthLabels(record.mWaterLabels, 1);
    // A negative data mode rebuilds only the lines, with no estimation. A short record with a
    // known mode runs the lines and the pass one after the other.
    if (dataMode < 0 || record.GetCount() < kSideBySideSamples) {
        rebuildRecordLines(mainGraph, record, descriptionFile);
        if (dataMode >= 0)
            runFullPptPass(cause, record, settings, soil, mainGraph, pptGraph, pptValues);
        return;
    }
    // A long record's lines are built while the estimations that do not read
    // them run; the standard estimation waits for them.
    std::jthread lines([&] { rebuildRecordLines(mainGraph, record, descriptionFile); });
    runFullPptPass(cause, record, settings, soil, mainGraph, pptGraph, pptValues, [&] { lines.join(); });
}
