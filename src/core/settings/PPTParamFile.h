// The PPT parameter file beside the program: the constants of the PPT
// estimation, the sheet-pile rows and the literature texts. It is written
// once, when it does not exist yet, and afterwards only read (users adjust
// the constants by editing it).
#pragma once

#include <QString>

struct TNVOXSetup;

inline constexpr const char* kPPTParamFileName = "505054736575";

// Replaces the file atomically with the record's values. False, with a
// reason, when it cannot be written; the old file is then left as it was.
bool SavePPTParamFile(const TNVOXSetup& setup, const QString& path, QString* error = nullptr);

// Fills the PPT members from the file. A missing or unreadable value leaves
// its member as it is (the defaults at start); the literature texts of a file
// without them become empty. A pile row that is not eight numbers takes the
// row the record held, so the pile types always end as 17 entries with the
// steel pipe pile last. False, with a reason and nothing changed, when the
// file cannot be read.
bool LoadPPTParamFile(TNVOXSetup& setup, const QString& path, QString* error = nullptr);
