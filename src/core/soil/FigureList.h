// Soil pattern lists: the catalogue of base soils, qualities, admixtures and
// colour classes that a soil column carries, read from a text file beside the
// program, one file per language.
#pragma once

#include "core/soil/PInHistogram.h"

#include <QString>

namespace talvero {

// Catalogue text id of the list's file name; read at the language base.
inline constexpr int kFigureListTextId = 2928;

// The list file of a language: the catalogue text at base + 2928.
QString figureListFileName(int languageBase);

// Reads a list file given by its full path, as LoadFigureList does.
[[nodiscard]] bool loadFigureListFile(TPIn_Histogram& column, const QString& path, QString* error = nullptr);

} // namespace talvero

// Replaces the column's figures by those of the list file in the program's
// folder. False, with a reason, when the file cannot be read (the figures stay
// as they were) or when a line does not parse (the other lines are loaded).
[[nodiscard]] bool LoadFigureList(TPIn_Histogram& column, const QString& fileName, QString* error = nullptr);

// One line into the pending figure: 1 parsed, 0 a comment or blank line
// (figure unchanged), -1 a number that does not convert (the fields before it
// stay stored). Fields a line lacks keep their earlier values.
int ParseFigureLine(TPIn_Figure& figure, const QString& line);
