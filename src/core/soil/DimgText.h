// DIMG text, the file form of a borehole log: .dps files, the default log
// of the user folder and the columnar section of press-in files. The reader
// and writer are members of TPIn_Histogram; their rules live in DimgText.cpp.
#pragma once

#include <QString>

namespace talvero {

// File name of the default borehole log, kept in the user folder.
inline constexpr char kDefaultBoreholeLogName[] = "536F696C";
QString defaultBoreholeLogPath();

} // namespace talvero
