// The error lines of the error-text window and its fonts per language.
#pragma once

namespace talvero {

// 64 lines of the piler (errors 0..63), then 64 of the power unit (errors
// 100..163).
inline constexpr int kErrMsgLineCount = 128;
inline constexpr int kErrMsgPilerLines = 64;

// Catalogue id of line i: 5000 + i for the piler, 5036 + i (5100..5163) for
// the power unit.
int errMsgLineTextId(int line);

struct ErrMsgFonts {
    int heading; // the two headings and the close button (30 at design)
    int line;    // the two boxes and every line (28 at design)
};

// The design heights scaled per language (0.95 English and Portuguese, 0.7
// Chinese), truncated.
ErrMsgFonts errMsgFontHeights(int languageBase);

} // namespace talvero
