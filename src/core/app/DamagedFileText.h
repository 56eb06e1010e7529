// The second text of the message that a file might be partially damaged
// (catalogue text 2002): which file, and the line where reading stopped.
#pragma once

#include <QString>

namespace talvero {

// The file's path, and on a second line "Reading stopped at line N." when
// the reader reached a line (line from 1; 0 when it read none).
QString damagedFileDetail(int languageBase, const QString& path, long long line);

} // namespace talvero
