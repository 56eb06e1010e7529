/*
 * Builds line definitions from item ids. lineRule returns a LineRule (caption, unit list and
 * index, colour, zero handling, filters and range multiplier) from a switch of single ids, three
 * id ranges and a fallback. NewLine resolves the unit against this setup's tables and packs the
 * colour. AdoptLineUnits later moves definitions that point into another setup's tables onto this
 * setup's tables, matching entries by position.
 */
#include "core/settings/NVOXSetup.h"

using namespace talvero;

namespace {

// Which unit list a line's display unit comes from.
enum class UnitList {
    // Units and UnitsPA select the setup's Units and Units_PA tables; Speed makes a separate unit
    // for each line.
    Units,
    UnitsPA,
    Speed
};

struct LineRule {
    int captionId;
    UnitList list;
    int unit;
    int red;
    int green;
    int blue;
    bool zeroIsData;
    // Passed on as mStatusFilter: -1 means no filter, any other value is a status flag index.
    int statusFilter;
    int directionFilter;
    int rangeMultiplier;
};

// These match the sign of mDirectionFilter: positive means going down only, negative means going
// up only.
constexpr int kDown = 1;
constexpr int kUp = -1;

// Defaults: zero counts as data, no status filter, either direction, multiplier 1.
constexpr LineRule rule(int caption, int unit, int r, int g, int b, bool zero = true, int status = -1,
                        int direction = 0, int multiplier = 1)
{
    return {caption, UnitList::Units, unit, r, g, b, zero, status, direction, multiplier};
}

constexpr LineRule pptRule(int caption, int unit, int r, int g, int b, bool zero = true, int status = -1,
                           int direction = 0)
{
    return {caption, UnitList::UnitsPA, unit, r, g, b, zero, status, direction, 1};
}

// The up/down speeds are kept in 0.1 m/min, like the rotation speeds in
// 0.1 min⁻¹, and are shown in m/min; that unit is not one of the nine stored
// display units, so these lines carry one of their own.
constexpr LineRule speedRule(int caption)
{
    // Unit index and colour are unused for a speed line: its unit is made in NewLine, and its
    // colour packs to 0, which is black.
    return {caption, UnitList::Speed, 0, 0, 0, 0, true, -1, 0, 10};
}

struct Colour {
    int r, g, b;
};

// Reference lines, alert lines and comparison piles 600 to 608.
constexpr Colour kReferenceColours[9] = {
    {0, 96, 204},  {0, 204, 0},   {0, 128, 255},  {136, 255, 136}, {161, 80, 0},
    {210, 105, 0}, {255, 129, 3}, {255, 153, 51}, {255, 128, 96},
};

// Single ids are checked first, then the ranges 600–608, 609–626 and 627–633, then the fallback.
LineRule lineRule(int itemId)
{
    switch (itemId) {
    case 300: return rule(2744, 8, 102, 102, 102, true, -1, 0, 600);
    case 309: return speedRule(3126);
    case 310: return speedRule(3127);
    case 311: return speedRule(3128);
    case 312: return rule(3129, 5, 0, 0, 0, true, -1, 0, 10);
    case 313: return rule(3130, 5, 0, 0, 0, true, -1, 0, 10);
    case 318: return rule(2721, 6, 119, 181, 15);
    case 319: return rule(2704, 2, 255, 128, 128);
    case 320: return rule(2705, 7, 48, 138, 192, false, -1, 0, 10);
    case 326: return rule(2755, 2, 100, 72, 0);
    case 327: return rule(2756, 2, 80, 58, 0);
    case 328: return rule(2757, 2, 125, 90, 0);
    case 329: return rule(2758, 2, 113, 77, 0);
    case 401: return rule(2731, 0, 128, 64, 0);
    case 402: return rule(2733, 4, 255, 128, 192);
    case 403: return rule(2732, 4, 0, 128, 192);
    case 406: return rule(2736, 5, 0, 100, 0, true, -1, 0, 10);
    case 407: return rule(2737, 5, 254, 1, 0, true, -1, 0, 10);
    case 408: return rule(2738, 5, 0, 238, 238, true, -1, 0, 10);
    case 409: return rule(2739, 5, 7, 91, 154, true, -1, 0, 10);
    case 410: return rule(2735, 3, 20, 108, 141);
    case 411: return rule(2734, 3, 158, 171, 5);
    case 412: return rule(2729, 3, 255, 128, 0);
    case 413: return rule(2730, 3, 128, 128, 255);
    case 414: return rule(2740, 3, 52, 83, 11);
    case 415: return rule(2741, 3, 158, 73, 92);
    case 418: return rule(2742, 3, 68, 68, 164);
    case 419: return rule(2743, 3, 158, 129, 73);
    case 420: return rule(2722, 3, 255, 170, 255);
    case 421: return rule(2723, 3, 221, 136, 255, false, 16);
    case 422: return rule(2724, 3, 255, 0, 255, false, 17);
    case 427: return rule(2752, 0, 128, 128, 64);
    case 500: return rule(2700, 0, 255, 0, 0, true, 20, kDown);
    case 501: return rule(2701, 0, 0, 255, 0, false, 19, kUp);
    case 502: return rule(2709, 1, 0, 0, 255, false, 21);
    case 503: return rule(2710, 1, 0, 255, 255, false, 22);
    case 504: return rule(2712, 0, 128, 128, 0, false, 28, kDown);
    case 505: return rule(2711, 0, 141, 41, 54, false, 27, kUp);
    case 506: return rule(2719, 1, 69, 0, 138, false, 23);
    case 507: return rule(2720, 1, 159, 126, 209, false, 24);
    case 508: return rule(2714, 0, 39, 200, 21, false, 26, kDown);
    case 509: return rule(2713, 0, 157, 133, 49, false, 25, kUp);
    case 510: return rule(2725, 1, 255, 128, 64);
    case 511: return rule(2726, 1, 34, 162, 162);
    case 512: return rule(2727, 1, 0, 96, 96);
    case 513: return rule(2728, 1, 145, 0, 145);
    case 527: return rule(2753, 1, 204, 142, 0);
    case 528: return rule(2754, 1, 0, 128, 128);
    case 700: return pptRule(2700, 0, 255, 0, 0, true, 20, kDown);
    case 701: return pptRule(2709, 1, 0, 0, 255, false, 21);
    case 702: return pptRule(2719, 1, 69, 0, 138, false, 23);
    case 703:
    case 704:
    case 705: return pptRule(2344, 2, 102, 102, 102);
    case 706:
    case 707:
    case 710: return pptRule(793, 4, 0, 0, 0);
    case 708: return pptRule(793, 4, 255, 0, 0, false);
    case 709: return pptRule(793, 4, 0, 0, 255);
    case 711: return pptRule(2700, 0, 0, 0, 0, false, 20, kDown);
    case 712: return pptRule(2709, 1, 0, 0, 0, false, 21);
    case 713: return pptRule(2719, 1, 0, 0, 0, false, 23);
    case 714: return pptRule(793, 3, 0, 0, 0);
    default: break;
    }
    if (itemId >= 600 && itemId <= 608) {
        const Colour c = kReferenceColours[itemId - 600];
        // For example, item 603 takes caption 2937 and the fourth colour, (136, 255, 136).
        return rule(2934 + (itemId - 600), 0, c.r, c.g, c.b, true, 20, kDown);
    }
    if (itemId >= 609 && itemId <= 626) {
        // Two runs of nine ids reuse the reference captions and colours. Items 610 and 619 both
        // give k = 1, which takes (0, 238, 0) instead of the table's (0, 204, 0).
        const int k = (itemId - 609) % 9;
        const Colour c = k == 1 ? Colour{0, 238, 0} : kReferenceColours[k];
        return rule(2934 + k, 1, c.r, c.g, c.b, false, 21);
    }
    if (itemId >= 627 && itemId <= 633) {
        // The grey runs from 170 for item 627 down to 164 for item 633.
        const int grey = 170 - (itemId - 627);
        return rule(2745 + (itemId - 627), 8, grey, grey, grey, true, -1, 0, 600);
    }
    // Every other id (9 and 13 among them) draws as an unnamed black mode line.
    const bool tenths = (itemId >= 314 && itemId <= 317) || itemId == 416 || itemId == 417;
    return rule(793, 3, 0, 0, 0, true, -1, 0, tenths ? 10 : 1);
}

} // namespace

std::shared_ptr<LineDefinition> TNVOXSetup::NewLine(int itemId)
{
    const LineRule r = lineRule(itemId);
    const TScaleUnit* unit = nullptr;
    std::shared_ptr<const void> unitOwner;
    switch (r.list) {
    case UnitList::Units:
        // The entry's address stays valid while the definition holds storage() as its owner, even
        // after this setup is gone.
        unit = &Units[static_cast<std::size_t>(r.unit)];
        unitOwner = Units.storage();
        break;
    case UnitList::UnitsPA:
        unit = &Units_PA[static_cast<std::size_t>(r.unit)];
        unitOwner = Units_PA.storage();
        break;
    case UnitList::Speed: {
        // Each speed line carries its own fixed unit.
        auto speed = std::make_shared<const TScaleUnit>(QStringLiteral("m/min"), 0);
        unit = speed.get();
        unitOwner = std::move(speed);
        break;
    }
    }
    auto line = std::make_shared<LineDefinition>();
    // zeroIsData becomes mSpecialIsData with special value 0, so a rule with zeroIsData false
    // makes a zero sample an invalid point.
    line->SetSource(itemId, 0, r.zeroIsData ? 1 : 0, r.statusFilter, r.directionFilter);
    // The colour is packed as 0x00BBGGRR: (255, 128, 0) becomes 0x000080FF.
    line->SetStyle(r.captionId, -1, unit, r.red | (r.green << 8) | (r.blue << 16), r.rangeMultiplier,
                   std::move(unitOwner));
    return line;
}

namespace {

// Moves a line from an entry of one unit table to the same entry of another.
template <std::size_t N>
bool moveUnit(talvero::LineDefinition& line, const talvero::UnitTable<N>& from,
              const talvero::UnitTable<N>& to)
{
    for (std::size_t i = 0; i < N; ++i) {
        // Units are matched by address, so only a unit taken from entry i of from moves, and it
        // moves to entry i of to.
        if (line.mUnit == &from[i]) {
            line.SetUnit(&to[i], to.storage());
            return true;
        }
    }
    return false;
}

} // namespace

void TNVOXSetup::AdoptLineUnits(const TNVOXSetup& from)
{
    // Adopting from itself would match each line against its own tables; returning early leaves
    // them as they are.
    if (&from == this)
        return;
    for (const talvero::LineList* list : {&LinesI, &LinesC, &LinesPPT}) {
        for (const std::shared_ptr<talvero::LineDefinition>& line : *list) {
            // Null entries are skipped. Units is tried first, then Units_PA; a line in neither
            // table, such as a speed line, keeps its unit. Definitions are shared pointers, so any
            // other list holding the same definition sees the move.
            if (line && !moveUnit(*line, from.Units, Units))
                moveUnit(*line, from.Units_PA, Units_PA);
        }
    }
}
