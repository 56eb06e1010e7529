/*
 * Carries out the column's work on entry lists: adding, deleting by the current or marked flag,
 * sorting, and counting or removing overlaps. It also composes layer names from the figure
 * catalogue and converts memo text. The list operations are static and take any HGUnitList, so the
 * same code serves layers, SPT-N values, water levels and estimates. AddHGUnit sets the flags that
 * DeleteCurrent and DeleteMarked later select by. Once stored, depths and values are integer
 * hundredths, and the overlap tests compare them as top and bottom.
 */
#include "core/soil/PInHistogram.h"

#include "core/platform/Numbers.h"

#include <algorithm>
#include <utility>

using namespace talvero;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLf = QStringLiteral("\n");

} // namespace

void TPIn_Soil::Clear(int type)
{
    switch (type) {
    case 0:
        first.clear();
        second.clear();
        third.clear();
        // Types 0 and 1 reset columnKind along with the layers, because GetLayerText looks up the
        // layers' base ids under that kind.
        columnKind = -1;
        break;
    case 1:
        first.clear();
        columnKind = -1;
        break;
    case 2: second.clear(); break;
    case 3: third.clear(); break;
    default: break;
    }
}

void TPIn_Histogram::AddHGUnit(HGUnitList& list, double depth, double value, int admixtureId, int qualityId,
                               int baseId, const QString& text, bool scale)
{
    // Clearing every flag first leaves the new entry as the only current one, which DeleteCurrent
    // then removes. Earlier marks are dropped as well.
    for (TPIn_HGUnit& unit : list) {
        unit.marked = 0;
        unit.current = 0;
    }
    TPIn_HGUnit unit;
    unit.marked = 0;
    unit.current = 1;
    // The 0.005 keeps a value typed with two decimals from losing a unit to
    // its binary representation (1.15 x 100 is 114.999...).
    unit.depth = truncToInt((depth + 0.005) * 100.0);
    // Scaled, 2.3 becomes trunc(230.5) = 230. Unscaled, the value is only truncated, so 12.7 stays
    // 12.
    unit.value = scale ? truncToInt((value + 0.005) * 100.0) : truncToInt(value);
    unit.admixtureId = admixtureId;
    unit.qualityId = qualityId;
    unit.baseId = baseId;
    unit.descriptionLines = QStringList{text};
    list.push_back(std::move(unit));
}

void TPIn_Histogram::Clear(int kind)
{
    switch (kind) {
    case 0:
        // Kinds 1 to 5 in turn. Kind 1 also resets block 0's column kind.
        for (int k = 1; k <= 5; ++k)
            Clear(k);
        break;
    case 1: blocks[0].Clear(1); break;
    case 2: blocks[0].Clear(2); break;
    case 3: blocks[0].Clear(3); break;
    case 4: blocks[4].first.clear(); break;
    case 5:
        // The second lists of blocks 1 to 4 only. Block 0's SPT-N values stay.
        for (int b = 1; b < kBlockCount; ++b)
            blocks[b].Clear(2);
        break;
    default: break;
    }
}

void TPIn_Histogram::DeleteCurrent(HGUnitList& list)
{
    // Only the first current entry goes. With none, the list is unchanged.
    const auto it =
        std::find_if(list.begin(), list.end(), [](const TPIn_HGUnit& u) { return u.current != 0; });
    if (it != list.end())
        list.erase(it);
}

void TPIn_Histogram::DeleteMarked(HGUnitList& list)
{
    std::erase_if(list, [](const TPIn_HGUnit& u) { return u.marked != 0; });
}

void TPIn_Histogram::SortByDepth(HGUnitList& list)
{
    // A selection sort on purpose: which of several equal depths ends up
    // first is part of what the editor shows, and a library sort would order
    // them differently.
    const std::size_t n = list.size();
    // Each pass swaps the shallowest remaining entry into place, using a strict <. A swap can move
    // equal depths past one another: [5a, 5b, 3] becomes [3, 5b, 5a].
    for (std::size_t p = 0; p + 1 < n; ++p) {
        std::size_t least = p;
        for (std::size_t i = p + 1; i < n; ++i) {
            if (list[i].depth < list[least].depth)
                least = i;
        }
        if (least != p)
            std::swap(list[p], list[least]);
    }
}

namespace {

bool overlaps(const TPIn_HGUnit& unit, int a, int b)
{
    const int t = unit.depth;
    const int u = unit.value;
    // The entry's top lies in [a, b), its bottom in (a, b], or it spans the range. An entry from
    // 100 to 200 does not overlap 200 to 300, so layers that only touch are not counted.
    return (a <= t && t < b) || (a < u && u <= b) || (t < a && b < u);
}

} // namespace

int TPIn_Histogram::CountOverlaps(const HGUnitList& list, int top, int bottom)
{
    const auto n = std::count_if(list.begin(), list.end(), [&](const TPIn_HGUnit& unit) {
        // When top == bottom, the first two tests cannot hold. Besides an entry spanning the
        // point, an entry counts when it starts at or below the point and its value is at most the
        // point.
        return overlaps(unit, top, bottom) || (top <= unit.depth && unit.value <= bottom && top == bottom);
    });
    return static_cast<int>(n);
}

void TPIn_Histogram::DeleteOverlaps(HGUnitList& list, int top, int bottom)
{
    std::erase_if(list, [&](const TPIn_HGUnit& unit) {
        return top == bottom ? unit.depth == top : overlaps(unit, top, bottom);
    });
}

int TPIn_Histogram::GetMaxDepth(const TPIn_Soil& block)
{
    int deepest = 0;
    // Layers give their bottom, while SPT-N and water entries give their depth, since their value
    // is an N value or 0. With no entries, or only negative ones, the result is 0.
    for (const TPIn_HGUnit& layer : block.first)
        deepest = std::max(deepest, layer.value);
    for (const TPIn_HGUnit& n : block.second)
        deepest = std::max(deepest, n.depth);
    for (const TPIn_HGUnit& water : block.third)
        deepest = std::max(deepest, water.depth);
    return deepest;
}

QString TPIn_Histogram::GetLayerText(int index, int languageBase) const
{
    const HGUnitList& layers = Layers();
    if (index < 0 || static_cast<std::size_t>(index) >= layers.size())
        return {};
    const TPIn_HGUnit& layer = layers[static_cast<std::size_t>(index)];
    if (layer.baseId < 0)
        return {};
    // With columnKind -1 no base figure matches, so the name is empty. A missing quality or
    // admixture only drops that word.
    const int base = FindFigure(layer.baseId, blocks[0].columnKind);
    const int quality = FindFigure(layer.qualityId, TPIn_Figure::Quality);
    const int admixture = FindFigure(layer.admixtureId, TPIn_Figure::Admixture);
    if (base < 0)
        return {};
    auto nameOf = [this](int i) { return figures[static_cast<std::size_t>(i)].name; };

    QStringList words;
    // Base 0 orders admixture, quality, base. Bases 10000, 20000 and 30000 order quality, base,
    // admixture. Any other base yields an empty string.
    if (languageBase == 0) {
        if (admixture >= 0)
            words << nameOf(admixture);
        if (quality >= 0)
            words << nameOf(quality);
        words << nameOf(base);
    } else if (languageBase == 10000 || languageBase == 20000 || languageBase == 30000) {
        if (quality >= 0)
            words << nameOf(quality);
        words << nameOf(base);
        if (admixture >= 0)
            words << nameOf(admixture);
    }
    return words.join(QLatin1Char(' '));
}

int TPIn_Histogram::FindFigure(int id, int kind) const
{
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (figures[i].id == id && figures[i].kind == kind)
            return static_cast<int>(i);
    }
    return -1;
}

void TPIn_Histogram::StoreMemoLines(QStringList& lines, const QString& memoText)
{
    QString text = memoText;
    // Turning CR LF into LF first, then every LF into CR LF, makes mixed breaks uniform without
    // doubling a CR: "a\r\nb\nc" becomes "a\r\nb\r\nc".
    text.replace(kCrLf, kLf);
    text.replace(kLf, kCrLf);
    lines.clear();
    lines.append(text);
}

QString TPIn_Histogram::ShowLinesInMemo(const QStringList& lines)
{
    // Joining with CR LF and then turning each CR LF back into LF gives the control's LF form.
    QString text = lines.join(kCrLf);
    text.replace(kCrLf, kLf);
    return text;
}
