// The settings file beside the program: graph display, line colours and
// selections, reference and comparison files, project information with its
// input histories, status item lists, PPT graph and site settings and the
// ground layers of the settings record, read at start and written at close.
#pragma once

#include <QString>
#include <optional>

struct Soil_Data;
struct TNVOXSetup;

inline constexpr const char* kSetupFileName = "5365747570";

// Replaces the file atomically with the record's settings. False, with a
// reason, when it cannot be written; the old file is then left as it was.
bool SaveSetupFile(const TNVOXSetup& setup, const QString& path, QString* error = nullptr);

// Resets the record to its defaults and fills it from the file; missing or
// unreadable values take their fallbacks, and a ground-layer row that is not
// numbers is dropped. False, with a reason, when the file cannot be read (the
// record is then untouched).
bool LoadSetupFile(TNVOXSetup& setup, const QString& path, QString* error = nullptr);

// A ground layer as stored: top, bottom, kind and value, "0,150,2,12.500000".
QString FormatGroundLayer(const Soil_Data& layer);

// Reads a stored ground layer: pieces end at ",", CR or LF, and the text's
// last character always belongs to the last piece. Top, bottom and kind must
// be whole numbers; missing pieces leave 0. Nothing when a piece is not a
// number.
std::optional<Soil_Data> ParseGroundLayer(const QString& text);
