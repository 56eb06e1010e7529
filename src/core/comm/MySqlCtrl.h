// The client of the shipped-machine database: connects with the program's
// read-only account, lists pilers and power units and looks up which machine
// last worked with a given one.
#pragma once

#include "core/comm/MacShipRecord.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct st_mysql;

namespace talvero {

// Where the machine database lies: server address, port in decimal and
// database name, as the communication settings hold them.
struct MachineDbAddress {
    QByteArray host;
    QByteArray port;
    QByteArray name;
};

} // namespace talvero

namespace mysql_ctrl {

using MachineList = std::vector<qev_struct::_mac_ship_record_information>;

// One client serves one action: construct, Connect, any number of list and
// look-up calls, Close. Every call blocks until the server answers (or its
// time-out ends). A call that fails leaves the reason in LastError().
class TMySql_Ctrl {
public:
    // host, port text and database name are kept whole, whatever their length.
    TMySql_Ctrl(QByteArray host, QByteArray port, QByteArray database);
    explicit TMySql_Ctrl(const talvero::MachineDbAddress& address);
    // Closes a connection that is still open.
    ~TMySql_Ctrl();
    TMySql_Ctrl(const TMySql_Ctrl&) = delete;
    TMySql_Ctrl& operator=(const TMySql_Ctrl&) = delete;

    // Opens the connection (closing one opened before); the connected flag.
    [[nodiscard]] bool Connect();
    // Frees the connection; always true, so a caller has nothing to check.
    bool Close();

    // Each list is emptied first, then filled in the server's order. False,
    // with the list empty, when there is no connection or the statement failed.
    [[nodiscard]] bool ListPilers(MachineList& list);         // by user company, then serial number
    [[nodiscard]] bool ListUnits(MachineList& list);          // by serial number
    [[nodiscard]] bool ListUnitsByCompany(MachineList& list); // by user company, then serial number

    // The machine most recently combined with the given one (identified by
    // its model name and production number), and the date-time of that
    // combination as the server writes it. False when none is recorded or the
    // partner has no shipment row (LastError() empty), and when there is no
    // connection or a statement failed (LastError() says why).
    [[nodiscard]] bool FindPilerOfUnit(const QByteArray& unitRealName, std::int32_t unitMachineNo,
                                       qev_struct::_mac_ship_record_information& piler, QString& recDateTime);
    [[nodiscard]] bool FindUnitOfPiler(const QByteArray& pilerRealName, std::int32_t pilerMachineNo,
                                       qev_struct::_mac_ship_record_information& unit, QString& recDateTime);

    bool Connected() const { return mConnected; }
    const QByteArray& Host() const { return mHost; }
    const QByteArray& Port() const { return mPort; }
    const QByteArray& Database() const { return mDatabase; }
    // Why the last call failed, in the client library's words; empty when it
    // did not fail.
    const QString& LastError() const { return mLastError; }

private:
    struct Partner;
    [[nodiscard]] bool List(const char* condition, std::int32_t recordKind, MachineList& list);
    [[nodiscard]] bool FindPartner(const Partner& partner, const QByteArray& realName, std::int32_t machineNo,
                                   qev_struct::_mac_ship_record_information& found, QString& recDateTime);
    void Disconnect();

    bool mConnected = false;
    QByteArray mHost;
    QByteArray mPort;
    QByteArray mDatabase;
    st_mysql* mConnection = nullptr; // open connection, or null
    QString mLastError;
};

} // namespace mysql_ctrl
