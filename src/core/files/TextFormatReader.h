// Reader of the oldest press-in files (.gdt): code page 932 text with a head
// of "key:value" lines and fixed-column rows of forces by depth. The pile is
// written out next to the source as a current .pilx file.
#pragma once

#include "core/files/SectionReader.h"

#include <QString>
#include <functional>

class TPIn_Data;
class TPIn_Histogram;
struct TNVOXSetup;

// Reads fileToRead into the record and the settings and writes the record as
// givenName with "_P01.pilx" in place of its extension (with writePilx, or
// by default mfWritePilx with the soil column). When the folder of the given
// name cannot be written the file goes to the documents folder's Data
// folder, and writingElsewhere is told that folder. False, with the record
// left without samples, when the file cannot be converted or the output
// cannot be written.
[[nodiscard]] bool mfReadTextFormat(const QString& fileToRead, TNVOXSetup& settings, TPIn_Histogram& soil,
                                    TPIn_Data& record, const QString& givenName,
                                    const talvero::PilxWriteFn& writePilx = {},
                                    const std::function<void(const QString& folder)>& writingElsewhere = {});
