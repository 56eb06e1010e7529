// What the two soil pickers decide apart from their windows: the soil-type
// picker's lists, sort modes, composed name and base-list colour bands, and
// the colour-class picker's rows with their renaming and recolouring.
#pragma once

#include "core/soil/PInHistogram.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace talvero {

inline constexpr int kSoilBaseLists = 5;
inline constexpr int kSortAlphabetical = 0;      // base soils of kind 0
inline constexpr int kSortByClassification = 10; // base soils of kind 10
inline constexpr int kTextNoSoilChosen = 2263;

// The sort mode a language starts with: by classification in Chinese, whose
// list has no alphabetical order to offer, alphabetical otherwise.
int soilPickerSortMode(int languageBase);
// The sort mode of the sort choice's item (0 alphabetical, 1 classification).
int soilSortModeOfChoice(int index);

// One row of a picker list: the figure's name and id.
struct SoilPickerItem {
    QString name;
    int id = 0;

    bool operator==(const SoilPickerItem&) const = default;
};

// The soil-type picker's seven lists: the base soils of the sort mode row by
// row across five lists (position p in list p mod 5, row p div 5), the
// qualities (kind 1) and the admixtures (kind 2), each in file order.
struct SoilPickerLists {
    std::array<std::vector<SoilPickerItem>, kSoilBaseLists> base;
    std::vector<SoilPickerItem> quality;
    std::vector<SoilPickerItem> admixture;
    int baseCount = 0;
};

SoilPickerLists soilPickerLists(const std::vector<TPIn_Figure>& figures, int sortMode);

// The name a layer of this choice shows, in the language's word order; none
// when the base soil is not among the figures of the sort mode's kind (also
// for no base soil), so that there is nothing to choose.
std::optional<QString> soilPickerName(const std::vector<TPIn_Figure>& figures, int sortMode, int baseId,
                                      int qualityId, int admixtureId, int languageBase);

// Background colours of the base lists (0x00BBGGRR).
inline constexpr std::int32_t kBandSkyBlue = 0xF0CAA6;
inline constexpr std::int32_t kBandAqua = 0xFFFF00;
inline constexpr std::int32_t kBandMoneyGreen = 0xC0DCC0;
inline constexpr std::int32_t kBandLime = 0x00FF00;
inline constexpr std::int32_t kBandYellow = 0x00FFFF;

// The band colour of the base soil at a position (file order among the
// listed base soils), by the soil groups of the pattern lists we ship:
// gravels and cobbles, sands, silts and clays, organic soils and volcanic
// ash, then made ground and rock. None where the list's own background
// stays (the alphabetical Chinese list) or for a negative position.
std::optional<std::int32_t> baseSoilBand(int sortMode, int languageBase, int position);

// The colour-class picker's rows: the colour classes (kind 12) in catalogue
// order, each renamed and recoloured through its own id.
struct ColourClassRow {
    QString name;
    int id = 0;
    std::int32_t colour = 0;
};

std::vector<ColourClassRow> colourClassRows(const std::vector<TPIn_Figure>& figures);
// The colour class of this id (kind 12) takes the name or the colour; false,
// with nothing changed, when the figures lack it.
[[nodiscard]] bool renameColourClass(std::vector<TPIn_Figure>& figures, int id, const QString& name);
[[nodiscard]] bool recolourColourClass(std::vector<TPIn_Figure>& figures, int id, std::int32_t colour);
// The colour of the class of this id; none when it is missing.
std::optional<std::int32_t> colourClassColour(const std::vector<TPIn_Figure>& figures, int id);

} // namespace talvero
