// Bringing to the disk a file that another descriptor goes on writing, such
// as the temporary log of a pile still being recorded.
#pragma once

#include <QString>

namespace talvero {

// Flushes what the file holds to the disk (its data, as a save's flush
// does, through saveCalls()), on a descriptor of its own. False, with the
// path and the system's reason, when the file cannot be opened or flushed.
[[nodiscard]] bool flushFileData(const QString& path, QString* error = nullptr);

} // namespace talvero
