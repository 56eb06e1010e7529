// The PPT result file: the estimation's settings, the ground layers and one
// row per depth with every estimate of the current pile, as text with the
// user's list separator and decimal point.
#pragma once

#include <QString>

class TDraw_Graph;
class TPIn_Histogram;
struct TNVOXSetup;

// Writes the file anew (UTF-8 without byte-order mark, CR LF), with column
// titles in the language of languageBase and numbers in the user's locale
// (QLocale()). Reads the estimates that the PPT passes left in the soil
// column's blocks 1 to 4 and on PPT lines 706 and 714. False, with the
// reason and the path, when the file cannot be written; an old file of that
// name is then left as it was.
[[nodiscard]] bool mfSavePPTFile(const QString& fileName, const TNVOXSetup& settings,
                                 const TDraw_Graph& pptGraph, const TPIn_Histogram& soil, int languageBase,
                                 QString* error = nullptr);
