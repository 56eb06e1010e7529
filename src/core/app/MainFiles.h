// The files of the user folder that the main window reads at start and
// writes at close: the settings file, the PPT parameter file, the default
// borehole log and the application-mode file, and the communication
// settings, which it only reads.
#pragma once

#include <QList>
#include <QString>
#include <optional>

struct TCommConfig;
struct TNVOXSetup;
class TPIn_Histogram;

namespace talvero {

// A settings file that exists but could not be read at start; the defaults
// stand in for what it holds (for the default borehole log: an empty log).
struct DamagedSettingsFile {
    enum class Kind {
        Settings,
        BoreholeLog,
    };
    QString path;
    QString error;     // why it could not be read
    QString copy;      // where its bytes were kept; empty when no copy was made
    bool keep = false; // the file itself is not replaced at close
    Kind kind = Kind::Settings;
};

// Keeps the bytes of a settings file that could not be read, so that the
// defaults written at close lose nothing: a copy beside it named after it
// with ".damaged" (".damaged2" and on when that is taken by other bytes; a
// copy of the same bytes is used again). When no copy can be made the file
// itself is kept: it is not replaced at close.
DamagedSettingsFile keepDamagedSettingsFile(const QString& path, const QString& error);

// What the user is told of a damaged settings file: the catalogue text (the
// copy that was kept, or the file left as it is) and the second text, the
// copy's or the file's path over the reason.
int damagedSettingsTextId(const DamagedSettingsFile& file);
QString damagedSettingsDetail(const DamagedSettingsFile& file);

// The record reset to its defaults, then filled from the settings file and
// the PPT parameter file where they exist. A settings file that cannot be
// read leaves the defaults and is kept by keepDamagedSettingsFile; a PPT
// parameter file that cannot be read leaves what the record held and is
// kept as it is (it is only written when it does not exist). Returns the
// files that could not be read.
QList<DamagedSettingsFile> loadSettingsAtStart(TNVOXSetup& setup);

// The application-mode file read into the record (TNVOXSetup::LoadAppMode);
// the damaged file, kept by keepDamagedSettingsFile, when it cannot be read.
std::optional<DamagedSettingsFile> loadAppModeAtStart(TNVOXSetup& setup);

// The application-mode file written at once, as when the first start has
// its language: a start after a crash does not ask again.
[[nodiscard]] bool saveAppModeNow(const TNVOXSetup& setup, QString* error = nullptr);

// The default borehole log from "536F696C" in the folder, when the file
// exists. A file that cannot be read whole (a damaged line, a file cut
// short, bytes that are no text) leaves the log empty and is kept by
// keepDamagedSettingsFile: the damaged file is returned.
std::optional<DamagedSettingsFile> loadDefaultBoreholeLog(TPIn_Histogram& soil);

// The communication settings "qev.cnf" (LoadCommConfig). A file that cannot
// be read or decoded leaves the built-in values and is returned, to be kept
// as it is: the program never writes it by itself.
std::optional<DamagedSettingsFile> loadCommConfigAtStart(TCommConfig& config);

// One file written at close, in the order of writing.
struct ClosingFile {
    QString name;
    bool written = false;
    QString error; // why it could not be written
};

// Writes the files of the close in their order and reports each one: the
// settings file, the PPT parameter file only when it does not exist yet (its
// constants are the user's to edit), the default borehole log and the
// application-mode file. Every file is attempted even when one before it
// failed, so a full disk costs as little as possible. Of the files found
// damaged at start (the settings file, the default borehole log and the
// application-mode file), those to keep are left alone (not reported), and
// the others, whose bytes were kept in a copy, are replaced.
QList<ClosingFile> saveFilesAtClose(const TNVOXSetup& setup, TPIn_Histogram& soil,
                                    const QList<DamagedSettingsFile>& damaged = {});

} // namespace talvero
