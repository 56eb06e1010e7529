// Classifies a press-in data file by its data mode and format version before
// any reader opens it, converting a legacy code page 932 file to a UTF-8 copy.
#pragma once

#include <QString>

namespace talvero {

// The name of the UTF-8 copy made of a code page 932 file, in the user folder.
inline constexpr char kLoadConvertName[] = "LOAD_CONVERT";

struct PressInFormat {
    // The file the reader must open: the given name or the converted copy.
    QString fileToRead;
    // -1 when the file is not recognised.
    int dataMode = -1;
    // -1 when the file is not recognised or the version is not a number.
    int formatVersion = -1;
};

// Full name of the converted copy ("LOAD_CONVERT" in the user folder).
QString loadConvertPath();

} // namespace talvero

// Never fails: a file that cannot be opened, read or converted gives -1 and -1.
// Callers name what they write after the name they passed in, never after
// the copy.
talvero::PressInFormat DetectPressInFormat(const QString& fileName);
