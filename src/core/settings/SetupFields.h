// The plain members of the settings record in one table: the file, section
// and key each is stored under, its built-in value, the default group that
// resets it and the scale it is stored at. The defaults, the settings file
// and the PPT parameter file all walk this table, so a member is named once.
#pragma once

#include "core/settings/NVOXSetup.h"

#include <optional>
#include <span>
#include <variant>

namespace talvero {

class IniFile;

// Which run of keys a member belongs to. The PA section of the settings file
// is written in two runs with the display units between them.
enum class FieldRun {
    None,    // not stored in a file
    Dr,      // settings file, section "Dr"
    Pj,      // settings file, section "Pj"
    PAGraph, // settings file, section "PA", before the units
    PASite,  // settings file, section "PA", after the units
    PPTData, // PPT parameter file, section "PPT_DATA"
};

struct SetupField {
    using Member =
        std::variant<int TNVOXSetup::*, bool TNVOXSetup::*, double TNVOXSetup::*, QString TNVOXSetup::*>;

    FieldRun run;
    const char* key; // null for a member that is not stored
    Member member;
    int group;                  // the default group that resets it; 0 for none
    double number;              // built-in value of a number or flag
    const char16_t* text = u""; // built-in value of a text
    int scale = 1;              // the file holds member / scale, read back rounded
    // What a missing or unreadable key gives, where that is not the
    // built-in value.
    std::optional<double> fallback = std::nullopt;
    const char16_t* textFallback = nullptr;
    bool readBack = true; // false: written for other programs, never read
};

std::span<const SetupField> setupFields();

// The section name of a run; empty for FieldRun::None.
QString fieldSection(FieldRun run);

// Puts every member of the group back to its built-in value.
void resetFields(TNVOXSetup& setup, int group);

// Writes or reads the members of one run, in table order.
void writeFields(IniFile& ini, const TNVOXSetup& setup, FieldRun run);
void readFields(const IniFile& ini, TNVOXSetup& setup, FieldRun run);

} // namespace talvero
