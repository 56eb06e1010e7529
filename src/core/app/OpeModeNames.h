// The names of the machine's operation modes, automatic press-in modes and
// automatic extraction modes per press-in mode, in the four languages: read
// from the operation-mode name file beside the program, else taken from the
// message catalogue.
#pragma once

#include <QString>
#include <array>

namespace talvero {

class Catalogue;

class OpeModeNames {
public:
    static constexpr int kLanguages = 4;
    static constexpr int kGroups = 3;       // operation, automatic press-in, automatic extraction
    static constexpr int kPressInModes = 8; // _SS _SJ _SA _CV _PS _PJ _PA _VN
    static constexpr int kNumbers = 10;     // the mode number the machine sends
    static constexpr const char* kFileName = "4F50454D4F4445";

    // Reads the name file of the resource folder, or the one at path; when
    // there is no such file, or it cannot be read at all, the names come
    // from the program's catalogue. A readable file gives an empty name for
    // every section or key it lacks.
    void loadOpeNames();
    void loadOpeNames(const QString& path);

    // Reads the names from a file; false, leaving the table untouched, when
    // the file cannot be read or decoded.
    [[nodiscard]] bool loadFile(const QString& path, QString* error = nullptr);

    // Every name from the catalogue: base + 5500 + 30 x press-in mode +
    // 10 x group + number.
    void defaultOpeNames();
    void defaultOpeNames(const Catalogue& catalogue);

    // The name shown for a language base; press-in mode and number above 7
    // and 9 take the last entry. Empty for a base that is not one of the four
    // languages and for a negative mode or number (the machine sends them as
    // signed values, and no entry lies below the table).
    QString name(int languageBase, int group, int pressInMode, int number) const;

    // "OPE_SS1", "ATU_PA9": the file's section of one entry.
    static QString sectionName(int group, int pressInMode, int number);
    static int catalogueId(int group, int pressInMode, int number);

private:
    using Table = std::array<QString, kLanguages * kGroups * kPressInModes * kNumbers>;
    static int index(int language, int group, int pressInMode, int number);

    Table mNames;
};

} // namespace talvero
