// Moving downloaded files into their places all or nothing: either every file
// is in its place, or everything is as it was before.
#pragma once

#include <QList>
#include <QString>

namespace talvero {

struct FileMove {
    QString from;
    QString to;
};

// Moves each file to its place, replacing a file found there. When a move
// fails, the files already moved go back where they came from and the files
// they replaced are put back, so a failure half-way leaves no mix of old and
// new. Replaced files wait in a new folder inside backupFolder, which must lie
// on the targets' file system, and are deleted once every move is done; the
// targets' folders are synced. Before anything moves, every source must be a
// file and no target a folder. False, with the reason, when nothing moved (or,
// should putting a file back fail as well, naming where it waits).
[[nodiscard]] bool moveAllOrNothing(const QList<FileMove>& moves, const QString& backupFolder,
                                    QString* error = nullptr);

} // namespace talvero
