/*
 * Fills the status panel's two lists from fixed tables. Each table row pairs a catalogue caption
 * id with an optional unit text, and build turns first the head rows and then the item rows into
 * list entries, with captions in the requested language. Head entries get item id -1, and each
 * item entry takes its id from the master list at the same position.
 */
#include "core/app/StatusTables.h"

#include "core/platform/Catalogue.h"

#include <array>

namespace talvero {

namespace {

// One table row: the caption is looked up in the catalogue for the language at build time, and
// unit points at one of the shared unit strings.
struct ItemRow {
    int captionId;
    const QString* unit; // null: no unit
};

const QString kN = QStringLiteral("kN");
const QString kCm = QStringLiteral("cm");
const QString kM = QStringLiteral("m");
const QString kKw = QStringLiteral("kW");
const QString kMpa = QStringLiteral("MPa");
const QString kNm = QStringLiteral("kN·m");
const QString kPerMin = QStringLiteral("min⁻¹");

// The head items of each list carry no item id.
const std::array<ItemRow, 4> kSetHead{{{5740, nullptr}, {5741, nullptr}, {5742, nullptr}, {5743, nullptr}}};
// Item rows in master-list order: row i takes setItems[i] as its id, so reordering this table
// changes which id each caption gets.
const std::array<ItemRow, 24> kSetItemRows{{
    {3030, &kN},      {3031, &kCm},     {3032, &kCm},         {3033, &kNm},         {3034, &kNm},
    {3035, &kPerMin}, {3036, &kPerMin}, {3037, &kNm},         {3038, &kNm},         {3039, &kPerMin},
    {3040, &kPerMin}, {3041, nullptr},  {3042, nullptr},      {3043, nullptr},      {3044, nullptr},
    {3045, nullptr},  {3046, nullptr},  {3047, &kUnitDegree}, {3048, &kUnitDegree}, {3021, nullptr},
    {3022, nullptr},  {3140, &kN},      {3141, &kNm},         {3142, &kNm},
}};

// Unlike the set list's head, three of these head rows carry a unit even though they have no item
// id.
const std::array<ItemRow, 4> kNowHead{
    {{3139, nullptr}, {3001, &kM}, {3137, &kUnitDegree}, {3138, &kUnitDegree}}};
const std::array<ItemRow, 28> kNowItemRows{{
    {3002, &kN},
    {3003, &kN},
    {3004, &kNm},
    {3005, &kNm},
    {3006, &kN},
    {3007, &kN},
    {3008, &kN},
    {3009, &kN},
    {3012, &kNm},
    {3013, &kNm},
    {3018, &kKw},
    {3010, &kUnitLitresPerMinute},
    {3011, &kMpa},
    {3016, &kUnitDegree},
    {3017, &kUnitDegree},
    {2358, nullptr},
    {2359, nullptr},
    {2360, nullptr},
    {2361, nullptr},
    {3126, &kUnitMetresPerMinute},
    {3127, &kUnitMetresPerMinute},
    {3128, &kUnitMetresPerMinute},
    {3129, &kPerMin},
    {3130, &kPerMin},
    {3143, &kUnitLitresPerMinute},
    {3144, &kUnitLitresPerMinute},
    {3145, &kUnitLitresPerMinute},
    {3146, &kUnitLitresPerMinute},
}};

// Head and Items are template sizes, so the reserve below is exact: 4 + 24 = 28 for the set list,
// 4 + 28 = 32 for the current list.
template <std::size_t Head, std::size_t Items>
void build(StatusList& list, int languageBase, const std::array<ItemRow, Head>& head,
           const std::array<ItemRow, Items>& items, const QList<int>& master)
{
    // Cleared first so that a rebuild, for example in another language, replaces the old entries
    // instead of adding to them.
    list.clear();
    list.reserve(Head + Items);
    // A null unit becomes an empty text.
    auto append = [&](const ItemRow& row, int itemId) {
        list.emplace_back(catalogueText(languageBase, row.captionId), row.unit ? *row.unit : QString(),
                          itemId);
    };
    // Head rows always get -1. With a master list of 20 ids, the set list's item rows 20 to 23
    // also get -1, and ids past position 23 are never used.
    for (const ItemRow& row : head)
        append(row, -1);
    // The master lists always hold their defaults; a shorter one (a record
    // not yet reset) leaves its missing items without an id, so they show
    // nothing, and the list keeps its full length.
    for (std::size_t i = 0; i < Items; ++i)
        append(items[i],
               i < static_cast<std::size_t>(master.size()) ? master[static_cast<qsizetype>(i)] : -1);
}

} // namespace

void buildSetSts(StatusList& list, int languageBase, const QList<int>& setItems)
{
    build(list, languageBase, kSetHead, kSetItemRows, setItems);
}

void buildNowSts(StatusList& list, int languageBase, const QList<int>& nowItems)
{
    build(list, languageBase, kNowHead, kNowItemRows, nowItems);
}

} // namespace talvero
