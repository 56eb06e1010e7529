/*
 * Feeds the soil-type and colour-class pickers from a column's figure catalogue. It gives the
 * items of the five base-soil lists and of the quality and admixture lists, the composed name of a
 * choice, and the band colour behind a base soil. It also reads and edits the colour classes. A
 * sort mode is compared directly with figure kinds, so it selects which base-soil kind is listed
 * and looked up. soilPickerName builds a one-layer column, so the name comes from the same
 * GetLayerText the editor uses.
 */
#include "core/soil/SoilPickers.h"

#include "core/platform/Catalogue.h"

#include <string_view>

namespace talvero {

namespace {

// Band letters by position in the alphabetical lists we ship: S sky blue
// (gravels, cobbles), A aqua (sands), M money green (silts, clays), L lime
// (organic soils, volcanic ash), Y yellow (made ground, rock). A base soil
// beyond the table is yellow, as the last group is.
constexpr std::string_view kAlphabeticalJapanese = "YYMMSMAMSASYLYMMASYYYLSAL";
constexpr std::string_view kAlphabeticalEnglish = "MSAMSYSAYYLLAYMSMMMSAYYLY";
constexpr std::string_view kAlphabeticalPortuguese = "AAAAYMMLMYYLSSSSSYYYMMMYL";
// By classification the groups follow one another in every language.
constexpr std::string_view kByClassification = "SSSSSAAAAMMMMMMLLLYYYYYYY";

std::int32_t bandColour(char letter)
{
    // Any letter other than S, A, M or L, including the 'Y' used past a table's end, gives yellow.
    switch (letter) {
    case 'S': return kBandSkyBlue;
    case 'A': return kBandAqua;
    case 'M': return kBandMoneyGreen;
    case 'L': return kBandLime;
    default: return kBandYellow;
    }
}

int findFigure(const std::vector<TPIn_Figure>& figures, int id, int kind)
{
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (figures[i].id == id && figures[i].kind == kind)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int soilPickerSortMode(int languageBase)
{
    return languageBase == kLangChinese ? kSortByClassification : kSortAlphabetical;
}

int soilSortModeOfChoice(int index)
{
    // Index 0 gives 0 and index 1 gives 10, the values of BaseSoil and BaseSoilByClass.
    return index * 10;
}

SoilPickerLists soilPickerLists(const std::vector<TPIn_Figure>& figures, int sortMode)
{
    SoilPickerLists lists;
    int n = 0;
    for (const TPIn_Figure& f : figures) {
        const SoilPickerItem item{f.name, f.id};
        // A mode that is neither base-soil kind lists no base soils. Qualities and admixtures are
        // listed whatever the mode.
        if ((f.kind == TPIn_Figure::BaseSoil || f.kind == TPIn_Figure::BaseSoilByClass)
            && f.kind == sortMode) {
            // Base soils are dealt across the lists in turn: the 1st, 6th and 11th go to list 0,
            // the 2nd to list 1, so reading across the lists row by row keeps catalogue order.
            lists.base[static_cast<std::size_t>(n % kSoilBaseLists)].push_back(item);
            ++n;
        } else if (f.kind == TPIn_Figure::Quality) {
            lists.quality.push_back(item);
        } else if (f.kind == TPIn_Figure::Admixture) {
            lists.admixture.push_back(item);
        }
    }
    lists.baseCount = n;
    return lists;
}

std::optional<QString> soilPickerName(const std::vector<TPIn_Figure>& figures, int sortMode, int baseId,
                                      int qualityId, int admixtureId, int languageBase)
{
    // An unknown base gives no value. A known base under a language base that GetLayerText does
    // not handle gives an empty string instead.
    if (findFigure(figures, baseId, sortMode) < 0)
        return std::nullopt;
    TPIn_Histogram column;
    column.figures = figures;
    column.blocks[0].columnKind = sortMode;
    // Depth, value and text are unused here; only the three ids and the column kind shape the
    // name.
    TPIn_Histogram::AddHGUnit(column.Layers(), 0, 0, admixtureId, qualityId, baseId, QString(), false);
    return column.GetLayerText(0, languageBase);
}

std::optional<std::int32_t> baseSoilBand(int sortMode, int languageBase, int position)
{
    if (position < 0)
        return std::nullopt;
    std::string_view bands;
    if (sortMode == kSortByClassification) {
        bands = kByClassification;
    } else if (sortMode == kSortAlphabetical) {
        switch (languageBase) {
        case kLangJapanese: bands = kAlphabeticalJapanese; break;
        case kLangEnglish: bands = kAlphabeticalEnglish; break;
        case kLangPortuguese: bands = kAlphabeticalPortuguese; break;
        default: return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    const auto p = static_cast<std::size_t>(position);
    // A negative position, an unknown mode or an unlisted language gives none. A position past the
    // table gives yellow.
    return bandColour(p < bands.size() ? bands[p] : 'Y');
}

std::vector<ColourClassRow> colourClassRows(const std::vector<TPIn_Figure>& figures)
{
    std::vector<ColourClassRow> rows;
    for (const TPIn_Figure& f : figures) {
        // Only kind 12 is listed; the PPT colour classes (13) are left out.
        if (f.kind == TPIn_Figure::ColourClass)
            rows.push_back({f.name, f.id, f.colour});
    }
    return rows;
}

namespace {

TPIn_Figure* colourClass(std::vector<TPIn_Figure>& figures, int id)
{
    const int i = findFigure(figures, id, TPIn_Figure::ColourClass);
    // The pointer stays valid only while figures is not resized.
    return i < 0 ? nullptr : &figures[static_cast<std::size_t>(i)];
}

} // namespace

bool renameColourClass(std::vector<TPIn_Figure>& figures, int id, const QString& name)
{
    TPIn_Figure* f = colourClass(figures, id);
    // False when no colour class has this id; nothing changes then.
    if (!f)
        return false;
    f->name = name;
    return true;
}

bool recolourColourClass(std::vector<TPIn_Figure>& figures, int id, std::int32_t colour)
{
    TPIn_Figure* f = colourClass(figures, id);
    if (!f)
        return false;
    f->colour = colour;
    return true;
}

std::optional<std::int32_t> colourClassColour(const std::vector<TPIn_Figure>& figures, int id)
{
    const int i = findFigure(figures, id, TPIn_Figure::ColourClass);
    if (i < 0)
        return std::nullopt;
    return figures[static_cast<std::size_t>(i)].colour;
}

} // namespace talvero
