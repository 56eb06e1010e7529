// The entries of the settings window's scale lists, "ｘ１００" to "１/１００",
// and the display-unit exponents they stand for.
#pragma once

namespace talvero {

// Entries 0 "x100" (exponent -2) to 4 "1/100" (exponent 2).
inline constexpr int kScaleEntries = 5;
inline int scaleEntryOfExponent(int exponent)
{
    return exponent + 2;
}
inline int exponentOfScaleEntry(int entry)
{
    return entry - 2;
}

} // namespace talvero
