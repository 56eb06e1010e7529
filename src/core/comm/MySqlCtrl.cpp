/*
 * Talks to the shipped-machine database through the MySQL C client. Connect opens a connection
 * with bounded time-outs. The List calls and the partner look-ups build their statement text, send
 * it and map each row through machineRecordFromRow, and Close drops the connection. A partner
 * look-up takes two statements: the newest combination row of trn_gps_hours names the partner's
 * machine id and number, and a machine statement then fetches that partner's record. Every call
 * clears mLastError and fills it with the library's reason on failure; false with an empty error
 * means the statement ran but found nothing.
 */
#include "core/comm/MySqlCtrl.h"

#include <mysql.h>

#include <memory>
#include <string>
#include <utility>

using namespace talvero;

namespace mysql_ctrl {

namespace {

// The program's read-only account of the machine database.
constexpr const char* kUser = "plovnik";
constexpr const char* kPassword = "bramox";

// Every call blocks the window that asked: a server that does not answer must
// not hold it for the operating system's minutes.
constexpr unsigned kConnectTimeoutSeconds = 10;
constexpr unsigned kReadTimeoutSeconds = 30;
constexpr unsigned kWriteTimeoutSeconds = 30;

// Two blanks stand before WHERE.
constexpr const char* kMachineHead =
    "SELECT t1.machine_type, t1.order_no, t1.product_no, t1.machine_code, t1.machine_no, t1.box_type, "
    "t1.mac_ip, t1.dezode_id, t2.real_name, t1.cmp_id, t1.cmp_sub_id, t3.cmp_name, t1.nation_id, "
    "t4.nation_name_ja, t4.nation_name_en FROM trn_ship_regist AS t1, mst_machine AS t2, mst_company AS t3, "
    "mst_country AS t4  WHERE ";
// Pairs each shipped machine with its model, company and country rows; a machine whose code,
// company or nation has no match in those tables drops out of every list and look-up.
constexpr const char* kJoin =
    "t1.machine_code = t2.machine_code AND t1.cmp_id = t3.cmp_id AND t1.cmp_sub_id = "
    "t3.cmp_sub_id AND t1.nation_id = t4.nation_id";
// Grouping by the company ids is what lets machineUsers list each user once per run of equal
// names.
constexpr const char* kByCompany = " ORDER BY t1.cmp_id ASC, t1.cmp_sub_id ASC, t1.product_no ASC";
constexpr const char* kBySerial = " ORDER BY t1.product_no ASC";

// Columns 0 to 4 of a combination row are piler id, piler number, unit id, unit number and record
// time; the Partner column indexes and latest[4] rely on this order.
constexpr const char* kCombinationHead = "SELECT piler_machine_id, piler_machine_no, unit_machine_id, "
                                         "unit_machine_no, rec_datetime FROM trn_gps_hours WHERE ";
constexpr const char* kLatestFirst = " ORDER BY rec_datetime DESC";
// Both conditions end on an opening quote that FindPartner closes after the escaped machine id.
constexpr const char* kPilerOfUnitCondition = "piler_machine_id IS NOT NULL AND unit_machine_id = '";
constexpr const char* kUnitOfPilerCondition = "piler_machine_id = '";

struct ResultFree {
    void operator()(MYSQL_RES* result) const { mysql_free_result(result); }
};
using Result = std::unique_ptr<MYSQL_RES, ResultFree>;

QString libraryError(MYSQL* connection)
{
    const char* text = mysql_error(connection);
    return text ? QString::fromUtf8(text) : QString();
}

// Leading decimal digits; 0 when there are none. Values beyond any port are
// kept beyond it, so that the library refuses them instead of wrapping round.
unsigned portNumber(const QByteArray& text)
{
    // Worked values: "3306" gives 3306, "33x" gives 33, "" gives 0, and "99999999" stops at
    // 9999999 once it passes 1000000, which also keeps the unsigned from overflowing.
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 1000000)
            return value;
    }
    return value;
}

QByteArray decimal(std::int32_t value)
{
    return QByteArray::fromStdString(std::to_string(value));
}

} // namespace

// What tells the two partner look-ups apart.
struct TMySql_Ctrl::Partner {
    const char* combinationCondition; // up to the quoted machine id
    const char* numberCondition;      // between the quoted id and the number
    int idColumn;                     // partner's machine id in the combination row
    int numberColumn;                 // partner's production number in it
    std::int32_t kind;                // the partner's machine type
};

TMySql_Ctrl::TMySql_Ctrl(QByteArray host, QByteArray port, QByteArray database)
    : mHost(std::move(host)), mPort(std::move(port)), mDatabase(std::move(database))
{}

TMySql_Ctrl::TMySql_Ctrl(const MachineDbAddress& address)
    : TMySql_Ctrl(address.host, address.port, address.name)
{}

TMySql_Ctrl::~TMySql_Ctrl()
{
    Disconnect();
}

void TMySql_Ctrl::Disconnect()
{
    if (mConnection) {
        mysql_close(mConnection);
        mConnection = nullptr;
    }
}

bool TMySql_Ctrl::Connect()
{
    // Any earlier connection is closed and the error cleared first, so a failed Connect leaves
    // mConnection null.
    Disconnect();
    mConnected = false;
    mLastError.clear();
    MYSQL* handle = mysql_init(nullptr);
    if (!handle) {
        mLastError = QStringLiteral("The database client could not be initialised.");
        return false;
    }
    // These options only take effect when set between mysql_init and mysql_real_connect.
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &kConnectTimeoutSeconds);
    mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &kReadTimeoutSeconds);
    mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &kWriteTimeoutSeconds);
    if (!mysql_real_connect(handle, mHost.constData(), kUser, kPassword, mDatabase.constData(),
                            portNumber(mPort), nullptr, 0)) {
        mLastError = libraryError(handle);
        // The handle is closed on failure here; only a connected handle is kept in mConnection,
        // where Disconnect later frees it.
        mysql_close(handle);
        return false;
    }
    mConnection = handle;
    mConnected = true;
    return true;
}

bool TMySql_Ctrl::Close()
{
    Disconnect();
    return true;
}

namespace {

// Sends one statement and fetches its whole result; null with the reason
// when either fails.
Result send(MYSQL* connection, const QByteArray& statement, QString& error)
{
    if (mysql_query(connection, statement.constData()) != 0) {
        error = libraryError(connection);
        return nullptr;
    }
    // mysql_store_result fetches every row into client memory at once. A null result means failure
    // or a statement without a result set, and the fallback text covers the case where the library
    // gives no reason.
    Result result(mysql_store_result(connection));
    if (!result) {
        error = libraryError(connection);
        if (error.isEmpty())
            error = QStringLiteral("The statement gave no result.");
    }
    return result;
}

// A value made safe to stand between quotes in a statement.
bool quote(MYSQL* connection, const QByteArray& value, QByteArray& quoted, QString& error)
{
    // Escaping at most doubles each byte, plus the terminating NUL: "AB'C" (4 bytes) gets a 9-byte
    // buffer and becomes AB\'C, 5 bytes.
    QByteArray buffer(value.size() * 2 + 1, '\0');
    const unsigned long length = mysql_real_escape_string(connection, buffer.data(), value.constData(),
                                                          static_cast<unsigned long>(value.size()));
    if (length == static_cast<unsigned long>(-1)) {
        error = libraryError(connection);
        if (error.isEmpty())
            error = QStringLiteral("A value could not be escaped.");
        return false;
    }
    buffer.truncate(static_cast<qsizetype>(length));
    quoted = buffer;
    return true;
}

const QString& notConnected()
{
    static const QString text = QStringLiteral("Not connected to the database server.");
    return text;
}

} // namespace

bool TMySql_Ctrl::List(const char* condition, std::int32_t recordKind, MachineList& list)
{
    // The list is emptied before anything else, so it is empty after any failure.
    list.clear();
    mLastError.clear();
    if (!mConnection) {
        mLastError = notConnected();
        return false;
    }
    const QByteArray statement = QByteArray(kMachineHead) + condition;
    Result result = send(mConnection, statement, mLastError);
    if (!result)
        return false;
    while (MYSQL_ROW row = mysql_fetch_row(result.get()))
        list.push_back(machineRecordFromRow(row, recordKind));
    return true;
}

bool TMySql_Ctrl::ListPilers(MachineList& list)
{
    // Built once, on the first call. Machine type 2 matches kMachinePiler, which makes
    // machineRecordFromRow skip the box columns.
    static const QByteArray condition = QByteArray("t1.machine_type = 2 AND ") + kJoin + kByCompany;
    return List(condition.constData(), kMachinePiler, list);
}

bool TMySql_Ctrl::ListUnits(MachineList& list)
{
    static const QByteArray condition = QByteArray("t1.machine_type = 1 AND ") + kJoin + kBySerial;
    return List(condition.constData(), kMachinePowerUnit, list);
}

bool TMySql_Ctrl::ListUnitsByCompany(MachineList& list)
{
    static const QByteArray condition = QByteArray("t1.machine_type = 1 AND ") + kJoin + kByCompany;
    return List(condition.constData(), kMachinePowerUnit, list);
}

// found is untouched until a combination row is read; if the second statement then finds nothing,
// found keeps only the partner's id and number.
bool TMySql_Ctrl::FindPartner(const Partner& partner, const QByteArray& realName, std::int32_t machineNo,
                              qev_struct::_mac_ship_record_information& found, QString& recDateTime)
{
    mLastError.clear();
    if (!mConnection) {
        mLastError = notConnected();
        return false;
    }
    QByteArray name;
    if (!quote(mConnection, realName, name, mLastError))
        return false;
    // Example for FindPilerOfUnit with id AB1 and number 7: "... WHERE piler_machine_id IS NOT
    // NULL AND unit_machine_id = 'AB1' AND unit_machine_no = 7 ORDER BY rec_datetime DESC".
    const QByteArray combination = QByteArray(kCombinationHead) + partner.combinationCondition + name + "'"
                                   + partner.numberCondition + decimal(machineNo) + kLatestFirst;
    Result result = send(mConnection, combination, mLastError);
    // No combination row is not an error: false returns with mLastError still empty.
    if (!result || mysql_num_rows(result.get()) == 0)
        return false;
    MYSQL_ROW latest = mysql_fetch_row(result.get());
    if (!latest)
        return false;
    found = {};
    found.real_name = latest[partner.idColumn] ? QByteArray(latest[partner.idColumn]) : QByteArray();
    found.machine_no = machineRowInteger(latest[partner.numberColumn]);
    recDateTime = machineRowText(latest[4]);
    // The first result is freed before the second statement runs on the same connection.
    result.reset();

    QByteArray partnerId;
    if (!quote(mConnection, found.real_name, partnerId, mLastError))
        return false;
    // The partner is matched by model name and production number among machines of its type, with
    // the same joins as the lists.
    const QByteArray machine = QByteArray(kMachineHead) + "t1.machine_type = " + decimal(partner.kind)
                               + " AND t2.real_name ='" + partnerId
                               + "' AND t1.machine_no =" + decimal(found.machine_no) + " AND " + kJoin;
    result = send(mConnection, machine, mLastError);
    if (!result || mysql_num_rows(result.get()) == 0)
        return false;
    MYSQL_ROW row = mysql_fetch_row(result.get());
    if (!row)
        return false;
    found = machineRecordFromRow(row, partner.kind);
    return true;
}

bool TMySql_Ctrl::FindPilerOfUnit(const QByteArray& unitRealName, std::int32_t unitMachineNo,
                                  qev_struct::_mac_ship_record_information& piler, QString& recDateTime)
{
    // For a power unit, the partner piler's id and number are combination columns 0 and 1; for a
    // piler, the unit's are 2 and 3.
    static const Partner pilerOfUnit{kPilerOfUnitCondition, " AND unit_machine_no = ", 0, 1, kMachinePiler};
    return FindPartner(pilerOfUnit, unitRealName, unitMachineNo, piler, recDateTime);
}

bool TMySql_Ctrl::FindUnitOfPiler(const QByteArray& pilerRealName, std::int32_t pilerMachineNo,
                                  qev_struct::_mac_ship_record_information& unit, QString& recDateTime)
{
    static const Partner unitOfPiler{kUnitOfPilerCondition, " AND piler_machine_no = ", 2, 3,
                                     kMachinePowerUnit};
    return FindPartner(unitOfPiler, pilerRealName, pilerMachineNo, unit, recDateTime);
}

} // namespace mysql_ctrl
