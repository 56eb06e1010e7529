// Entries of the soil column's estimation blocks: made by the column's own
// add operation, appended a batch at a time.
#pragma once

#include "core/soil/PInHistogram.h"

#include <vector>

namespace talvero {

// The entry TPIn_Histogram::AddHGUnit makes for an estimate at a depth in
// centimetres: pattern ids 0, an empty text, the value stored unscaled.
TPIn_HGUnit estimateEntry(double depthCm, double value);

// Makes `entry` what estimateEntry(depthCm, value) returns, reusing its
// storage: the live pass rewrites a whole block for every sample.
void assignEstimate(TPIn_HGUnit& entry, double depthCm, double value);

// Appends the entries with the outcome of one AddHGUnit per entry (every
// entry of the list unmarked, only the last one current) in a single pass:
// an estimation adds thousands of entries, and each AddHGUnit walks the list.
void appendEntries(HGUnitList& list, std::vector<TPIn_HGUnit>&& entries);

} // namespace talvero
