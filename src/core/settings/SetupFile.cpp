/*
 * Reads and writes the settings record as a sectioned key file with the sections Dr, Sh, BC, Pj,
 * the four status sections, PA and GP. Saving fills an IniFile in memory through each section
 * writer and then saves it once. Loading reads the whole file first, resets the record with group
 * 0, and then runs the section readers in the same order as the writers. Plain members go through
 * the SetupFields table. This file handles what that table cannot hold: numbered lists, unit
 * pairs, line colours keyed by item id, pile file paths and ground layer rows.
 */
#include "core/settings/SetupFile.h"

#include "core/data/PInData.h"
#include "core/platform/IniFile.h"
#include "core/platform/Numbers.h"
#include "core/settings/LineDefinition.h"
#include "core/settings/NVOXSetup.h"
#include "core/settings/SetupFields.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <memory>

using namespace talvero;

namespace {

using IdListMember = QList<int> TNVOXSetup::*;

// A numbered list of earlier input, stored under base0, base1, ...
struct HistoryKey {
    const char* key;
    QStringList TNVOXSetup::*member;
};

// Section names shared by each writer and its reader, so both address the same keys.
const QString kDr = QStringLiteral("Dr");
const QString kSh = QStringLiteral("Sh");
const QString kBC = QStringLiteral("BC");
const QString kPj = QStringLiteral("Pj");
const QString kPA = QStringLiteral("PA");
const QString kGP = QStringLiteral("GP");

// The file's own fallbacks of the display units; they differ from the
// defaults in the exponents of "Mode" and "kW".
struct UnitFallback {
    const char16_t* text;
    int exponent;
};
// Used only when reading Dr, where readUnits indexes it by unit position. It must hold at least as
// many entries as Units, in the same order.
constexpr std::array<UnitFallback, 9> kDrUnitFallbacks{{
    {u"kN", -1},
    {u"kN\u00B7m", 0},
    {u"L/min", -1},
    {u"Mode", 0},
    {u"cm", 0},
    {u"min\u207B\u00B9", 0},
    {u"kW", 0},
    {u"MPa", 0},
    {u"min", 0},
}};

// Only the now and set lists of a section are written. The two rest members are not stored;
// BuildUnselectedLists recomputes them after reading.
struct StatusSection {
    const char* section;
    IdListMember now;
    IdListMember nowRest;
    IdListMember set;
    IdListMember setRest;
};
constexpr std::array<StatusSection, 4> kStatusSections{{
    {"NS", &TNVOXSetup::NS_Now, &TNVOXSetup::NS_NowRest, &TNVOXSetup::NS_Set, &TNVOXSetup::NS_SetRest},
    {"NS_J", &TNVOXSetup::NS_J_Now, &TNVOXSetup::NS_J_NowRest, &TNVOXSetup::NS_J_Set,
     &TNVOXSetup::NS_J_SetRest},
    {"NS_A", &TNVOXSetup::NS_A_Now, &TNVOXSetup::NS_A_NowRest, &TNVOXSetup::NS_A_Set,
     &TNVOXSetup::NS_A_SetRest},
    {"NS_V", &TNVOXSetup::NS_V_Now, &TNVOXSetup::NS_V_NowRest, &TNVOXSetup::NS_V_Set,
     &TNVOXSetup::NS_V_SetRest},
}};

// Written after the Pj fields, and appended to the record's lists when read.
constexpr std::array<HistoryKey, 7> kPjHistories{{
    {"PrjName", &TNVOXSetup::PrjNameHistory},
    {"OpeName", &TNVOXSetup::OpeNameHistory},
    {"McnName", &TNVOXSetup::McnNameHistory},
    {"Weather", &TNVOXSetup::WeatherHistory},
    {"AugHead", &TNVOXSetup::AugHeadHistory},
    {"Proc", &TNVOXSetup::ProcHistory},
    {"PileType", &TNVOXSetup::PileTypeHistory},
}};

constexpr std::array<HistoryKey, 6> kPAHistories{{
    {"Survey", &TNVOXSetup::SurveyHistory},
    {"TestNo", &TNVOXSetup::TestNoHistory},
    {"Place", &TNVOXSetup::PlaceHistory},
    {"PileName", &TNVOXSetup::PileNameHistory},
    {"TrialistsName", &TNVOXSetup::TrialistsNameHistory},
    {"Measurer", &TNVOXSetup::MeasurerHistory},
}};

// writeBC cuts longer pile lists to these counts, and readBC looks for exactly this many Base and
// Comp keys.
constexpr int kMaxReferencePiles = 2;
constexpr int kMaxComparisonPiles = 5;

// Joins base, index and suffix into a key: numbered("Unit", 3, "N") gives "Unit3N", and
// numbered("PrjName", 0) gives "PrjName0".
QString numbered(const char* base, qsizetype index, const char* suffix = "")
{
    return QLatin1String(base) + QString::number(index) + QLatin1String(suffix);
}

QString key(const char* name)
{
    return QLatin1String(name);
}

// ---- writing ------------------------------------------------------------

void writeHistory(IniFile& ini, const QString& section, const char* base, const QStringList& entries)
{
    // A list of three entries writes base0 to base2. An empty list writes nothing, and readHistory
    // then finds no base0 and gives an empty list.
    for (qsizetype i = 0; i < entries.size(); ++i)
        ini.writeString(section, numbered(base, i), entries.at(i));
}

void writeIdList(IniFile& ini, const QString& section, const char* base, const QList<int>& ids)
{
    for (qsizetype i = 0; i < ids.size(); ++i)
        ini.writeInteger(section, numbered(base, i), ids.at(i));
}

// Each unit becomes two keys, its text under UnitkN and its exponent under UnitkP; for k = 2 these
// are "Unit2N" and "Unit2P".
void writeUnits(IniFile& ini, const QString& section, const TScaleUnit* units, int count)
{
    for (int k = 0; k < count; ++k) {
        ini.writeString(section, numbered("Unit", k, "N"), units[k].mUnit);
        ini.writeInteger(section, numbered("Unit", k, "P"), units[k].mExponent);
    }
}

// Keyed by the line's item id rather than its position, so a colour stays with its line however
// the list is ordered; readLineColours looks it up the same way.
void writeLineColours(IniFile& ini, const char* base, const LineList& lines)
{
    for (const auto& line : lines)
        ini.writeInteger(kSh, numbered(base, line->mItemId), line->mColour);
}

void writeDr(IniFile& ini, const TNVOXSetup& s)
{
    writeFields(ini, s, FieldRun::Dr);
    writeUnits(ini, kDr, &s.Units[0], static_cast<int>(s.Units.size()));
}

void writeSh(IniFile& ini, const TNVOXSetup& s)
{
    writeLineColours(ini, "ColI", s.LinesI);
    writeIdList(ini, kSh, "SelI", s.SelI);
    writeIdList(ini, kSh, "ChkI", s.ChkI);
    writeLineColours(ini, "ColC", s.LinesC);
    writeIdList(ini, kSh, "SelC", s.SelC);
    writeIdList(ini, kSh, "ChkC", s.ChkC);
}

void writeBC(IniFile& ini, const TNVOXSetup& s)
{
    // The Base keys are written only for positions that hold a reference file. With one file, only
    // the Base0 keys appear.
    const qsizetype bases = std::min<qsizetype>(s.BaseData.size(), kMaxReferencePiles);
    for (qsizetype n = 0; n < bases; ++n) {
        const auto i = static_cast<std::size_t>(n);
        ini.writeString(kBC, numbered("Base", n, "N"), s.BaseData.at(n)->mFilePath);
        ini.writeBool(kBC, numbered("Base", n, "A"), s.BaseA[i]);
        ini.writeInteger(kBC, numbered("Base", n, "AL1"), s.BaseAL[i].AL1);
        ini.writeInteger(kBC, numbered("Base", n, "AL2"), s.BaseAL[i].AL2);
    }
    const qsizetype comps = std::min<qsizetype>(s.CompData.size(), kMaxComparisonPiles);
    for (qsizetype n = 0; n < comps; ++n)
        ini.writeString(kBC, numbered("Comp", n, "N"), s.CompData.at(n)->mFilePath);
}

void writePj(IniFile& ini, const TNVOXSetup& s)
{
    writeFields(ini, s, FieldRun::Pj);
    for (const HistoryKey& k : kPjHistories)
        writeHistory(ini, kPj, k.key, s.*k.member);
}

void writeStatusLists(IniFile& ini, const TNVOXSetup& s)
{
    for (const StatusSection& section : kStatusSections) {
        const QString name = key(section.section);
        writeIdList(ini, name, "Now", s.*section.now);
        writeIdList(ini, name, "Set", s.*section.set);
    }
}

void writePA(IniFile& ini, const TNVOXSetup& s)
{
    writeFields(ini, s, FieldRun::PAGraph);
    // The fifth, unitless entry is fixed and not stored.
    writeUnits(ini, kPA, &s.Units_PA[0], static_cast<int>(s.Units_PA.size()) - 1);
    writeFields(ini, s, FieldRun::PASite);
    for (const HistoryKey& k : kPAHistories)
        writeHistory(ini, kPA, k.key, s.*k.member);
}

void writeGP(IniFile& ini, const TNVOXSetup& s)
{
    // Each layer is one key, GSoil_Datai, holding formatGroundLayer's comma text.
    for (qsizetype i = 0; i < s.GSoil_Data.size(); ++i)
        ini.writeString(kGP, numbered("GSoil_Data", i), formatGroundLayer(s.GSoil_Data.at(i)));
}

// ---- reading ------------------------------------------------------------

QStringList readHistory(const IniFile& ini, const QString& section, const char* base)
{
    // Reading stops at the first missing index, so a gap ends the list: with base0, base1 and
    // base3 stored, only two entries come back.
    QStringList entries;
    for (qsizetype i = 0;; ++i) {
        const auto text = ini.value(section, numbered(base, i));
        if (!text)
            return entries;
        entries.append(*text);
    }
}

// Reads base0, base1, ... while the key exists; a value that is negative,
// not a number or not accepted is skipped and reading goes on.
template <class Accept>
QList<int> readIdList(const IniFile& ini, const QString& section, const char* base, int fallback,
                      Accept accept)
{
    QList<int> ids;
    for (qsizetype i = 0;; ++i) {
        const QString name = numbered(base, i);
        if (!ini.valueExists(section, name))
            return ids;
        // A key that exists but does not read as a number gives the fallback, and accept then
        // judges it. readSelection's -1 is refused, while the status lists keep 0.
        const int id = ini.readInteger(section, name, fallback);
        if (accept(id))
            ids.append(id);
    }
}

// A selection keeps only ids that name a line of its graph: every later
// look-up of a selected id expects its line to exist.
QList<int> readSelection(const IniFile& ini, const char* base, const LineList& lines)
{
    return readIdList(ini, kSh, base, -1, [&lines](int id) {
        return id >= 0 && std::any_of(lines.begin(), lines.end(), [id](const auto& line) {
                   return line->mItemId == id;
               });
    });
}

void readLineColours(const IniFile& ini, const char* base, const LineList& lines)
{
    for (const auto& line : lines) {
        // A missing key gives -1, which keeps the line's current colour; any stored value of 0 or
        // more replaces it.
        const int colour = ini.readInteger(kSh, numbered(base, line->mItemId), -1);
        if (colour >= 0)
            line->mColour = colour;
    }
}

void readUnits(const IniFile& ini, const QString& section, TScaleUnit* units, int count,
               const UnitFallback* fallbacks)
{
    for (int k = 0; k < count; ++k) {
        // With no fallback table, the entry's current text and exponent serve as fallbacks; after
        // the reset in loadSetupFile these are the defaults.
        const QString text = fallbacks ? QString::fromUtf16(fallbacks[k].text) : units[k].mUnit;
        const int exponent = fallbacks ? fallbacks[k].exponent : units[k].mExponent;
        // In place: the line definitions point at these entries.
        units[k].Assign(ini.readString(section, numbered("Unit", k, "N"), text),
                        ini.readInteger(section, numbered("Unit", k, "P"), exponent));
    }
}

void readDr(const IniFile& ini, TNVOXSetup& s)
{
    readFields(ini, s, FieldRun::Dr);
    readUnits(ini, kDr, &s.Units[0], static_cast<int>(s.Units.size()), kDrUnitFallbacks.data());
}

void readSh(const IniFile& ini, TNVOXSetup& s)
{
    // Each graph's colours are read before its selections, and each selection is checked against
    // its own graph's lines. The complements are then rebuilt from the selections just read.
    readLineColours(ini, "ColI", s.LinesI);
    s.SelI = readSelection(ini, "SelI", s.LinesI);
    s.ChkI = readSelection(ini, "ChkI", s.LinesI);
    readLineColours(ini, "ColC", s.LinesC);
    s.SelC = readSelection(ini, "SelC", s.LinesC);
    s.ChkC = readSelection(ini, "ChkC", s.LinesC);
    s.BuildUnselectedLists(s.SelI);
    s.BuildUnselectedLists(s.SelC);
}

// A named file that exists becomes an empty pile record carrying its path;
// the graph window loads the contents later.
void appendPileIfExists(PileRecordList& piles, const QString& path)
{
    // An empty path, a missing file or a folder adds nothing, so the lists hold only files that
    // exist at the time of reading.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    auto pile = std::make_shared<TPIn_Data>();
    pile->mFilePath = path;
    piles.append(std::move(pile));
}

void readBC(const IniFile& ini, TNVOXSetup& s)
{
    // The flags of both reference slots are read even when no file is stored for the slot, taking
    // false and 0 when their keys are absent.
    for (int n = 0; n < kMaxReferencePiles; ++n) {
        const auto i = static_cast<std::size_t>(n);
        s.BaseA[i] = ini.readBool(kBC, numbered("Base", n, "A"), false);
        s.BaseAL[i].AL1 = ini.readInteger(kBC, numbered("Base", n, "AL1"), 0);
        s.BaseAL[i].AL2 = ini.readInteger(kBC, numbered("Base", n, "AL2"), 0);
        appendPileIfExists(s.BaseData, ini.readString(kBC, numbered("Base", n, "N"), QString()));
    }
    for (int n = 0; n < kMaxComparisonPiles; ++n)
        appendPileIfExists(s.CompData, ini.readString(kBC, numbered("Comp", n, "N"), QString()));
}

void readPj(const IniFile& ini, TNVOXSetup& s)
{
    readFields(ini, s, FieldRun::Pj);
    // Appended to: the histories keep what they held.
    for (const HistoryKey& k : kPjHistories)
        (s.*k.member).append(readHistory(ini, kPj, k.key));
}

void readStatusLists(const IniFile& ini, TNVOXSetup& s)
{
    // Every value is accepted, so any stored integer is kept, and an entry that is not a number
    // reads as the fallback 0.
    const auto any = [](int) { return true; };
    for (const StatusSection& section : kStatusSections) {
        const QString name = key(section.section);
        s.*section.now = readIdList(ini, name, "Now", 0, any);
        s.*section.set = readIdList(ini, name, "Set", 0, any);
        // The complements follow the selections just read, not the defaults'.
        s.BuildUnselectedLists(s.*section.now);
        s.BuildUnselectedLists(s.*section.set);
    }
}

void readPA(const IniFile& ini, TNVOXSetup& s)
{
    readFields(ini, s, FieldRun::PAGraph);
    // Only the first size − 1 units are read. The last entry is set to an empty text with exponent
    // 0 on every load.
    const int stored = static_cast<int>(s.Units_PA.size()) - 1;
    readUnits(ini, kPA, &s.Units_PA[0], stored, nullptr);
    s.Units_PA[static_cast<std::size_t>(stored)].Assign(QString(), 0);
    readFields(ini, s, FieldRun::PASite);
    // Copied after the site run, so the pipe pile members take the values just read rather than
    // the defaults.
    s.PipePileSoilLength = s.SoilLength;
    s.PipePileODiameter = s.PileODiameter;
    s.PipePileThickness = s.PileThickness;
    for (const HistoryKey& k : kPAHistories)
        (s.*k.member).append(readHistory(ini, kPA, k.key));
}

bool readGP(const IniFile& ini, TNVOXSetup& s)
{
    // A damaged layer row is dropped and the others are kept: failing the
    // whole load here would reset every setting to its default, and the
    // close would then write those defaults over the user's file.
    for (qsizetype i = 0;; ++i) {
        const auto text = ini.value(kGP, numbered("GSoil_Data", i));
        if (!text)
            return true;
        // A row that parseGroundLayer refuses, such as "0,150,2.5,1", is skipped; only a missing
        // index ends the loop.
        if (auto layer = parseGroundLayer(*text))
            s.GSoil_Data.append(*layer);
    }
}

} // namespace

QString talvero::formatGroundLayer(const Soil_Data& layer)
{
    // Top, bottom and kind are written as integers and the value with six decimals. So 0.1234567
    // is stored as "0.123457" and comes back rounded.
    return QStringLiteral("%1,%2,%3,%4")
        .arg(layer.Top)
        .arg(layer.Bottom)
        .arg(layer.Kind)
        .arg(QString::fromStdString(formatFixed(layer.Value, 6)));
}

std::optional<Soil_Data> talvero::parseGroundLayer(const QString& text)
{
    // Fields that are not reached keep Soil_Data's initial values; index counts the pieces parsed
    // so far.
    Soil_Data layer;
    int index = 0;
    QString piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool last = i == text.size() - 1;
        // For "0,150,2,12.5" the pieces are "0", "150", "2" and "12.5". The last piece is parsed
        // when "5", the final character, has been appended.
        const bool separator = c == QLatin1Char(',') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (!separator || last)
            piece.append(c);
        if (!separator && !last)
            continue;
        // Each piece goes through the general number form before it is stored,
        // so "150.0" is a whole number and "2.5" is not.
        const auto number = parseDouble(QStringView(trimBlanks(piece)));
        if (!number)
            return std::nullopt;
        const std::string general = formatFloat(*number);
        // Pieces after the fourth must still be numbers or the row is refused, but their values
        // are dropped.
        if (index < 3) {
            const auto whole = parseInt(std::string_view(general));
            if (!whole)
                return std::nullopt;
            (index == 0 ? layer.Top : index == 1 ? layer.Bottom : layer.Kind) = *whole;
        } else if (index == 3) {
            layer.Value = parseDouble(std::string_view(general)).value_or(0.0);
        }
        ++index;
        piece.clear();
    }
    return layer;
}

// The writers run in the same order that loadSetupFile reads. The file at path is touched only by
// the final ini.save, whose result and error are returned.
static bool saveSetupFile(const TNVOXSetup& setup, const QString& path, QString* error)
{
    IniFile ini;
    writeDr(ini, setup);
    writeSh(ini, setup);
    writeBC(ini, setup);
    writePj(ini, setup);
    writeStatusLists(ini, setup);
    writePA(ini, setup);
    writeGP(ini, setup);
    return ini.save(path, error);
}

static bool loadSetupFile(TNVOXSetup& setup, const QString& path, QString* error)
{
    IniFile ini;
    // A file that cannot be loaded returns false before the reset, so the record keeps its current
    // values.
    if (!ini.load(path, error))
        return false;
    // The group 0 reset runs before any reader. It provides the fallbacks that readUnits takes
    // from the record and the starting contents that the histories and layers are appended to.
    setup.SetDefault(0);
    readDr(ini, setup);
    readSh(ini, setup);
    readBC(ini, setup);
    readPj(ini, setup);
    readStatusLists(ini, setup);
    readPA(ini, setup);
    // The load's result is readGP's, which in this code is true whenever the file was loaded.
    return readGP(ini, setup);
}

bool TNVOXSetup::SaveIni(const QString& path, QString* error) const
{
    return saveSetupFile(*this, path, error);
}

bool TNVOXSetup::LoadIni(const QString& path, QString* error)
{
    return loadSetupFile(*this, path, error);
}
