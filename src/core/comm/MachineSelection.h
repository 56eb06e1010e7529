// What the machine selection dialog decides: the machine lists it loads, the
// machine chosen in each of its three ways with the partner found for it, the
// values its two grids show, and the records it hands to the main window.
#pragma once

#include "core/comm/CommConfig.h"
#include "core/comm/MacShipRecord.h"
#include "core/comm/MySqlCtrl.h"

#include <QString>
#include <QStringList>
#include <array>

namespace talvero {

// Modal results of the dialog.
constexpr int kMachineSelectConnect = 1;
constexpr int kMachineSelectClose = 8;

// Pages of the dialog and display modes of its second page.
constexpr int kMachinePageUnit = 0;
constexpr int kMachinePageUser = 1;
constexpr int kMachineModePilers = 0;
constexpr int kMachineModeUnits = 1;

// Rows of a grid: row 0 heads the columns, rows 1 to 12 are the items.
constexpr int kMachineGridRows = 13;
using MachineGrid = std::array<QString, kMachineGridRows>; // the value column

// Grid rows of the items.
enum MachineGridRow {
    kRowIpAddress = 1,
    kRowDezodeId,
    kRowBox,
    kRowUnitSerial,
    kRowUnitRomName,
    kRowUnitProductionNo,
    kRowPilerSerial,
    kRowPilerRomName,
    kRowPilerProductionNo,
    kRowUserName,
    kRowDestination,
    kRowCombinationDate,
};

// Where the communication settings place the machine database.
MachineDbAddress machineDbAddress(const TCommConfig& config);

// Catalogue id of the item name in column 0 of a grid row (1 to 12).
int machineGridItemTextId(int row);

// "TOMEN" for box type 1, "DIGI" for 2, empty otherwise.
QString boxTypeName(std::int32_t boxType);

// The user names of a list ordered by company: the first record's name, then
// every name that differs from the one before it.
QStringList machineUsers(const mysql_ctrl::MachineList& list);

// Serial numbers of the records whose user name is the given one, in list order.
QStringList machineSerialsOfUser(const mysql_ctrl::MachineList& list, const QString& user);

// Index of the first record with the serial number; -1 when there is none.
int firstMachineWithSerial(const mysql_ctrl::MachineList& list, const QString& serial);

// The machine chosen in one way, and its partner of the latest combination.
struct MachineChoice {
    int index = -1;        // in the way's list; -1 for none
    int partnerFound = -1; // 0 when the partner look-up succeeded, else -1
    qev_struct::_mac_ship_record_information partner;
};

// The records the main window takes after the dialog closed.
struct MachineSelectionResult {
    int modalResult = kMachineSelectClose;
    bool pilerValid = false;
    bool unitValid = false;
    qev_struct::_mac_ship_record_information pilerInfo;
    qev_struct::_mac_ship_record_information unitInfo;
};

// Every action that needs the database opens a connection of its own to the
// given address and closes it again. A failure shows in status(): the
// catalogue's "Cannot connect to Database Server." when the server could not
// be reached or refused the account, a text of its own when a statement
// failed, each followed by the client library's reason.
class MachineSelection {
public:
    enum Way {
        kWayUnit = 0,
        kWayUserPiler = 1,
        kWayUserUnit = 2
    };

    MachineSelection(MachineDbAddress address, int languageBase);

    // Loads the three lists: power units by serial number, pilers by user,
    // power units by user.
    void load();

    // A power unit of the first page's list selected or deselected.
    void chooseUnit(int index, bool selected);

    // The second page's display mode: forgets both of its choices.
    void setDisplayMode(int mode);
    int displayMode() const { return mMode; }
    // Users of the second page's current mode, and a user's serial numbers.
    QStringList users() const;
    QStringList serialsOfUser(const QString& user) const;
    // A user of the second page selected: empties its grid.
    void chooseUser(bool selected);
    // A serial number of the second page selected or deselected.
    void chooseMachineOfUser(const QString& serial, bool selected);

    // The records of the page showing; the lists are emptied afterwards.
    MachineSelectionResult connect(int page);

    const mysql_ctrl::MachineList& unitsBySerial() const { return mUnitsBySerial; }
    const mysql_ctrl::MachineList& pilersByUser() const { return mPilersByUser; }
    const mysql_ctrl::MachineList& unitsByUser() const { return mUnitsByUser; }
    const MachineChoice& choice(Way way) const { return mChoices[way]; }
    const MachineGrid& unitGrid() const { return mUnitGrid; }
    const MachineGrid& userGrid() const { return mUserGrid; }
    const QString& status() const { return mStatus; }

private:
    const mysql_ctrl::MachineList& modeList() const;
    void resetUserChoices();
    void showUnit(MachineGrid& grid, const qev_struct::_mac_ship_record_information& unit) const;
    void showPiler(MachineGrid& grid, const qev_struct::_mac_ship_record_information& piler) const;
    void showUser(MachineGrid& grid, const qev_struct::_mac_ship_record_information& machine) const;
    void clearUnit(MachineGrid& grid) const;
    void clearPiler(MachineGrid& grid) const;
    // Looks up the partner of a chosen machine and fills the partner's rows,
    // or empties them when there is none.
    void findPartner(const qev_struct::_mac_ship_record_information& chosen, bool chosenIsPiler,
                     MachineGrid& grid, MachineChoice& choice);
    void showConnectFailure(const QString& reason);
    void showReadFailure(const QString& reason);

    MachineDbAddress mAddress;
    int mLanguageBase = 0;
    int mMode = kMachineModePilers;
    mysql_ctrl::MachineList mUnitsBySerial;
    mysql_ctrl::MachineList mPilersByUser;
    mysql_ctrl::MachineList mUnitsByUser;
    std::array<MachineChoice, 3> mChoices;
    MachineGrid mUnitGrid;
    MachineGrid mUserGrid;
    QString mStatus;
};

} // namespace talvero
