#include "core/settings/PPTParamFile.h"

#include "core/platform/IniFile.h"
#include "core/platform/Numbers.h"
#include "core/settings/NVOXSetup.h"
#include "core/settings/SetupKeys.h"

#include <algorithm>
#include <array>

using namespace talvero;

namespace {

const QString kPPTData = QStringLiteral("PPT_DATA");
const QString kSoilData = QStringLiteral("SOIL_DATA");
const QString kPileData = QStringLiteral("PILE_DATA");
const QString kThesisData = QStringLiteral("THESIS_DATA");

const QString kPipePileName = QStringLiteral("Steel Pipe Pile");
const QString kPipePileText = QStringLiteral("0,0,0,0,0,0,0,0");

// Members kept in hundredths and written as decimals.
using ScaledKey = SetupKey<int>;
constexpr std::array<ScaledKey, 4> kScaled{{
    {"UpperLimits", &TNVOXSetup::UpperLimits},
    {"LowerLimits", &TNVOXSetup::LowerLimits},
    {"Alpha", &TNVOXSetup::Alpha},
    {"Beta", &TNVOXSetup::Beta},
}};
constexpr int kScale = 100;

using IntKey = SetupKey<int>;
constexpr std::array<IntKey, 3> kInts{{
    {"Gammat", &TNVOXSetup::Gammat},
    {"Gammasat", &TNVOXSetup::Gammasat},
    {"Pa", &TNVOXSetup::Pa},
}};

using FloatKey = SetupKey<double>;
constexpr std::array<FloatKey, 8> kFloats{{
    {"A", &TNVOXSetup::A},
    {"y", &TNVOXSetup::y},
    {"Cn", &TNVOXSetup::Cn},
    {"FFR_Alpha", &TNVOXSetup::FFR_Alpha},
    {"DeltazPPT", &TNVOXSetup::DeltazPPT},
    {"tT", &TNVOXSetup::tT},
    {"wT", &TNVOXSetup::wT},
    {"SPTe", &TNVOXSetup::SPTe},
}};

QString numbered(const char* base, qsizetype n)
{
    return QLatin1String(base) + QString::number(n);
}

// Appends one pile type; true only when exactly one entry was added.
bool addPileRow(TNVOXSetup& s, const QString& name, const QString& text)
{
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
    const int sheetPiles = static_cast<int>(s.PileTable.size()) - 1;
    for (int n = 1; n <= sheetPiles; ++n) {
        auto& row = s.PileTable[static_cast<std::size_t>(n - 1)];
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
    s.PileTable[static_cast<std::size_t>(sheetPiles)][1] = kPipePileText;
    addPileRow(s, kPipePileName, kPipePileText);
}

} // namespace

static bool savePPTParamFile(const TNVOXSetup& setup, const QString& path, QString* error)
{
    IniFile ini;
    for (const ScaledKey& k : kScaled)
        ini.writeFloat(kPPTData, QLatin1String(k.key), static_cast<double>(setup.*k.member) / kScale);
    for (const IntKey& k : kInts)
        ini.writeFloat(kPPTData, QLatin1String(k.key), static_cast<double>(setup.*k.member));
    for (const FloatKey& k : kFloats)
        ini.writeFloat(kPPTData, QLatin1String(k.key), setup.*k.member);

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
    if (!ini.load(path, error))
        return false;
    for (const ScaledKey& k : kScaled) {
        // Rounded, not truncated: 0.3 is stored just below 0.3 and must give 30.
        const auto text = ini.value(kPPTData, QLatin1String(k.key));
        if (const auto v = text ? parseDouble(QStringView(*text)) : std::nullopt)
            setup.*k.member = scaledToInt(*v, kScale);
    }
    for (const IntKey& k : kInts)
        setup.*k.member = ini.readInteger(kPPTData, QLatin1String(k.key), setup.*k.member);
    for (const FloatKey& k : kFloats)
        setup.*k.member = ini.readFloat(kPPTData, QLatin1String(k.key), setup.*k.member);

    for (std::size_t i = 0; i < setup.THESIS_NAME.size(); ++i)
        setup.THESIS_NAME[i] =
            ini.readString(kThesisData, numbered("THESIS_NAME", static_cast<qsizetype>(i + 1)), QString());

    readPileRows(ini, setup);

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
