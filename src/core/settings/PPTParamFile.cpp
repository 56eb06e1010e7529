/*
 * Writes and reads the PPT parameter file through IniFile. The constant fields go through
 * writeFields and readFields with the PPT field run; soil items, sheet-pile rows and literature
 * texts are handled here under their own sections. Loading rebuilds PileTypes from the stored
 * rows, falling back to the rows in PileTable, and always appends the steel pipe pile last. Saving
 * writes one row fewer than PileTypes holds, so the pipe pile never reaches the file.
 */
#include "core/settings/PPTParamFile.h"

#include "core/platform/IniFile.h"
#include "core/platform/Numbers.h"
#include "core/settings/NVOXSetup.h"
#include "core/settings/SetupFields.h"

#include <algorithm>
#include <array>

using namespace talvero;

namespace {

const QString kSoilData = QStringLiteral("SOIL_DATA");
const QString kPileData = QStringLiteral("PILE_DATA");
const QString kThesisData = QStringLiteral("THESIS_DATA");

const QString kPipePileName = QStringLiteral("Steel Pipe Pile");
const QString kPipePileText = QStringLiteral("0,0,0,0,0,0,0,0");

QString numbered(const char* base, qsizetype n)
{
    return QLatin1String(base) + QString::number(n);
}

// Appends one pile type; true only when exactly one entry was added.
bool addPileRow(TNVOXSetup& s, const QString& name, const QString& text)
{
    // AddPileType returns true for a short row without appending, so success is judged by the list
    // growing by exactly one.
    const qsizetype before = s.PileTypes.size();
    const bool converted = s.AddPileType(name, text);
    if (converted && s.PileTypes.size() == before + 1)
        return true;
    s.PileTypes.resize(before);
    return false;
}

void readPileRows(const IniFile& ini, TNVOXSetup& s)
{
    s.PileTypes.clear();
    // With PileTable's 17 rows this reads 16 sheet-pile rows; the last row is kept for the pipe
    // pile.
    const int sheetPiles = static_cast<int>(s.PileTable.size()) - 1;
    for (int n = 1; n <= sheetPiles; ++n) {
        auto& row = s.PileTable[static_cast<std::size_t>(n - 1)];
        // Each default is the held row, so a missing key keeps that row's name and numbers.
        const QString name = ini.readString(kPileData, numbered("PILE_NAME", n), row[0]);
        const QString text = ini.readString(kPileData, numbered("PILE_ITEM", n), row[1]);
        if (addPileRow(s, name, text)) {
            row[1] = text;
            continue;
        }
        // A malformed row keeps the row the record held; a held row that does
        // not parse either still gives the entry its place in the list.
        if (!addPileRow(s, row[0], row[1]))
            addPileRow(s, row[0], kPipePileText);
    }
    // The pipe pile row's text is reset to zeros; its real values come from SetPipePile, not from
    // the file.
    s.PileTable[static_cast<std::size_t>(sheetPiles)][1] = kPipePileText;
    addPileRow(s, kPipePileName, kPipePileText);
}

} // namespace

static bool savePPTParamFile(const TNVOXSetup& setup, const QString& path, QString* error)
{
    IniFile ini;
    writeFields(ini, setup, FieldRun::PPTData);

    for (std::size_t i = 0; i < setup.SOIL_ITEM.size(); ++i)
        ini.writeFloat(kSoilData, numbered("SOIL_ITEM", static_cast<qsizetype>(i + 1)), setup.SOIL_ITEM[i]);

    // The last pile type, the steel pipe pile, is never stored.
    const qsizetype rows =
        std::clamp<qsizetype>(setup.PileTypes.size() - 1, 0, static_cast<qsizetype>(setup.PileTable.size()));
    for (qsizetype n = 1; n <= rows; ++n)
        ini.writeString(kPileData, numbered("PILE_NAME", n), setup.PileTypes.at(n - 1).Name);
    for (qsizetype n = 1; n <= rows; ++n)
        ini.writeString(kPileData, numbered("PILE_ITEM", n),
                        setup.PileTable[static_cast<std::size_t>(n - 1)][1]);

    for (std::size_t i = 0; i < setup.THESIS_NAME.size(); ++i)
        ini.writeString(kThesisData, numbered("THESIS_NAME", static_cast<qsizetype>(i + 1)),
                        setup.THESIS_NAME[i]);
    return ini.save(path, error);
}

static bool loadPPTParamFile(TNVOXSetup& setup, const QString& path, QString* error)
{
    IniFile ini;
    // When the file cannot be read, the return comes before any member is touched.
    if (!ini.load(path, error))
        return false;
    readFields(ini, setup, FieldRun::PPTData);

    // The default is empty, so texts absent from the file end up empty rather than keeping their
    // old value.
    for (std::size_t i = 0; i < setup.THESIS_NAME.size(); ++i)
        setup.THESIS_NAME[i] =
            ini.readString(kThesisData, numbered("THESIS_NAME", static_cast<qsizetype>(i + 1)), QString());

    readPileRows(ini, setup);

    // The current values serve as defaults, so a missing soil item keeps its value.
    for (std::size_t i = 0; i < setup.SOIL_ITEM.size(); ++i)
        setup.SOIL_ITEM[i] = ini.readFloat(kSoilData, numbered("SOIL_ITEM", static_cast<qsizetype>(i + 1)),
                                           setup.SOIL_ITEM[i]);
    return true;
}

bool TNVOXSetup::SavePPTIni(const QString& path, QString* error) const
{
    return savePPTParamFile(*this, path, error);
}

bool TNVOXSetup::LoadPPTIni(const QString& path, QString* error)
{
    return loadPPTParamFile(*this, path, error);
}
