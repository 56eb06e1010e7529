// The PPT parameter file beside the program: the constants of the PPT
// estimation, the sheet-pile rows and the literature texts. It is written
// once, when it does not exist yet, and afterwards only read (users adjust
// the constants by editing it).
#pragma once

#include <QString>

struct TNVOXSetup;

namespace talvero {

inline constexpr const char* kPPTParamFileName = "505054736575";

} // namespace talvero
