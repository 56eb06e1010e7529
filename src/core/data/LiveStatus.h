// The machine status lists as each live frame leaves them: value texts,
// mode numbers and the active operation mode, written by position from the
// newest sample of the pile being recorded.
#pragma once

#include "core/data/StsData.h"

#include <QString>
#include <cstdint>

class TPIn_Data;
class TPIn_Unit;

namespace talvero {

// Value / 10 with one decimal ("0.5", "-12.3").
QString tenthsText(std::int32_t value);
// Sample time in 0.1 s as "hh:mm:ss".
QString elapsedText(std::int32_t tenths);

// The set-value list: the press-in method (entry 0: its catalogue name in
// the language, or "ERROR"), the three operation modes with the one in use
// marked, and the set values. Returns the press-in method's number.
// Entries past the end of a shorter list are left out.
int writeSetStatus(StatusList& setSts, const TPIn_Unit& newest, int languageBase);

// The current-value list: elapsed time, depth in metres (with the start
// depth in centimetres), the inclinations with their sides, the values
// after the direction split and the record's chuck counts.
void writeNowStatus(StatusList& nowSts, const TPIn_Unit& newest, const TPIn_Data& record,
                    std::int32_t startDepthCm);

} // namespace talvero
