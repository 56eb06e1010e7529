// Reference and comparison piles on the main drawing surface: the lines each
// pile fills, their loading from the files the settings name, and the lists
// after a comparison pile has become a reference pile.
#pragma once

#include "core/settings/NVOXSetup.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class TDraw_Graph;
class TDraw_Line;
class TPIn_Data;

namespace talvero {

inline constexpr int kReferencePiles = 2;
inline constexpr int kComparisonPiles = 5;
// "COMP. 1" to "COMP. 5".
inline constexpr int kFirstComparisonCaption = 2938;

// Reference pile i (0, 1): force, auger torque, chuck torque, their three
// alert lines and the elapsed time.
std::array<int, 7> referenceLineIds(int index);
// Comparison pile i (0 to 4): force, auger torque, chuck torque, elapsed time.
std::array<int, 4> comparisonLineIds(int index);

// The first line of the surface with the item id; null when there is none.
TDraw_Line* findLine(TDraw_Graph& surface, int itemId);

// A description file's rows hold one value per depth already: the line of
// the item takes one point per sample (the sample's depth and value, invalid
// where the value is -1). A line of another item is left alone.
void addReferenceLine(TDraw_Line& line, int itemId, const TPIn_Data& record);

struct CompareLoadHooks {
    // Reads the file into the record (a new empty one); false when the file
    // could not be read.
    std::function<bool(const QString& fileName, std::unique_ptr<TPIn_Data>& record)> read;
    // Before each file: the number shown in the progress box. The first call
    // shows the box; without piles it is never called.
    std::function<void(int number)> progress;
};

// Reads the files of the first two reference piles and the first five
// comparison piles and fills their lines. A pile read replaces its record in
// the list; a pile whose file fails keeps its record and its lines are
// emptied, so that no line shows another pile's data. The number counts
// every reference pile and the comparison piles that were read. Ends with
// the settings' cached reference lines cleared.
void loadCompareData(TNVOXSetup& setup, TDraw_Graph& surface, const CompareLoadHooks& hooks);

// A pile just finished becomes comparison pile 1: the older ones move one
// place on (the fifth is dropped) and so do their lines, and the lines of
// comparison pile 1 take copies of the finished pile's force, auger torque,
// chuck torque and elapsed-time lines (500, 502, 506, 300) on the same
// surface, so that it shows at once without reading a file.
void keepFinishedPile(TNVOXSetup& setup, TDraw_Graph& surface, std::shared_ptr<TPIn_Data> finished);

// 1 to 5 when the caption is "COMP. 1" to "COMP. 5" in the language, else 0.
int comparisonCaptionNumber(const QString& caption, int languageBase);

// The reference files after a comparison pile's file became reference line
// `target` (0 "REF. Line1", 1 "REF. Line2"): it takes that place, or follows
// the only reference when there is one and it goes to line 2.
QStringList referencesAfterExtract(const QStringList& references, const QString& comparison, int target);

QStringList pileFileNames(const PileRecordList& piles);
// New empty records that hold only their file names.
PileRecordList namedPiles(const QStringList& fileNames);

} // namespace talvero
