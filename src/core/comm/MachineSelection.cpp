/*
 * Keeps the state of the machine selection dialog. load() fills three machine lists; each choose
 * call copies the chosen record into a grid and looks up its partner; connect() hands over the
 * records of the page shown. Each database action opens its own TMySql_Ctrl on mAddress and closes
 * it before returning, so no connection outlives a call. Failures are collected in mStatus as a
 * catalogue text followed by the client's reason. A choice remembers an index into its list and a
 * copy of the partner, and connect() reads both before it empties the lists.
 */
#include "core/comm/MachineSelection.h"

#include "core/platform/Catalogue.h"

#include <cstring>
#include <utility>

using qev_struct::_mac_ship_record_information;

namespace talvero {

namespace {

constexpr int kTextCannotConnect = 200;
constexpr int kTextCannotRead = 201;
constexpr int kFirstItemTextId = 1505;

QString shown(const QByteArray& bytes)
{
    return QString::fromLocal8Bit(bytes);
}

void clearValues(MachineGrid& grid)
{
    // Row 0 holds the column heading and is left alone.
    for (int row = 1; row < kMachineGridRows; ++row)
        grid[row].clear();
}

QString withReason(const QString& text, const QString& reason)
{
    // An empty reason leaves the text alone; text T with reason R gives "T (R)".
    return reason.isEmpty() ? text : text + QStringLiteral(" (") + reason + QLatin1Char(')');
}

template <std::size_t N>
QByteArray fieldText(const char (&field)[N])
{
    // strnlen stops at the first NUL or at N, so a field filled to its end without a terminator is
    // still read only within its bounds.
    return QByteArray(field, static_cast<qsizetype>(strnlen(field, N)));
}

} // namespace

// The fields as stored: the client decides what a port text means.
MachineDbAddress machineDbAddress(const TCommConfig& config)
{
    return {fieldText(config.mDbIp), fieldText(config.mDbPort), fieldText(config.mDbName)};
}

int machineGridItemTextId(int row)
{
    // Row 1 maps to 1505 and row 12 to 1516; row 0, the heading row, and any row past 12 give -1.
    return row >= 1 && row < kMachineGridRows ? kFirstItemTextId + row - 1 : -1;
}

QString boxTypeName(std::int32_t boxType)
{
    switch (boxType) {
    case 1: return QStringLiteral("TOMEN");
    case 2: return QStringLiteral("DIGI");
    default: return {};
    }
}

QStringList machineUsers(const mysql_ctrl::MachineList& list)
{
    QStringList users;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Only neighbouring duplicates are dropped, so the list must be grouped by user: names A,
        // A, B, A give A, B, A.
        if (i == 0 || list[i].cmp_name != list[i - 1].cmp_name)
            users << list[i].cmp_name;
    }
    return users;
}

QStringList machineSerialsOfUser(const mysql_ctrl::MachineList& list, const QString& user)
{
    QStringList serials;
    for (const auto& r : list) {
        if (r.cmp_name == user)
            serials << r.product_no;
    }
    return serials;
}

int firstMachineWithSerial(const mysql_ctrl::MachineList& list, const QString& serial)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].product_no == serial)
            return static_cast<int>(i);
    }
    return -1;
}

MachineSelection::MachineSelection(MachineDbAddress address, int languageBase)
    : mAddress(std::move(address)), mLanguageBase(languageBase)
{}

void MachineSelection::showConnectFailure(const QString& reason)
{
    mStatus = withReason(catalogueText(mLanguageBase, kTextCannotConnect), reason);
}

void MachineSelection::showReadFailure(const QString& reason)
{
    mStatus = withReason(catalogueText(mLanguageBase, kTextCannotRead), reason);
}

// Each List call empties its list first, so a list that failed to load is left empty rather than
// stale.
void MachineSelection::load()
{
    mStatus.clear();
    mUnitsBySerial.clear();
    mysql_ctrl::TMySql_Ctrl client(mAddress);
    if (client.Connect()) {
        // A list that could not be read must not pass for a database
        // without machines: the first failure is shown.
        QString failure;
        // All three lists are tried even after one of them fails, and only the first failure's
        // reason reaches the status.
        if (!client.ListUnits(mUnitsBySerial))
            failure = client.LastError();
        if (!client.ListPilers(mPilersByUser) && failure.isEmpty())
            failure = client.LastError();
        if (!client.ListUnitsByCompany(mUnitsByUser) && failure.isEmpty())
            failure = client.LastError();
        if (!failure.isEmpty())
            showReadFailure(failure);
    } else {
        showConnectFailure(client.LastError());
    }
    // Close runs on both paths; the destructor would also disconnect.
    client.Close();
}

void MachineSelection::showUnit(MachineGrid& grid, const _mac_ship_record_information& unit) const
{
    grid[kRowIpAddress] = shown(unit.mac_ip);
    grid[kRowDezodeId] = shown(unit.dezode_id);
    grid[kRowBox] = boxTypeName(unit.box_type);
    grid[kRowUnitSerial] = unit.product_no;
    grid[kRowUnitRomName] = shown(unit.real_name);
    grid[kRowUnitProductionNo] = QString::number(unit.machine_no);
}

void MachineSelection::showPiler(MachineGrid& grid, const _mac_ship_record_information& piler) const
{
    grid[kRowPilerSerial] = piler.product_no;
    grid[kRowPilerRomName] = shown(piler.real_name);
    grid[kRowPilerProductionNo] = QString::number(piler.machine_no);
}

void MachineSelection::showUser(MachineGrid& grid, const _mac_ship_record_information& machine) const
{
    grid[kRowUserName] = machine.cmp_name;
    grid[kRowDestination] = mLanguageBase == kLangJapanese ? machine.nation_name_ja : machine.nation_name_en;
}

// Clears the power unit rows 1 to 6, from IP address to production number, and the combination
// date, and leaves the piler and user rows.
void MachineSelection::clearUnit(MachineGrid& grid) const
{
    for (int row = kRowIpAddress; row <= kRowUnitProductionNo; ++row)
        grid[row].clear();
    grid[kRowCombinationDate].clear();
}

void MachineSelection::clearPiler(MachineGrid& grid) const
{
    for (int row = kRowPilerSerial; row <= kRowPilerProductionNo; ++row)
        grid[row].clear();
    grid[kRowCombinationDate].clear();
}

// chosenIsPiler picks the direction. A chosen piler looks up its power unit and fills the unit
// rows; a chosen power unit looks up its piler and fills the piler rows.
void MachineSelection::findPartner(const _mac_ship_record_information& chosen, bool chosenIsPiler,
                                   MachineGrid& grid, MachineChoice& choice)
{
    mysql_ctrl::TMySql_Ctrl client(mAddress);
    if (client.Connect()) {
        _mac_ship_record_information partner;
        QString recDateTime;
        const bool found =
            chosenIsPiler ? client.FindUnitOfPiler(chosen.real_name, chosen.machine_no, partner, recDateTime)
                          : client.FindPilerOfUnit(chosen.real_name, chosen.machine_no, partner, recDateTime);
        if (found) {
            if (chosenIsPiler)
                showUnit(grid, partner);
            else
                showPiler(grid, partner);
            grid[kRowCombinationDate] = recDateTime;
            // partnerFound becomes 0 only here. Callers reset it to -1 beforehand, so connect()
            // never takes a partner left over from an earlier choice.
            choice.partnerFound = 0;
            choice.partner = partner;
        } else {
            chosenIsPiler ? clearUnit(grid) : clearPiler(grid);
            // No partner is an answer; a look-up that failed is not.
            if (!client.LastError().isEmpty())
                showReadFailure(client.LastError());
        }
    } else {
        chosenIsPiler ? clearUnit(grid) : clearPiler(grid);
        showConnectFailure(client.LastError());
    }
    client.Close();
}

void MachineSelection::chooseUnit(int index, bool selected)
{
    // The choice is reset before the bounds check, so a deselection or an index outside the list
    // leaves nothing for connect() to take.
    MachineChoice& choice = mChoices[kWayUnit];
    choice.index = -1;
    choice.partnerFound = -1;
    mStatus.clear();
    if (!selected || index < 0 || index >= static_cast<int>(mUnitsBySerial.size()))
        return;
    clearValues(mUnitGrid);
    const _mac_ship_record_information unit = mUnitsBySerial[static_cast<std::size_t>(index)];
    showUnit(mUnitGrid, unit);
    showUser(mUnitGrid, unit);
    findPartner(unit, false, mUnitGrid, choice);
    // index is set even when the partner look-up failed or the server was unreachable; connect()
    // then passes the power unit alone.
    choice.index = index;
}

const mysql_ctrl::MachineList& MachineSelection::modeList() const
{
    return mMode == kMachineModePilers ? mPilersByUser : mUnitsByUser;
}

void MachineSelection::resetUserChoices()
{
    for (Way way : {kWayUserPiler, kWayUserUnit}) {
        mChoices[way].index = -1;
        mChoices[way].partnerFound = -1;
    }
}

void MachineSelection::setDisplayMode(int mode)
{
    // Any value other than kMachineModeUnits selects pilers.
    mMode = mode == kMachineModeUnits ? kMachineModeUnits : kMachineModePilers;
    resetUserChoices();
    clearValues(mUserGrid);
}

QStringList MachineSelection::users() const
{
    return machineUsers(modeList());
}

QStringList MachineSelection::serialsOfUser(const QString& user) const
{
    return machineSerialsOfUser(modeList(), user);
}

void MachineSelection::chooseUser(bool selected)
{
    if (selected)
        clearValues(mUserGrid);
}

void MachineSelection::chooseMachineOfUser(const QString& serial, bool selected)
{
    // Both user choices are forgotten first, so choosing a serial in one mode also drops a choice
    // made in the other.
    resetUserChoices();
    mStatus.clear();
    if (!selected)
        return;
    clearValues(mUserGrid);
    const mysql_ctrl::MachineList& list = modeList();
    // Serials can repeat in a list; only the first record with the serial is shown and chosen.
    const int index = firstMachineWithSerial(list, serial);
    if (index < 0)
        return;
    const _mac_ship_record_information machine = list[static_cast<std::size_t>(index)];
    const bool piler = mMode == kMachineModePilers;
    if (piler)
        showPiler(mUserGrid, machine);
    else
        showUnit(mUserGrid, machine);
    showUser(mUserGrid, machine);
    MachineChoice& choice = mChoices[piler ? kWayUserPiler : kWayUserUnit];
    findPartner(machine, piler, mUserGrid, choice);
    choice.index = index;
}

namespace {

// The chosen record, or null when none was chosen (or the lists are gone).
const _mac_ship_record_information* chosenIn(const mysql_ctrl::MachineList& list, const MachineChoice& choice)
{
    if (choice.index < 0 || choice.index >= static_cast<int>(list.size()))
        return nullptr;
    return &list[static_cast<std::size_t>(choice.index)];
}

} // namespace

MachineSelectionResult MachineSelection::connect(int page)
{
    MachineSelectionResult result;
    const _mac_ship_record_information* piler = nullptr;
    const _mac_ship_record_information* unit = nullptr;
    // The page decides which choice counts: page kMachinePageUnit uses the power unit list, and
    // any other page uses the list of the current display mode.
    if (page == kMachinePageUnit) {
        const MachineChoice& c = mChoices[kWayUnit];
        unit = chosenIn(mUnitsBySerial, c);
        if (c.partnerFound == 0)
            piler = &c.partner;
    } else if (mMode == kMachineModePilers) {
        const MachineChoice& c = mChoices[kWayUserPiler];
        piler = chosenIn(mPilersByUser, c);
        if (c.partnerFound == 0)
            unit = &c.partner;
    } else {
        const MachineChoice& c = mChoices[kWayUserUnit];
        unit = chosenIn(mUnitsByUser, c);
        if (c.partnerFound == 0)
            piler = &c.partner;
    }
    if (unit) {
        result.unitValid = true;
        result.unitInfo = *unit;
    }
    if (piler) {
        result.pilerValid = true;
        result.pilerInfo = *piler;
    }
    // Connect is reported only when a power unit is known. A piler chosen without a found unit
    // gives kMachineSelectClose, with pilerValid still set.
    result.modalResult = result.unitValid ? kMachineSelectConnect : kMachineSelectClose;
    // The records were already copied into result, so no pointer into the lists is used after
    // this. A later connect() finds every index out of range and returns nothing valid.
    mUnitsBySerial.clear();
    mPilersByUser.clear();
    mUnitsByUser.clear();
    return result;
}

} // namespace talvero
