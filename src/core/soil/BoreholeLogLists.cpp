/*
 * Turns a soil column into the texts of the borehole-log editor's side lists and restores colour
 * classes after the pattern list is reloaded. Depths are stored in centimetres, and every depth
 * text goes through logMetres, so all lists share one format.
 */
#include "core/soil/BoreholeLogLists.h"

#include "core/platform/Catalogue.h"

#include <algorithm>

namespace talvero {

namespace {

// Catalogue text id of the label shown for a not-penetrated SPT-N entry.
constexpr int kTextNotPenetrated = 2261;

const TPIn_Figure* findFigure(const std::vector<TPIn_Figure>& figures, int id, int kind)
{
    // Returns the first figure matching both id and kind, or null. The pointer stays valid only
    // while the vector is not changed.
    const auto it = std::find_if(figures.begin(), figures.end(),
                                 [&](const TPIn_Figure& f) { return f.id == id && f.kind == kind; });
    return it == figures.end() ? nullptr : &*it;
}

} // namespace

int logListRowCount(int entries)
{
    // Example: 10 entries give 51 rows and 70 entries give 71.
    return std::max(entries + 1, kLogListRows + 1);
}

QString logMetres(int centimetres, const QLocale& locale)
{
    QLocale plain = locale;
    // Copying the locale leaves the caller's options alone. Dropping the group separator keeps
    // 123456 cm as "1234.56" rather than "1,234.56" in an English locale.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(centimetres / 100.0, 'f', 2);
}

std::vector<std::array<QString, 3>> soilListRows(const TPIn_Histogram& column, int languageBase,
                                                 const QLocale& locale)
{
    std::vector<std::array<QString, 3>> rows;
    const HGUnitList& layers = column.Layers();
    rows.reserve(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i)
        rows.push_back({logMetres(layers[i].depth, locale), logMetres(layers[i].value, locale),
                        column.GetLayerText(static_cast<int>(i), languageBase)});
    return rows;
}

std::vector<std::array<QString, 2>> nValueListRows(const TPIn_Histogram& column, int languageBase,
                                                   const QLocale& locale)
{
    std::vector<std::array<QString, 2>> rows;
    rows.reserve(column.NValues().size());
    for (const TPIn_HGUnit& entry : column.NValues())
        rows.push_back({logMetres(entry.depth, locale), entry.value == TPIn_Histogram::kNotPenetrated
                                                            ? catalogueText(languageBase, kTextNotPenetrated)
                                                            : QString::number(entry.value)});
    return rows;
}

QString waterLevelNowText(const TPIn_Histogram& column, const QLocale& locale)
{
    if (column.WaterLevels().empty())
        return QStringLiteral("(-") + locale.decimalPoint() + QStringLiteral("--)");
    return QLatin1Char('(') + logMetres(column.WaterLevels().front().depth, locale) + QLatin1Char(')');
}

void carryColourClasses(std::vector<TPIn_Figure>& reloaded, const std::vector<TPIn_Figure>& previous)
{
    // Each of the six ids from firstId is copied as a whole entry, and only when it exists in both
    // lists. The first match in the reloaded list is the one overwritten.
    const auto carry = [&](int firstId, int kind) {
        for (int id = firstId; id < firstId + 6; ++id) {
            const TPIn_Figure* from = findFigure(previous, id, kind);
            const auto to = std::find_if(reloaded.begin(), reloaded.end(),
                                         [&](const TPIn_Figure& f) { return f.id == id && f.kind == kind; });
            if (from != nullptr && to != reloaded.end())
                *to = *from;
        }
    };
    carry(1000, TPIn_Figure::ColourClass);
    carry(1010, TPIn_Figure::PptColourClass);
}

} // namespace talvero
