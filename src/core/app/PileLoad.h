// What the graph window does with a press-in file it loads, apart from its
// boxes and captions: which reader a file needs, the texts shown for a loaded
// record, and bringing a read record's labels, lines and estimates up to date.
#pragma once

#include "core/files/BindReader.h"
#include "core/files/FormatDetect.h"
#include "core/ppt/PptPasses.h"

#include <QString>
#include <vector>

class TDraw_Graph;
class TPIn_Data;
class TPIn_Histogram;
struct TNVOXSetup;

namespace talvero {

enum class PileFileKind {
    NotPressIn, // detection gave -1: no reader takes it
    OldText,    // data mode 0, version 0: the .gdt reader
    Sectioned,  // every other layout: the sectioned reader
};
PileFileKind pileFileKind(const PressInFormat& format);

// The elapsed-time label: the last sample's time as "hh:mm:ss" (hours not
// wrapped), with two blanks and the whole litres of water ("  350L") when
// there are any; "00:00:00" without a record.
QString elapsedTimeText(const TPIn_Data* record);

// A piler's name or number as the binding question shows it: the text, or
// "<Unregistered>" (catalogue text 6504) when it is empty or "0".
QString pilerNameText(const QString& text, int languageBase);

// The binding question (text 6503) with a second line naming the machine of
// the current record and of the selected file.
QString bindQuestionText(int languageBase, const BindNames& names);

// Empties what a file brought along: the project information of the
// settings and the whole soil column.
void resetProjectInformation(TNVOXSetup& settings, TPIn_Histogram& soil);

// Rebuilds the main graph's lines of the record's own items (ids below 600).
// A description file's rows hold one value per depth already, so for one its
// lines take a point per sample instead: the sample's depth and value,
// invalid where the value is -1.
void rebuildRecordLines(TDraw_Graph& mainGraph, const TPIn_Data& record, bool descriptionFile);

// After a record was read or bound: its time and water labels rebuilt, the
// main graph's record lines rebuilt, and (for a known data mode) the ground
// estimates recomputed with the PPT graph's lines.
void refreshReadRecord(TPIn_Data& record, bool descriptionFile, int dataMode, PptPassCause cause,
                       TNVOXSetup& settings, TPIn_Histogram& soil, TDraw_Graph& mainGraph,
                       TDraw_Graph& pptGraph, std::vector<double>& pptValues);

} // namespace talvero
