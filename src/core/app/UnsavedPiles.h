// Piles recorded live that the disk refused: each is kept in memory with the
// settings and borehole log it was recorded with and the temporary logs that
// hold its rows, and tried again until its files are written. A pile kept
// here is never dropped by the program itself.
#pragma once

#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TPIn_Data;

namespace talvero {

struct UnsavedPile {
    std::shared_ptr<TPIn_Data> record;
    TNVOXSetup settings;
    TPIn_Histogram soil;
    // The temporary logs with the pile's rows; deleted once its files are written.
    QStringList logs;
    // The logs hold every row of the pile.
    bool logsWhole = false;
    // Why the last save failed.
    QString error;
    // The .pilx name its files took when they were last tried: a retry
    // writes there while no other file has that name.
    QString fileName;
    // Its files hold every sample already; only what came after its end
    // (where it stands) is not in them yet.
    bool samplesInFiles = false;
    // What the files under fileName held when it was last tried (pileFilesDigest): a retry
    // writes over the pile's own files only while they still hold that.
    QByteArray fileDigest;
    // Which pile it is, for the boxes that tell of it and the choosers that
    // save it: the graph window's number of the record it was recorded in.
    std::uint64_t pileId = 0;
};

// The .pilx name a pile that is not on the screen is saved under without
// asking: its own file when it has one, else the automatic name of its start
// time in the data folder, or the first free name beside it.
QString unsavedPileFileName(const TPIn_Data& record);

// Writes the pile's description file and press-in data file under the .pilx
// name, the description file's lines drawn from the pile with the line
// definitions of its settings: both files or, when one cannot be written,
// neither. On success the record keeps the name and the pile's logs are
// deleted; those that stay are added to stayingLogs. False, with the reason,
// when a file cannot be written.
[[nodiscard]] bool writeUnsavedPile(UnsavedPile& pile, const QString& pilxName, QString* error,
                                    QStringList* stayingLogs = nullptr);

// Deletes the logs that exist and returns those that could not be deleted,
// which stay (and are warned of).
QStringList removeTemporaryLogs(const QStringList& logs);

// What a pile's two files (the .pilx and its .pild) hold now, as a digest of
// their bytes: it changes whenever either of them is written with other
// bytes, made or removed.
QByteArray pileFilesDigest(const QString& pilxName);

// The .pilx name a retry that asks nothing writes a pile under, given the
// name its last attempt took and the digest of what its files held then:
// that name while no file has it (a refused attempt leaves neither file), or
// when it is the pile's own file and its files still hold what they held
// then; else the first free name beside it. A file that another write has
// written since (a continued pile's end, Save, a Yes to a save question) is
// another file: no file is ever written over unasked but the pile's own as
// it was.
QString retryPileFileName(const QString& triedName, const TPIn_Data& record, const QByteArray& triedDigest);

// Tries every pile again under the name of retryPileFileName (its own or
// automatic name when it has not been tried yet), which it keeps. Piles
// written leave the list and their logs are deleted; the others keep their
// reason. Returns the logs of written piles that could not be deleted; the
// .pilx names the written piles went to are added to written.
QStringList retryUnsavedPiles(std::vector<UnsavedPile>& piles, QStringList* written = nullptr);

// The .pilx name a kept pile is saved under without asking: the one its
// last attempt took, else that of unsavedPileFileName.
QString unsavedPileFileName(const UnsavedPile& pile);

// A pile for a message, in the language: the .pilx name it would be saved
// under, where its samples are (every one also in its logs, or only in
// memory, or, with samplesInFiles, in its files already), and why it could
// not be saved, a line each.
QString unsavedPileText(int languageBase, const QString& fileName, const QStringList& logs, bool logsWhole,
                        const QString& error, bool samplesInFiles);
QString unsavedPileText(int languageBase, const UnsavedPile& pile);

} // namespace talvero
