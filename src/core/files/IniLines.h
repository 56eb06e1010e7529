// Readers of the head lines of press-in data files: the INI keys of every
// layout and the item-id lists of the graph selections.
#pragma once

#include "core/settings/NVOXSetup.h"

#include <QList>
#include <QStringView>

class TPIn_Data;

// The item id of a selection number of an older file, or -1.
int MapOldItemNumber(int number, int dataMode, int formatVersion);

// Refills a selection list from the text after the line's first "]". Older
// layouts' numbers are translated; an id is kept once, and only when it is
// 300 or more and one of the given line definitions draws it.
void ParseIntList(QList<int>& list, QStringView line, int dataMode, int formatVersion,
                  const talvero::LineList& lines);

// One INI line of the current layout (data modes 10 and 11, version 0).
void ParseIniLineV11(int key, QStringView value, TNVOXSetup& settings, TPIn_Data& record, int dataMode);
// One head line of a data mode 0 file; false when key 32 holds an impossible date.
[[nodiscard]] bool ParseIniLineM0(int key, QStringView value, TNVOXSetup& settings, TPIn_Data& record);
void ParseIniLineM1(int key, QStringView value, TNVOXSetup& settings, TPIn_Data& record);
void ParseIniLineM2V4(int key, QStringView value, TNVOXSetup& settings, TPIn_Data& record);
void ParseIniLineM2V5(int key, QStringView value, TNVOXSetup& settings, TPIn_Data& record);
void ParseIniLineM2V6(int key, QStringView value, TNVOXSetup& settings, TPIn_Data& record);
