/*
 * Loads the reference and comparison piles named in the settings and fills the surface lines that
 * belong to each pile, so the figure can show them beside the current pile. Each pile's line ids
 * are plain arithmetic on its index, and findLine turns an id into a surface line. loadCompareData
 * reads each listed file through the caller's hooks and replaces the list entry. keepFinishedPile
 * shifts the records and the line points one place without reading any file. The remaining
 * functions convert between pile lists, file-name lists and captions.
 */
#include "core/graph/CompareData.h"

#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/files/PildWriter.h"
#include "core/graph/DrawGraph.h"
#include "core/graph/DrawLine.h"
#include "core/platform/Catalogue.h"

#include <algorithm>

namespace talvero {

// Index 0 gives 600, 609, 618, 602, 611, 620, 627, and index 1 gives each of them plus one, so the
// two piles' ids interleave.
std::array<int, 7> referenceLineIds(int index)
{
    return {600 + index, 609 + index, 618 + index, 602 + index, 611 + index, 620 + index, 627 + index};
}

// Index 0 gives 604, 613, 622, 629 and index 4 gives 608, 617, 626, 633, so each kind of line has
// a run of five ids.
std::array<int, 4> comparisonLineIds(int index)
{
    return {604 + index, 613 + index, 622 + index, 629 + index};
}

// A linear search that skips empty slots; when ids repeat, only the earliest line is found.
TDraw_Line* findLine(TDraw_Graph& surface, int itemId)
{
    for (const auto& line : surface.mLines) {
        if (line && line->ItemId() == itemId)
            return line.get();
    }
    return nullptr;
}

void addReferenceLine(TDraw_Line& line, int itemId, const TPIn_Data& record)
{
    if (line.ItemId() != itemId)
        return;
    // The line is rebuilt from scratch, with one point per sample in the record's order and no
    // sorting.
    line.mPoints.clear();
    line.mPoints.reserve(record.mUnits.size());
    std::int32_t shallowest = 0;
    std::int32_t deepest = -1;
    for (const auto& sample : record.mUnits) {
        const std::int32_t depth = sample->GetDepth();
        const std::int32_t value = sample->GetItemValue(itemId);
        line.mPoints.push_back({static_cast<std::uint8_t>(value == -1 ? 0 : 1), depth, value});
        shallowest = std::min(shallowest, depth);
        deepest = std::max(deepest, depth);
    }
    // The depth extent as a build leaves it: one past each end.
    line.mLowerExtent = shallowest - 1;
    line.mUpperExtent = deepest + 1;
}

namespace {

// Reads the pile at the index of the list and fills its lines; true when the
// file was read.
template <std::size_t N>
bool loadPile(PileRecordList& piles, qsizetype index, const std::array<int, N>& ids, TDraw_Graph& surface,
              const CompareLoadHooks& hooks)
{
    // A reference to the list slot itself, so a successful read replaces the record in the list.
    std::shared_ptr<TPIn_Data>& entry = piles[index];
    bool loaded = false;
    if (entry) {
        const QString fileName = entry->mFilePath;
        auto record = std::make_unique<TPIn_Data>();
        if (hooks.read(fileName, record) && record) {
            // The file name is put back when the reader left it empty, so pileFileNames still
            // names this pile.
            if (record->mFilePath.isEmpty())
                record->mFilePath = fileName;
            // Description files go through addReferenceLine and all other files through the line's
            // own Build.
            const bool description = isDescriptionFileName(fileName);
            for (int id : ids) {
                TDraw_Line* line = findLine(surface, id);
                if (line == nullptr)
                    continue;
                if (description)
                    addReferenceLine(*line, id, *record);
                else
                    line->Build(*record);
            }
            entry = std::shared_ptr<TPIn_Data>(std::move(record));
            loaded = true;
        }
    }
    // Also reached for an empty slot, so the lines of such a pile are cleared as well.
    if (!loaded) {
        // The list may have moved since these lines were filled: what they
        // hold belongs to another pile.
        for (int id : ids) {
            if (TDraw_Line* line = findLine(surface, id))
                line->ClearPoints();
        }
    }
    return loaded;
}

} // namespace

void loadCompareData(TNVOXSetup& setup, TDraw_Graph& surface, const CompareLoadHooks& hooks)
{
    int number = 1;
    // At most two reference piles are read, however many the list holds; further entries keep
    // their records untouched.
    const qsizetype references = std::min<qsizetype>(setup.BaseData.size(), kReferencePiles);
    for (qsizetype i = 0; i < references; ++i) {
        hooks.progress(number);
        // The result is dropped because a reference pile advances the number whether or not its
        // file was read.
        static_cast<void>(loadPile(setup.BaseData, i, referenceLineIds(static_cast<int>(i)), surface, hooks));
        ++number;
    }
    const qsizetype comparisons = std::min<qsizetype>(setup.CompData.size(), kComparisonPiles);
    for (qsizetype i = 0; i < comparisons; ++i) {
        hooks.progress(number);
        // Example: two references, then comparison files 1 and 3 read and file 2 failing: progress
        // shows 1, 2, 3, 4, 4 and the number ends at 5.
        if (loadPile(setup.CompData, i, comparisonLineIds(static_cast<int>(i)), surface, hooks))
            ++number;
    }
    // Runs last, after every line has been refilled or cleared.
    setup.ClearReferenceLineCache();
}

void keepFinishedPile(TNVOXSetup& setup, TDraw_Graph& surface, std::shared_ptr<TPIn_Data> finished)
{
    PileRecordList& piles = setup.CompData;
    // Trimming to four before the prepend keeps the list at five or fewer; a shorter list is not
    // padded.
    while (piles.size() > kComparisonPiles - 1)
        piles.removeLast();
    piles.prepend(std::move(finished));

    // A missing target is skipped, and a missing source empties the target so that no stale points
    // stay behind.
    const auto copyPoints = [&surface](int from, int to) {
        TDraw_Line* source = findLine(surface, from);
        TDraw_Line* target = findLine(surface, to);
        if (target == nullptr)
            return;
        if (source == nullptr) {
            target->ClearPoints();
            return;
        }
        target->mPoints = source->mPoints;
        target->mLowerExtent = source->mLowerExtent;
        target->mUpperExtent = source->mUpperExtent;
    };
    // Runs from the oldest slot down: slot 4 takes slot 3's points before slot 3 is overwritten by
    // slot 2, and so on, so each set of points moves exactly one place.
    for (int k = kComparisonPiles - 1; k >= 1; --k) {
        const std::array<int, 4> to = comparisonLineIds(k);
        const std::array<int, 4> from = comparisonLineIds(k - 1);
        for (std::size_t i = 0; i < to.size(); ++i)
            copyPoints(from[i], to[i]);
    }
    const std::array<int, 4> first = comparisonLineIds(0);
    // The current pile's force, auger torque, chuck torque and time lines, in the order
    // comparisonLineIds gives.
    const std::array<int, 4> current = {500, 502, 506, 300};
    for (std::size_t i = 0; i < first.size(); ++i)
        copyPoints(current[i], first[i]);
}

int comparisonCaptionNumber(const QString& caption, int languageBase)
{
    // Example: the caption that matches catalogue entry kFirstComparisonCaption + 2 gives 3.
    for (int k = 1; k <= kComparisonPiles; ++k) {
        if (caption == catalogueText(languageBase, kFirstComparisonCaption + k - 1))
            return k;
    }
    return 0;
}

QStringList referencesAfterExtract(const QStringList& references, const QString& comparison, int target)
{
    // Only the first two references are kept. Example: references {A} with target 1 give {A, C};
    // references {A, B} with target 0 give {C, B}.
    QStringList result = references.mid(0, kReferencePiles);
    if (target < result.size())
        result[target] = comparison;
    else
        result.append(comparison);
    return result;
}

QStringList pileFileNames(const PileRecordList& piles)
{
    QStringList names;
    // An empty slot gives an empty name, so positions still match the list.
    for (const auto& pile : piles)
        names.append(pile ? pile->mFilePath : QString());
    return names;
}

PileRecordList namedPiles(const QStringList& fileNames)
{
    PileRecordList piles;
    for (const QString& name : fileNames) {
        // Each record is new and empty apart from its path; loadCompareData fills it later through
        // the hooks.
        auto pile = std::make_shared<TPIn_Data>();
        pile->mFilePath = name;
        piles.append(std::move(pile));
    }
    return piles;
}

} // namespace talvero
