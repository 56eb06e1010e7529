// Writer of the current press-in data file layout (.pilx: data mode 11,
// format version 0). The description file shares its head and borehole log.
#pragma once

#include <QString>

class TPIn_Data;
class TPIn_Histogram;
struct TNVOXSetup;

namespace talvero {

class TextWriter;

// The file has no quoting, so a line break inside a user text would split
// its line and damage the file: each CR, LF or CR LF becomes one blank.
QString singleLineText(const QString& text);

// From "[ATUNYU_DATA_MODE]11" through "[GSOIL_DATA_END]".
void writePressInHead(TextWriter& out, const TNVOXSetup& settings, const TPIn_Data& record);

// "[ITEMLIST_START]", the given column header line, "[ITEMLIST_END]".
void writeItemList(TextWriter& out, const QString& header);

// "[COLUMNAR START]", the borehole log as DIMG text, "[COLUMNAR END]".
void writeColumnar(TextWriter& out, TPIn_Histogram* boreholeLog);

// The whole .pilx text of the record, ready to be saved.
void writePilxText(TextWriter& out, const TNVOXSetup& settings, const TPIn_Data& record,
                   TPIn_Histogram* boreholeLog);

} // namespace talvero

// Writes the record (a fresh empty record when null) as a .pilx file in one
// atomic save, so a failure leaves an existing file as it was. False, with a
// reason, when the file cannot be written.
[[nodiscard]] bool mfWritePilx(const QString& fileName, const TPIn_Data* record, const TNVOXSetup& settings,
                               TPIn_Histogram* boreholeLog, QString* error = nullptr);
