/*
 * Describes each stored setup value once, in a table that ties a member of TNVOXSetup to its ini
 * section (the run), its key, its default group, its built-in value and its optional scale and
 * read fallbacks. resetFields walks the table for one default group and restores the built-in
 * values. writeFields and readFields walk it for one run and move values between the setup and the
 * ini file under that run's section. A std::visit on the member pointer picks the handling for
 * int, bool, double and QString members.
 */
#include "core/settings/SetupFields.h"

#include "core/platform/IniFile.h"
#include "core/platform/Numbers.h"

#include <array>
#include <type_traits>

namespace talvero {

namespace {

using S = TNVOXSetup;
using R = FieldRun;

// Group numbers as SetDefault uses them. Entries with group 0 are never reset, because SetDefault
// passes 0 to none of its resetFields calls.
constexpr int kGraphGroup = 1;
constexpr int kProjectGroup = 6;
// Group 15 resets the whole estimation page at once: graph, site and constants.
constexpr int kPptGroup = 15;

// clang-format off
constexpr std::array kFields = std::to_array<SetupField>({
    // Graph display.
    {R::Dr, "YSt", &S::YSt, kGraphGroup, 0},
    {R::Dr, "YEn", &S::YEn, kGraphGroup, 2000},
    {R::Dr, "YSc", &S::YSc, kGraphGroup, 100},
    {R::Dr, "XSt_It", &S::XSt_It, kGraphGroup, 0},
    {R::Dr, "XEn_It", &S::XEn_It, kGraphGroup, 100},
    {R::Dr, "XSc_It", &S::XSc_It, kGraphGroup, 10},
    {R::Dr, "XSt_CA", &S::XSt_CA, kGraphGroup, 0},
    {R::Dr, "XEn_CA", &S::XEn_CA, kGraphGroup, 100},
    {R::Dr, "XSc_CA", &S::XSc_CA, kGraphGroup, 20},
    {R::Dr, "XSt_CB", &S::XSt_CB, kGraphGroup, 0},
    {R::Dr, "XEn_CB", &S::XEn_CB, kGraphGroup, 100},
    {R::Dr, "XSc_CB", &S::XSc_CB, kGraphGroup, 20},
    {R::Dr, "AutoScr", &S::AutoScr, kGraphGroup, 0},
    {R::Dr, "AutoRng", &S::AutoRng, kGraphGroup, 0},
    {R::Dr, "Average", &S::Average, kGraphGroup, 1},
    {R::Dr, "SampNum", &S::SampNum, kGraphGroup, 100, u"", 1, 50},
    {R::Dr, "LineWidth", &S::LineWidth, kGraphGroup, 2},

    // Project information.
    {R::Pj, "PrjName", &S::PrjName, kProjectGroup, 0},
    {R::Pj, "OpeName", &S::OpeName, kProjectGroup, 0},
    {R::Pj, "McnName", &S::McnName, kProjectGroup, 0},
    {R::Pj, "Weather", &S::Weather, kProjectGroup, 0},
    {R::Pj, "AugHead", &S::AugHead, kProjectGroup, 0},
    {R::Pj, "Title", &S::Title, kProjectGroup, 0},
    {R::Pj, "Proc", &S::Proc, kProjectGroup, 0},
    {R::Pj, "PileType", &S::PileType, kProjectGroup, 0},
    {R::Pj, "PileLength", &S::PileLength, kProjectGroup, 0},
    {R::Pj, "PInLength", &S::PInLength, kProjectGroup, 0},
    {R::Pj, "StartDepth", &S::StartDepth, kProjectGroup, 0},
    {R::Pj, "PileWeight", &S::PileWeight, kProjectGroup, 0},
    {R::Pj, "ChuckWeight", &S::ChuckWeight, kProjectGroup, 0},
    {R::Pj, "Remarks", &S::Remarks, kProjectGroup, 0},

    // PPT graph.
    {R::PAGraph, "YSt", &S::YSt_PA, kPptGroup, 0},
    {R::PAGraph, "YEn", &S::YEn_PA, kPptGroup, 2000},
    {R::PAGraph, "YSc", &S::YSc_PA, kPptGroup, 100},
    {R::PAGraph, "XSt_Pr", &S::XSt_Pr, kPptGroup, 0},
    {R::PAGraph, "XEn_Pr", &S::XEn_Pr, kPptGroup, 100},
    {R::PAGraph, "XSc_Pr", &S::XSc_Pr, kPptGroup, 20},
    {R::PAGraph, "XSt_Tr", &S::XSt_Tr, kPptGroup, 0},
    {R::PAGraph, "XEn_Tr", &S::XEn_Tr, kPptGroup, 100},
    {R::PAGraph, "XSc_Tr", &S::XSc_Tr, kPptGroup, 20},
    {R::PAGraph, "XSt_PT", &S::XSt_PT, kPptGroup, 0},
    {R::PAGraph, "XEn_PT", &S::XEn_PT, kPptGroup, 60000},
    {R::PAGraph, "XSc_PT", &S::XSc_PT, kPptGroup, 12000},
    {R::PAGraph, "XSt_Sp", &S::XSt_Sp, kPptGroup, 0},
    {R::PAGraph, "XEn_Sp", &S::XEn_Sp, kPptGroup, 50},
    {R::PAGraph, "XSc_Sp", &S::XSc_Sp, kPptGroup, 10},
    {R::PAGraph, "AutoScr", &S::AutoScr_PA, kPptGroup, 0},
    {R::PAGraph, "AutoRng", &S::AutoRng_PA, kPptGroup, 0},

    // PPT site and pile. The pile name's built-in value is the first pile
    // type, set with the pile table; a file without it leaves it empty.
    {R::PASite, "Survey", &S::Survey, kPptGroup, 0},
    {R::PASite, "TestNo", &S::TestNo, kPptGroup, 0},
    {R::PASite, "Place", &S::Place, kPptGroup, 0},
    {R::PASite, "PileName", &S::PileName, kPptGroup, 0, u"", 1, std::nullopt, u""},
    {R::PASite, "TrialistsName", &S::TrialistsName, kPptGroup, 0},
    {R::PASite, "Measurer", &S::Measurer, kPptGroup, 0},
    {R::PASite, "HoleOpeAlt", &S::HoleOpeAlt, kPptGroup, 0},
    {R::PASite, "WatLv", &S::WatLv, kPptGroup, 0},
    {R::PASite, "SoilLength", &S::SoilLength, kPptGroup, 0},
    {R::PASite, "PileODiameter", &S::PileODiameter, kPptGroup, 0},
    {R::PASite, "PileThickness", &S::PileThickness, kPptGroup, 0},
    {R::PASite, "NumBit", &S::NumBit, kPptGroup, 0},
    // The tubular pile keys repeat the pile members for other readers.
    {R::PASite, "PipePileSoilLength", &S::SoilLength, 0, 0, u"", 1, std::nullopt, nullptr, false},
    {R::PASite, "PipePileODiameter", &S::PileODiameter, 0, 0, u"", 1, std::nullopt, nullptr, false},
    {R::PASite, "PipePileThickness", &S::PileThickness, 0, 0, u"", 1, std::nullopt, nullptr, false},
    // No default group resets the chosen machine.
    {R::PASite, "MachineIndex", &S::MachineIndex, 0, 0, u"", 1, -1},

    // PPT estimation constants.
    {R::PPTData, "UpperLimits", &S::UpperLimits, kPptGroup, 10, u"", 100},
    {R::PPTData, "LowerLimits", &S::LowerLimits, kPptGroup, 20, u"", 100},
    {R::PPTData, "Alpha", &S::Alpha, kPptGroup, 90, u"", 100},
    {R::PPTData, "Beta", &S::Beta, kPptGroup, 90, u"", 100},
    {R::PPTData, "Gammat", &S::Gammat, kPptGroup, 17},
    {R::PPTData, "Gammasat", &S::Gammasat, kPptGroup, 18},
    {R::PPTData, "Pa", &S::Pa, kPptGroup, 100},
    {R::PPTData, "A", &S::A, kPptGroup, 1.2},
    {R::PPTData, "y", &S::y, kPptGroup, 0.45},
    {R::PPTData, "Cn", &S::Cn, kPptGroup, 0.025},
    {R::PPTData, "FFR_Alpha", &S::FFR_Alpha, kPptGroup, 0.1},
    {R::PPTData, "DeltazPPT", &S::DeltazPPT, kPptGroup, 0.5},
    {R::PPTData, "tT", &S::tT, kPptGroup, 0.04},
    {R::PPTData, "wT", &S::wT, kPptGroup, 0.065},
    {R::PPTData, "SPTe", &S::SPTe, kPptGroup, 0.8},
});
// clang-format on

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang 14, which builds the fuzz targets).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Built-in values are held as doubles. Int members take them through a truncating cast, and scaled
// members take them already in stored units: UpperLimits 10 with scale 100 is later written as
// 0.1.
void reset(TNVOXSetup& s, const SetupField& f)
{
    // Each lambda handles one member-pointer type of the variant, so a new member type needs a
    // lambda in reset, write and read.
    std::visit(Overloaded{
                   [&](int S::*m) { s.*m = static_cast<int>(f.number); },
                   [&](bool S::*m) { s.*m = f.number != 0; },
                   [&](double S::*m) { s.*m = f.number; },
                   [&](QString S::*m) { s.*m = QString::fromUtf16(f.text); },
               },
               f.member);
}

void write(IniFile& ini, const QString& section, const TNVOXSetup& s, const SetupField& f)
{
    // Keys are ASCII literals, read as Latin-1.
    const QString key = QLatin1String(f.key);
    std::visit(Overloaded{
                   [&](int S::*m) {
                       // Unscaled ints are written as integers and scaled ones as value / scale;
                       // for example, Alpha 90 over 100 is written as 0.9.
                       if (f.scale == 1)
                           ini.writeInteger(section, key, s.*m);
                       else
                           ini.writeFloat(section, key, static_cast<double>(s.*m) / f.scale);
                   },
                   [&](bool S::*m) { ini.writeBool(section, key, s.*m); },
                   [&](double S::*m) { ini.writeFloat(section, key, s.*m); },
                   [&](QString S::*m) { ini.writeString(section, key, s.*m); },
               },
               f.member);
}

void read(const IniFile& ini, const QString& section, TNVOXSetup& s, const SetupField& f)
{
    const QString key = QLatin1String(f.key);
    std::visit(
        Overloaded{
            [&](int S::*m) {
                // A table fallback stands in for a missing key. Without one, the member keeps its
                // current value, such as whatever a reset put there.
                const int fallback = f.fallback ? static_cast<int>(*f.fallback) : s.*m;
                // Unscaled ints use the ini reader's own integer parse with the fallback.
                if (f.scale == 1) {
                    s.*m = ini.readInteger(section, key, fallback);
                    return;
                }
                // Rounded, not truncated: 0.29 is stored just below
                // 0.29 and must give 29.
                const auto text = ini.value(section, key);
                // A missing key, or text that is not a number, gives the fallback; "0.9" for Alpha
                // gives 90.
                const auto v = text ? parseDouble(QStringView(*text)) : std::nullopt;
                s.*m = v ? scaledToInt(*v, f.scale) : fallback;
            },
            [&](bool S::*m) { s.*m = ini.readBool(section, key, f.fallback ? *f.fallback != 0 : s.*m); },
            [&](double S::*m) { s.*m = ini.readFloat(section, key, f.fallback.value_or(s.*m)); },
            [&](QString S::*m) {
                // PileName's empty text fallback means a file without the key leaves the name
                // empty instead of keeping the value set from the pile table.
                s.*m =
                    ini.readString(section, key, f.textFallback ? QString::fromUtf16(f.textFallback) : s.*m);
            },
        },
        f.member);
}

} // namespace

std::span<const SetupField> setupFields()
{
    // The span views the static table, so it stays valid for the whole run of the program.
    return kFields;
}

QString fieldSection(FieldRun run)
{
    // PAGraph and PASite share the "PA" section and their keys do not overlap; "YSt" and similar
    // keys also appear under "Dr" without clashing.
    switch (run) {
    case FieldRun::Dr: return QStringLiteral("Dr");
    case FieldRun::Pj: return QStringLiteral("Pj");
    case FieldRun::PAGraph:
    case FieldRun::PASite: return QStringLiteral("PA");
    case FieldRun::PPTData: return QStringLiteral("PPT_DATA");
    case FieldRun::None: break;
    }
    // None has no section, and no table entry uses it.
    return {};
}

void resetFields(TNVOXSetup& setup, int group)
{
    for (const SetupField& f : kFields) {
        // Groups 1, 6 and 15 are the only ones SetDefault passes here.
        if (f.group == group)
            reset(setup, f);
    }
}

void writeFields(IniFile& ini, const TNVOXSetup& setup, FieldRun run)
{
    // The section is fixed per run, so one call writes a single section.
    const QString section = fieldSection(run);
    for (const SetupField& f : kFields) {
        // The three PipePile keys are written from SoilLength, PileODiameter and PileThickness, so
        // the PA section holds each of these values twice.
        if (f.run == run && f.key)
            write(ini, section, setup, f);
    }
}

void readFields(const IniFile& ini, TNVOXSetup& setup, FieldRun run)
{
    const QString section = fieldSection(run);
    for (const SetupField& f : kFields) {
        // Entries with readBack false are skipped, so the PipePile keys never overwrite the
        // members read under their own keys.
        if (f.run == run && f.key && f.readBack)
            read(ini, section, setup, f);
    }
}

} // namespace talvero
