// Sample rows and per-depth setting lines of the older press-in data modes
// (0, 1 and 2 in format versions 4 to 6), read into current samples.
#pragma once

#include <QStringView>

class TPIn_Unit;

// Row parsers: false when a non-empty column is not a number (a damaged
// file); columns missing from the row leave the sample's values as they are.
[[nodiscard]] bool ParseGraphLineM2V6(TPIn_Unit& sample, QStringView row);
[[nodiscard]] bool ParseGraphLineM2V5(TPIn_Unit& sample, QStringView row);
[[nodiscard]] bool ParseGraphLineM2V4(TPIn_Unit& sample, QStringView row);
// One row holds both sets: 0 press-in, 1 extraction.
[[nodiscard]] bool ParseGraphLineM1(TPIn_Unit& sample, QStringView row, int set, int formatVersion);
[[nodiscard]] bool ParseGraphLineM0(TPIn_Unit& sample, QStringView row, int set);

// Per-depth setting lines; a field that is no integer reads as 0.
void ParseRdepLine(TPIn_Unit& setting, QStringView line);
void ParseRdepLineX10(TPIn_Unit& setting, QStringView line);
// The 19 set values that a setting line carries.
void CopyRdepSettings(TPIn_Unit& target, const TPIn_Unit& setting);

class TPIn_Data;

// Orders one set of a mode-1 file by time; the extraction set (1) first
// loses its samples without a time. Equal times go by depth: down the pile
// for the press-in set, up for the extraction set.
void DropZeroTimeUnits(TPIn_Data& set, int setKind);
// Sets the motion flags that mode-1 rows do not carry from the values they
// do; flags are only set, never cleared.
void DeriveFlags(TPIn_Data& record);
