/*
 * Look-ups shared by the PPT estimations: a pile name to its row in the pile table (with the
 * tubular pile's name recognised in every catalogue language), a depth to the value of the ground
 * layer holding it, and an item id to its line on a graph surface. The surface look-up relies on
 * the surface's lines having been copied in the same order as the settings' line list.
 */
#include "core/ppt/PptLookups.h"

#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/settings/PileTypes.h"

#include <cstdint>

using namespace talvero;

namespace {

constexpr int kTubularPileText = 2522;

// The surface's line at the position of the item in the list it was copied
// from, checked to be that item's line.
template <class Surface>
auto lineOf(Surface& surface, const LineList& lines, int itemId) -> decltype(surface.mLines.front().get())
{
    // The list gives the position; the surface must have a line there that carries the same item
    // id, or the result is null.
    const int index = TNVOXSetup::IndexOfLine(lines, itemId);
    if (index < 0 || static_cast<std::size_t>(index) >= surface.mLines.size())
        return nullptr;
    const auto line = surface.mLines[static_cast<std::size_t>(index)].get();
    return line != nullptr && line->ItemId() == itemId ? line : nullptr;
}

} // namespace

bool talvero::isTubularPileName(const QString& name)
{
    for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        const QString text = catalogueText(base, kTubularPileText);
        // Skipping empty catalogue texts keeps an empty name from matching a language that lacks
        // the entry.
        if (!text.isEmpty() && name == text)
            return true;
    }
    return false;
}

TDraw_Line* talvero::surfaceLine(TDraw_Graph& surface, const LineList& lines, int itemId)
{
    return lineOf(surface, lines, itemId);
}

const TDraw_Line* talvero::surfaceLine(const TDraw_Graph& surface, const LineList& lines, int itemId)
{
    return lineOf(surface, lines, itemId);
}

int mfFindPileType(const TNVOXSetup& settings, const QString& name)
{
    for (qsizetype i = 0; i < settings.PileTypes.size(); ++i) {
        if (settings.PileTypes[i].Name == name)
            return static_cast<int>(i);
        // This check runs inside the loop, so it happens only when the table has rows; an empty
        // table gives -1 even for the tubular name.
        if (isTubularPileName(name))
            return kPipePileIndex;
    }
    return -1;
}

double mfGroundValueAt(const TNVOXSetup& settings, int depth)
{
    for (const Soil_Data& layer : settings.GSoil_Data) {
        // Layer bounds are in centimetres and the depth in millimetres; widening to 64 bits keeps
        // the ×10 from overflowing. A layer of 150 to 300 holds depths 1500 to 3000 mm, both ends
        // included.
        const std::int64_t top = std::int64_t{layer.Top} * 10;
        const std::int64_t bottom = std::int64_t{layer.Bottom} * 10;
        if (top <= depth && depth <= bottom)
            return layer.Value;
    }
    return -1.0;
}
