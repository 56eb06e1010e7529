#include "core/ppt/PptResultFile.h"

#include "core/graph/DrawGraph.h"
#include "core/platform/AtomicSave.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Numbers.h"
#include "core/platform/TextFile.h"
#include "core/ppt/PptLookups.h"
#include "core/soil/PInHistogram.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

using namespace talvero;

namespace {

// Rows run over whole centimetres from -20 m to 80 m, in the soil column's
// depth unit (centimetres x 100).
constexpr int kGridFirst = -200000;
constexpr int kGridLast = 800000;
constexpr int kGridStep = 100;
constexpr int kFirstTitle = 6100;
constexpr int kTitleCount = 7;

// Qt knows no list separator of a locale. Where decimals are written with a
// comma, lists are separated with a semicolon; elsewhere with a comma.
QString listSeparator(const QLocale& locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? QStringLiteral(";") : QStringLiteral(",");
}

QString localDecimal(const std::string& text, const QString& point)
{
    return QString::fromStdString(text).replace(QLatin1Char('.'), point);
}

bool onGrid(int depth)
{
    return depth >= kGridFirst && depth <= kGridLast && (depth - kGridFirst) % kGridStep == 0;
}

// One estimation block's N values in ascending depth, entries of one depth in
// their order, and where the merge has got to.
struct Cursor {
    std::vector<const TPIn_HGUnit*> entries;
    std::size_t pos = 0;

    explicit Cursor(const HGUnitList& list)
    {
        for (const TPIn_HGUnit& unit : list)
            entries.push_back(&unit);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const TPIn_HGUnit* a, const TPIn_HGUnit* b) { return a->depth < b->depth; });
    }

    // An entry off the row grid (above -20 m, or between whole centimetres
    // as depths above the ground are stored) can never be matched; passing
    // it keeps the entries behind it.
    void skipOffGrid()
    {
        while (pos < entries.size() && !onGrid(entries[pos]->depth))
            ++pos;
    }

    // Takes the entry at the depth; false when the next entry lies elsewhere.
    bool take(int depth, int& value, std::size_t& index)
    {
        if (pos >= entries.size() || entries[pos]->depth != depth)
            return false;
        value = entries[pos]->value;
        index = pos++;
        return true;
    }
};

int pointValue(const TDraw_Line* line, std::size_t index)
{
    return line != nullptr && index < line->mPoints.size() ? line->mPoints[index].mValue : 0;
}

void addSettingsLines(QStringList& out, const TNVOXSetup& s)
{
    const auto number = [&out](const char* key, int value) {
        out << QLatin1String(key) + QString::number(value);
    };
    const auto text = [&out](const char* key, const QString& value) { out << QLatin1String(key) + value; };
    out << QStringLiteral("[INI_DATA_START]");
    number("YSt_PPT=", s.YSt_PA);
    number("YEn_PPT=", s.YEn_PA);
    number("XSt_Prs=", s.XSt_Pr);
    number("XEn_Prs=", s.XEn_Pr);
    number("XSt_Trq=", s.XSt_Tr);
    number("XEn_Trq=", s.XEn_Tr);
    number("XSt_PTime=", s.XSt_PT);
    number("XEn_PTime=", s.XEn_PT);
    number("XSt_SPT=", s.XSt_Sp);
    number("XEn_SPT=", s.XEn_Sp);
    text("Survey=", s.Survey);
    text("TestNo=", s.TestNo);
    text("Place=", s.Place);
    text("PileName=", s.PileName);
    number("PipePileODiameter=", s.PipePileODiameter);
    number("PipePileThickness=", s.PipePileThickness);
    number("PipePileSoilLength=", s.PipePileSoilLength);
    text("TrialistsName=", s.TrialistsName);
    text("Measurer=", s.Measurer);
    text("McnName=", s.McnName);
    number("HoleOpeAlt=", s.HoleOpeAlt);
    number("WatLv=", s.WatLv);
    number("PileWeight=", s.PileWeight);
    number("ChuckWeight=", s.ChuckWeight);
    number("PileODiameter=", s.PileODiameter);
    number("PileThickness=", s.PileThickness);
    number("SoilLength=", s.SoilLength);
    number("NumBit=", s.NumBit);
    out << QStringLiteral("[INI_DATA_END]");
}

void addGroundLayers(QStringList& out, const TNVOXSetup& s, const QString& sep, const QString& point)
{
    out << QStringLiteral("[GSOIL_DATA_START]");
    for (const Soil_Data& layer : s.GSoil_Data) {
        out << QString::number(layer.Top) + sep + QString::number(layer.Bottom) + sep
                   + QString::number(layer.Kind) + sep + localDecimal(formatFixed(layer.Value, 6), point);
    }
    out << QStringLiteral("[GSOIL_DATA_END]");
}

// One row per depth at which some block has an entry; blocks without one
// there give 0, a second entry of a block at one depth gives no row of its
// own, and a depth at which every estimate is 0 gives no row.
void addRows(QStringList& out, const TNVOXSetup& s, const TDraw_Graph& pptGraph, const TPIn_Histogram& soil,
             const QString& sep, const QString& point)
{
    const TDraw_Line* soilLine = surfaceLine(pptGraph, s.LinesPPT, 706);
    const TDraw_Line* qcLine = surfaceLine(pptGraph, s.LinesPPT, 714);
    std::array<Cursor, 4> blocks{Cursor(soil.blocks[1].second), Cursor(soil.blocks[2].second),
                                 Cursor(soil.blocks[3].second), Cursor(soil.blocks[4].second)};
    const auto shown = [&point](int stored) { return localDecimal(formatFloat(stored / 100.0), point); };
    int last = kGridFirst - 100;
    for (int depth = kGridFirst; depth <= kGridLast;) {
        // Standard soil, standard N, qc, power-method N, drilling-energy N, rotary N.
        std::array<int, 6> v{};
        bool matched = false;
        for (Cursor& c : blocks)
            c.skipOffGrid();
        std::size_t index = 0;
        if (blocks[0].take(depth, v[1], index)) {
            // The standard estimation writes one point on each line per
            // block-1 entry, in the same depth order.
            v[0] = pointValue(soilLine, index);
            v[2] = pointValue(qcLine, index);
            matched = true;
        }
        matched = blocks[1].take(depth, v[3], index) || matched;
        matched = blocks[2].take(depth, v[4], index) || matched;
        matched = blocks[3].take(depth, v[5], index) || matched;
        if (!matched) {
            depth += kGridStep;
            continue;
        }
        if (v == std::array<int, 6>{} || last >= depth)
            continue;
        QStringList fields{QString::number(depth / 100)};
        for (int value : v)
            fields << shown(value);
        out << fields.join(sep);
        last = depth;
    }
}

} // namespace

bool mfSavePPTFile(const QString& fileName, const TNVOXSetup& settings, const TDraw_Graph& pptGraph,
                   const TPIn_Histogram& soil, int languageBase, QString* error)
{
    if (fileName.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot write the PPT result file: no file name was given.");
        return false;
    }
    const QLocale locale;
    const QString sep = listSeparator(locale);
    const QString point = locale.decimalPoint();

    QStringList lines;
    addSettingsLines(lines, settings);
    addGroundLayers(lines, settings, sep, point);
    QStringList titles;
    for (int k = 0; k < kTitleCount; ++k)
        titles << catalogueText(languageBase, kFirstTitle + k);
    lines << titles.join(sep);
    lines << QStringLiteral("(mm)") + sep.repeated(kTitleCount - 1);
    lines << QStringLiteral("[PPT_DATA_START]");
    addRows(lines, settings, pptGraph, soil, sep, point);
    lines << QStringLiteral("[PPT_DATA_END]");

    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return saveBytesAtomic(fileName, bytes, error);
}
