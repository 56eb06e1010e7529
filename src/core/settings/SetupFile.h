// The settings file beside the program: graph display, line colours and
// selections, reference and comparison files, project information with its
// input histories, status item lists, PPT graph and site settings and the
// ground layers of the settings record, read at start and written at close.
#pragma once

#include <QString>
#include <optional>

struct Soil_Data;
struct TNVOXSetup;

namespace talvero {

inline constexpr const char* kSetupFileName = "5365747570";

// A ground layer as stored: top, bottom, kind and value, "0,150,2,12.500000".
QString formatGroundLayer(const Soil_Data& layer);

// Reads a stored ground layer: pieces end at ",", CR or LF, and the text's
// last character always belongs to the last piece. Top, bottom and kind must
// be whole numbers; missing pieces leave 0. Nothing when a piece is not a
// number.
std::optional<Soil_Data> parseGroundLayer(const QString& text);

} // namespace talvero
